// The project's general data, shared by every study window of the project: printed on
// the report cover and headers and stored at the head of every study block of the
// study file.
#pragma once

#include <string>
#include <string_view>

namespace norvak {

// Study kind of a project (a byte in the study file).
enum StudyKind : int
{
    kStudyArea = 1,   // "ALUMBRADO ZONAL": exterior zones dialog, area results and report
    kStudyRoad = 2,   // "ALUMBRADO VIAL": road arrangement dialog, road results and report
    kStudyAmbient = 3 // "ALUMBRADO FUNCIONAL AMBIENTAL": handled like road lighting
};

// Multi-line texts (author, client, description) hold their lines separated by CR LF.
struct TDatPry
{
    std::string code; // project title; a project exists when it is not empty
    std::string town;
    std::string author;      // at most 3 lines
    std::string date;        // short date text, see ShortDateText
    std::string client;      // at most 2 lines
    std::string description; // at most 3 lines
    int studyKind = kStudyRoad;

    bool hasProject() const { return !code.empty(); }
};

// The same text with every line end ("\r\n", "\n" or a lone "\r") written as CR LF,
// the form the project data keep (editors hand over "\n").
std::string WithCrLf(std::string_view text);

// Short date text "dd/mm/yyyy". All four interface languages write the short date
// day first with "/" (the English edition follows British usage), so a date stored
// in a study reads back the same whatever the language is when it is read.
std::string ShortDateText(int year, int month, int day);
std::string TodayShortDateText();

// Reads a short date text ("d/m/yyyy", one or two digits for day and month; "-" or
// "." are accepted as separators too). False for anything else or an impossible date.
bool ParseShortDate(std::string_view text, int& year, int& month, int& day);

} // namespace norvak
