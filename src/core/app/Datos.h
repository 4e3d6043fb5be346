// The settings object: the program's single store of user preferences and run-time
// state (language, data directories, drawing colours, recent files, company identity,
// project data, current file name and the modified flag).
//
// Settings file: the program file's path with the extension ".INI", sections "Main",
// "Directorios", "Colores" and "Reciente". When that file cannot be written (a program
// installed in a read-only folder) the file of the same name in the user's
// configuration folder ($XDG_CONFIG_HOME/norvak/, else ~/.config/norvak/) is used
// instead; once that one exists it is read and written in place of the first.
//
// Paths use "/". Directory fields end with "/". Stored paths written with "\\" (by
// other systems) are read with "/".
#pragma once

#include "core/app/Colours.h"
#include "core/app/Control.h"
#include "core/app/DatPry.h"
#include "core/app/ResultDrawing.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace norvak {

// The options dialog lists the languages as "Castellano", "Catalán", "Inglés",
// "Francés": list positions 0 to 3 stand for languages 1, 3, 2, 4.
int LanguageOfListPosition(int position);
int ListPositionOfLanguage(int language);

// The company this edition is made for (fixed, never read from the settings file).
struct CompanyIdentity
{
    std::string name;
    std::string shortName; // also the owner tag of the photometric tables accepted
    std::string phone;
    std::string fax;
    std::string town;
    std::string address;
    std::string postalCode;
    std::string email;
    std::string web;
};

// The path with every "\\" turned into "/".
std::string WithSlashes(std::string_view path);

class TDatos
{
public:
    static constexpr int kMaxRecentFiles = 4;

    // `programPath` is the program file; `configDir` the folder used when the settings
    // file beside the program cannot be written (DefaultConfigDir() by default).
    // Resets the project data and the flags, then reads the settings.
    explicit TDatos(std::string programPath, std::string configDir = DefaultConfigDir());

    // $XDG_CONFIG_HOME/norvak/, else $HOME/.config/norvak/ ("" when neither is set).
    static std::string DefaultConfigDir();

    // The process-wide object. Init builds (or rebuilds) it for a program path; Instance
    // builds it on first use from the running program's path.
    static TDatos& Init(const std::string& programPath, const std::string& configDir = DefaultConfigDir());
    static TDatos& Instance();

    // Reads the settings file; a missing or unreadable file gives the defaults.
    void ReadSettings();
    // Writes language, directories, colours and recent list. False with a reason when
    // neither the file beside the program nor the one in the configuration folder
    // could be written.
    bool WriteSettings(std::string* error = nullptr);

    // Empties the current file name and the project texts, sets today's date and road
    // lighting, clears the modified flag.
    void ResetProjectData();

    // Sets the language ("Idioma") and the luminaire and lamp table names that go with
    // it (empty names for a value outside 1..4). On the process-wide object it also
    // switches the language of TextOf.
    void SetLanguage(int language);

    // Records `path` at the top of the recent list (case-insensitive match): a new
    // entry pushes out the oldest when the list is full; an entry already listed
    // changes places with the first one.
    void PushRecentFile(const std::string& path);

    const std::string& ProgramDir() const { return programDir_; }
    // The folder a file dialog starts in: the current project's folder, else the folder
    // a file was last opened or saved in, else projectsDir (each only when it exists).
    std::string StartFolder() const;
    // A file was just opened or saved: its folder is the last one used.
    void RememberFolder(const std::string& file);
    // The file ReadSettings read from (or would have) and WriteSettings writes to.
    std::string SettingsPath() const;

    // Settings.
    int language = kSpanish;
    std::string luminaireTable; // "LUMI.DB" and its language variants
    std::string lampTable;      // "LAMP.DB" and its language variants
    std::string luminairesDir;  // luminaire and lamp tables, photometric files
    std::string photosDir;
    std::string descriptionsDir;
    std::string projectsDir; // initial folder of the open and save dialogs
    std::string pavementsDir;
    ColourSet colours = defaultColours();
    // How results are drawn (section "Dibujo"): the size of values and labels, the
    // colouring of the gradient and the 3-D mesh, and the legend beside them.
    ResultDrawing drawing;
    // The wheel turned forward (away from the user) zooms in (section "Dibujo", key
    // "RuedaAcerca"). Settings written before the choice existed keep the wheel as it
    // was (forward zooms out); new settings zoom in, as common drawing tools do.
    bool wheelForwardZoomsIn = true;
    // The folder a file was last opened or saved in ("Directorios", "Ultima"): file
    // dialogs start in the project's folder, else here, else in projectsDir.
    std::string lastDir;
    // The main window's place and size as the window system saves them, hexadecimal
    // (section "Ventana", key "Principal"); empty until the window was closed once.
    std::string windowGeometry;
    std::vector<std::string> recentFiles; // most recent first
    // The luminaire catalogue's engine alias and table password ("Main" section).
    std::string catalogueAlias = "KARO";
    std::string cataloguePassword = "quelvito";

    // Run-time state.
    const CompanyIdentity company;
    TDatPry project; // its studyKind is the study kind of the application
    std::string currentFile;
    bool modified = false; // results validity is kept by each study (TEstudio)

private:
    std::string programPath_;
    std::string programDir_;
    std::string configDir_;

    static std::unique_ptr<TDatos> instance_;
};

} // namespace norvak
