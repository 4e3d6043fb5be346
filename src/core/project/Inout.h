// The study file "*.psb": the project data and the installation model of every study
// of a project, as text. One study block per study, later blocks each preceded by a
// line "<MES>"; every block starts with the product word and repeats the project data,
// so that each can be read alone. Calculation results and luminaire data are not
// stored: each light point keeps only its luminaire code, looked up in the catalogue
// when the file is read, and results are recomputed.
//
// Lines end with CR LF when written; CR LF or LF are read. The file is written in
// Windows-1252 when every text fits in it, otherwise in UTF-8, and read as UTF-8 when
// its bytes are valid UTF-8, otherwise as Windows-1252. Numbers are written with fixed
// C formats and "." ("%8.3f" is 8 columns, right-aligned); three-value lines of exactly
// 24 characters are read by their 8-character columns, so that values of 1000 and more
// that fill their columns still read back. A text is one line ("(null)" stands for the
// empty text); multi-line texts are a count line and one line per text line.
//
// Optional tagged lines after "<DES>" keep the DXF background's settings: "<DXS>" and
// the metres per drawing unit when the user chose a scale, "<DXC>1" when the drawing
// is shown in its own colours. Each is written only when it differs from the default.
// Optional tagged lines at the end of a block keep the study's options: "<MET>" the
// calculation method, "<PRF>" the operating profile, and one "<OBV>" line per zone
// whose vertical-illuminance observer or "along x / along y" flags differ from a new
// zone's: "<OBV>" slot (0-based), x, y, z and the two flags (0/1), blank-separated.
// Readers that do not know them stop before them.
//
// Versions: 3 is written. Version 2 files hold 5 zone slots instead of 10; version 1
// files end after the light points (no road classification, maintenance choices or
// maintenance factor).
//
// The reader knows no windows: it hands each study it reads to a callback, and the
// caller makes a window of it (or not). Messages are texts of the interface language.
#pragma once

#include "core/app/Colours.h"
#include "core/requirements/RoadClassification.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

struct TEstudio;
struct TDatPry;
class TDatos;

inline constexpr int kStudyFileVersion = 3;
inline constexpr const char* kStudySeparator = "<MES>";

// What reading a study needs from the settings.
struct StudyFileContext
{
    std::string pavementsDir;             // road-surface tables "R1.TAB".., ending with "/"
    std::string luminairesDir;            // catalogue tables and photometric files, ending with "/"
    std::string owner;                    // owner tag the photometric files must carry
    // The catalogue tables of the interface language ("LUMI-EN.DB"...), so that the
    // luminaire and lamp texts of a study read back follow the language.
    std::string lumiTable = "LUMI.DB";
    std::string lampTable = "LAMP.DB";
    RoadClassification classification;    // for the zones' required values
    ColourSet colours = defaultColours(); // every zone of a new study starts with these
    // Loads the DXF background named in a study (may be empty, in which case the
    // name and layers are kept without loading anything). False with the reason when
    // the drawing cannot be loaded: the reader then warns and still keeps the name,
    // the chosen layers, the scale and the colour choice, so that saving the study
    // does not lose them.
    std::function<bool(TEstudio& study, const std::string& path, std::string& reason)> loadDxf;
};

// The settings' directories and company, the classification tables of
// "EFICIENCIA.INI" in the program directory, and the DXF reader for backgrounds.
StudyFileContext studyFileContextOf(const TDatos& datos);

// Receives each study read, in file order (the first is the active study). A study
// whose block failed part-way is handed over too, with what was read of it.
using StudySink = std::function<void(TEstudio&& study)>;

struct StudyReadResult
{
    bool ok = true;
    std::string message;                   // the first failure, naming the file (and line)
    std::vector<std::string> warnings;     // things the reader got past, to be shown
    std::vector<std::string> missingCodes; // luminaire codes not in the catalogue
    int studies = 0;                       // studies handed to the sink
    std::string catalogueError;            // why the catalogue could not be opened, if it was not
};

// Appends one study block (version 3) for `study` with the project data `project`.
// An empty project code is written as "NONAME" (the caller's project data are left as
// they are; SaveStudyFile changes them).
void WriteStudy(std::string& out, const TEstudio& study, const TDatPry& project);

// The whole file for `studies` (the active study first): the blocks separated by
// "<MES>" lines, CR LF line ends, encoded.
std::string studyFileBytes(const std::vector<const TEstudio*>& studies, const TDatPry& project);

// Writes the studies to datos.currentFile through a temporary file renamed over it,
// so the previous file stays intact on any failure. An empty project code becomes
// "NONAME" first. On success the modified flag is cleared; on failure `message` holds
// text 103 and the reason.
bool SaveStudyFile(TDatos& datos, const std::vector<const TEstudio*>& studies,
                   std::string* message = nullptr);
// The same on any path and project data, with no flag to clear.
bool writeStudyFile(const std::string& path, TDatPry& project, const std::vector<const TEstudio*>& studies,
                    std::string* message = nullptr);

// The open file of the reader: the decoded text and the line that is being read.
class StudyTextReader
{
public:
    StudyTextReader(std::string text, std::string fileName);

    // Reads one line (without its line end), maps "(null)" to the empty text, then
    // skips all white space that follows (blank lines and the leading blanks of the
    // next line). False at the end of the file.
    bool ReadTextLine(std::string& line);
    // The line ReadTextLine would read next, without moving on. False at the end.
    bool PeekTextLine(std::string& line);
    // The number (from 1) of the line last read, and that line as it stands in the
    // file, with the leading blanks that ReadTextLine skipped.
    int lineNumber() const { return lineNumber_; }
    const std::string& rawLine() const { return rawLine_; }
    const std::string& fileName() const { return fileName_; }

private:
    std::string text_;
    std::string fileName_;
    size_t pos_ = 0;
    size_t lineBegin_ = 0; // start of the line that holds pos_
    int nextLine_ = 1;     // number of that line
    int lineNumber_ = 0;
    std::string rawLine_;
};

// True when the first five characters of `line` equal the five-character `tag`; `rest`
// is then the line from its sixth character on, otherwise the whole line.
bool TakeTag(std::string_view tag, const std::string& line, std::string& rest);

class Catalogue;

// Reads one study block into a new study, replacing `project` with the block's project
// data (a study kind of 3 is read as 2), and hands the study to `sink`. `catalogue`
// (open or not) looks up the light points' luminaires. A point whose code is not in
// the catalogue keeps its code and geometry without luminaire data; its code is added
// to result.missingCodes. On failure result.ok is false with the message; a study that
// was begun is still handed over.
void ReadStudy(StudyTextReader& file, const StudyFileContext& context, const Catalogue& catalogue,
               TDatPry& project, const StudySink& sink, StudyReadResult& result);

// Reads every study block of the file at `path` (stopping at the first failure) into
// `sink`, the project data into `project`. A warning naming the missing luminaire
// codes is added when there are any.
StudyReadResult readStudyFile(const std::string& path, const StudyFileContext& context, TDatPry& project,
                              const StudySink& sink);

// Reads datos.currentFile into datos.project; clears the modified flag (the studies
// read have no valid results).
StudyReadResult OpenStudyFile(TDatos& datos, const StudyFileContext& context, const StudySink& sink);

// A copy of `study` made by writing it to a unique temporary file in the system's
// temporary folder and reading it back (the "New window" command); the file is
// removed afterwards. The project data are not changed. False with a message when the
// copy could not be made.
bool copyStudy(const TEstudio& study, const TDatPry& project, const StudyFileContext& context, TEstudio& copy,
               std::string* message = nullptr);

} // namespace norvak
