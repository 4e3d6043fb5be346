// The string tables of the four interface languages and the help files.
//
// Every text the user sees has a number, its text id (0 to 9999). The tables are
// built into the program from resources/lang/*.txt; in them a text lives under the
// resource id language base + text id, the base being 10000 times the language code
// (10000 Spanish, 20000 English, 30000 Catalan, 40000 French).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace norvak {

// Language codes of the settings.
inline constexpr int kSpanish = 1;
inline constexpr int kEnglish = 2;
inline constexpr int kCatalan = 3;
inline constexpr int kFrench = 4;

// 10000 times the language code; 0 for a code that is not a language.
int LanguageBase(int language);

// Chooses the language that TextOf(id) uses from now on, process-wide. A code
// outside 1..4 is ignored. Reading the language is safe from any thread.
void SetInterfaceLanguage(int language);
int InterfaceLanguage();

// The text of `id` in `language`. `id` is a bare text id (0..9999), looked up as
// language base + id, or a full resource id (code x 10000 + text id, 10000..49999),
// taken as it stands whatever the language. A missing text is the empty text.
std::string TextOf(int id, int language);

// The same in the interface language.
std::string TextOf(int id);

// The text of `id` in the interface language with "%1" .. "%9" replaced by the
// arguments in that order (a text puts them where its language wants them); a
// placeholder without an argument stays as it is.
std::string FormatText(int id, std::initializer_list<std::string_view> args);

// A control caption of the interface language as a field name in messages and tables:
// without its accelerator marks "&" and its closing colon and blanks ("&Zona" gives
// "Zona", "Altura:" gives "Altura").
std::string CaptionOf(int id);

// Base name of the help of a language: "NORVAK-es", "NORVAK-en", "NORVAK-cat",
// "NORVAK-fr"; Spanish for a code outside 1..4.
std::string HelpFileFor(int language);

// Help topics, opened by the Help button of each dialog.
namespace HelpTopic {
inline constexpr const char* kLuminaireDatabase = "IDH_FORMBD";
inline constexpr const char* kProjectData = "IDH_FORMDATOSPROY";
inline constexpr const char* kRoadArrangement = "IDH_DEFZONAS_VIA";
inline constexpr const char* kExteriorZones = "IDH_DEFZONAS_EXT";
inline constexpr const char* kLightPoint = "IDH_FORMPTOLUZ";
inline constexpr const char* kOptions = "IDH_FORMOPC";
inline constexpr const char* kDxfImport = "IDH_DXF";
inline constexpr const char* kRoadResults = "IDH_FORMRESULTADOS_VIA";
inline constexpr const char* kAreaResults = "IDH_FORMRESULTADOS_EXT";
inline constexpr const char* kRoadReportOptions = "IDH_FORMIMPRESION_VIA";
inline constexpr const char* kAreaReportOptions = "IDH_FORMIMPRESION_EXT";
} // namespace HelpTopic

} // namespace norvak
