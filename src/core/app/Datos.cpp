#include "core/app/Datos.h"

#include "core/app/Company.h"
#include "core/app/IniFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace norvak {

std::unique_ptr<TDatos> TDatos::instance_;

namespace {

constexpr std::string_view kMain = "Main";
constexpr std::string_view kDirectories = "Directorios";
constexpr std::string_view kColours = "Colores";
constexpr std::string_view kRecent = "Reciente";
constexpr std::string_view kDrawing = "Dibujo";
constexpr std::string_view kWindow = "Ventana";
constexpr std::string_view kAliasKey = "AliasCatalogo";
constexpr std::string_view kPasswordKey = "ClaveCatalogo";

constexpr std::array<int, 4> kLanguageOfPosition = {kSpanish, kCatalan, kEnglish, kFrench};

// The five directories: settings key and default subdirectory of the program folder.
struct DirectorySetting
{
    std::string_view key;
    std::string_view subdir;
    std::string TDatos::*field;
};
const std::array<DirectorySetting, 5> kDirectorySettings = {{
    {"MATRICES", "FOTOM/Matrices/", &TDatos::luminairesDir},
    {"FOTOS", "FOTOM/Imagenes/", &TDatos::photosDir},
    {"DESCRIPCION", "FOTOM/Descripciones/", &TDatos::descriptionsDir},
    {"Datos", "DATA/", &TDatos::projectsDir},
    {"Tablas", "TABLAS/", &TDatos::pavementsDir},
}};

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// An empty text stays empty: it names no directory.
std::string withTrailingSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

CompanyIdentity fixedCompany()
{
    return {kCompanyName,    kCompanyShortName,  kCompanyPhone, kCompanyFax, kCompanyTown,
            kCompanyAddress, kCompanyPostalCode, kCompanyEmail, kCompanyWeb};
}

std::string settingsFileName(const std::string& programPath)
{
    return fs::path(programPath).replace_extension(".INI").filename().string();
}

} // namespace

int LanguageOfListPosition(int position)
{
    return position >= 0 && position < 4 ? kLanguageOfPosition[static_cast<size_t>(position)] : 0;
}

int ListPositionOfLanguage(int language)
{
    const auto it = std::find(kLanguageOfPosition.begin(), kLanguageOfPosition.end(), language);
    return it == kLanguageOfPosition.end() ? -1 : static_cast<int>(it - kLanguageOfPosition.begin());
}

std::string WithSlashes(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

TDatos::TDatos(std::string programPath, std::string configDir)
    : company(fixedCompany()), programPath_(std::move(programPath)), configDir_(std::move(configDir))
{
    const std::string parent = fs::path(programPath_).parent_path().string();
    programDir_ = parent.empty() ? "./" : withTrailingSlash(parent);
    if (!configDir_.empty()) {
        configDir_ = withTrailingSlash(configDir_);
    }
    ResetProjectData();
    ReadSettings();
}

std::string TDatos::DefaultConfigDir()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
        return (fs::path(xdg) / "norvak/").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return (fs::path(home) / ".config/norvak/").string();
    }
    return {};
}

TDatos& TDatos::Init(const std::string& programPath, const std::string& configDir)
{
    instance_ = std::make_unique<TDatos>(programPath, configDir);
    SetInterfaceLanguage(instance_->language);
    return *instance_;
}

TDatos& TDatos::Instance()
{
    if (!instance_) {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            exe = fs::current_path(ec) / "norvak";
        }
        Init(exe.string());
    }
    return *instance_;
}

std::string TDatos::SettingsPath() const
{
    const std::string name = settingsFileName(programPath_);
    if (!configDir_.empty()) {
        std::error_code ec;
        const std::string fallback = configDir_ + name;
        if (fs::exists(fallback, ec)) {
            return fallback;
        }
    }
    return programDir_ + name;
}

void TDatos::SetLanguage(int code)
{
    static constexpr std::array<std::string_view, 4> kSuffix = {"", "-EN", "-CAT", "-FR"};
    language = code;
    if (code >= kSpanish && code <= kFrench) {
        const auto suffix = kSuffix[static_cast<size_t>(code - 1)];
        luminaireTable = "LUMI" + std::string(suffix) + ".DB";
        lampTable = "LAMP" + std::string(suffix) + ".DB";
    } else {
        luminaireTable.clear();
        lampTable.clear();
    }
    if (this == instance_.get()) {
        SetInterfaceLanguage(code);
    }
}

void TDatos::ReadSettings()
{
    IniFile ini;
    // A file that cannot be read leaves the document empty.
    std::error_code missing;
    const bool existing = fs::exists(SettingsPath(), missing);
    ini.load(SettingsPath());
    SetLanguage(static_cast<int>(ini.readInteger(kMain, "Idioma", kSpanish)));
    catalogueAlias = ini.readString(kMain, kAliasKey, "KARO");
    cataloguePassword = ini.readString(kMain, kPasswordKey, "quelvito");

    for (const auto& d : kDirectorySettings) {
        std::string dir = withTrailingSlash(
            WithSlashes(ini.readString(kDirectories, d.key, programDir_ + std::string(d.subdir))));
        if (!isDirectory(dir)) {
            const std::string fallback = programDir_ + std::string(d.subdir);
            dir = isDirectory(fallback) ? fallback : programDir_;
        }
        this->*d.field = dir;
    }

    const ColourSet defaults = defaultColours();
    for (int i = 0; i < kColourCount; ++i) {
        if (const auto key = colourKey(i); !key.empty()) {
            colours[static_cast<size_t>(i)] =
                static_cast<Colour>(ini.readInteger(kColours, key, defaults[static_cast<size_t>(i)]));
        }
    }

    drawing.labelSize =
        static_cast<LabelSize>(std::clamp<long long>(ini.readInteger(kDrawing, "TamanoTextos", 1), 0, 2));
    drawing.colouring =
        static_cast<ResultColouring>(std::clamp<long long>(ini.readInteger(kDrawing, "Degradado", 0), 0, 1));
    drawing.legend = ini.readInteger(kDrawing, "Leyenda", 1) != 0;
    wheelForwardZoomsIn = ini.readInteger(kDrawing, "RuedaAcerca", existing ? 0 : 1) != 0;
    lastDir = WithSlashes(ini.readString(kDirectories, "Ultima", ""));
    windowGeometry = ini.readString(kWindow, "Principal", "");

    // The list never holds more than the recent-file menu shows.
    const long long count = std::clamp<long long>(ini.readInteger(kRecent, "Count", 0), 0, kMaxRecentFiles);
    recentFiles.clear();
    for (long long i = 0; i < count; ++i) {
        recentFiles.push_back(WithSlashes(ini.readString(kRecent, std::to_string(i), "")));
    }
}

bool TDatos::WriteSettings(std::string* error)
{
    const std::string path = SettingsPath();
    IniFile ini;
    // Keep what the file holds beyond these keys (recent entries beyond Count too); a
    // file that cannot be read is never replaced by one holding only these keys.
    const bool readable = ini.load(path, error);
    ini.writeInteger(kMain, "Idioma", language);
    for (const auto& d : kDirectorySettings) {
        ini.writeString(kDirectories, d.key, this->*d.field);
    }
    for (int i = 0; i < kColourCount; ++i) {
        if (const auto key = colourKey(i); !key.empty()) {
            // Written as the signed 32-bit value the settings file has always held.
            ini.writeInteger(kColours, key, static_cast<int32_t>(colours[static_cast<size_t>(i)]));
        }
    }
    ini.writeInteger(kDrawing, "TamanoTextos", static_cast<int>(drawing.labelSize));
    ini.writeInteger(kDrawing, "Degradado", static_cast<int>(drawing.colouring));
    ini.writeInteger(kDrawing, "Leyenda", drawing.legend ? 1 : 0);
    ini.writeInteger(kDrawing, "RuedaAcerca", wheelForwardZoomsIn ? 1 : 0);
    if (!lastDir.empty()) {
        ini.writeString(kDirectories, "Ultima", lastDir);
    }
    if (!windowGeometry.empty()) {
        ini.writeString(kWindow, "Principal", windowGeometry);
    }
    ini.writeInteger(kRecent, "Count", static_cast<long long>(recentFiles.size()));
    for (size_t i = 0; i < recentFiles.size(); ++i) {
        ini.writeString(kRecent, std::to_string(i), recentFiles[i]);
    }

    if (readable && ini.save(path, error)) {
        return true;
    }
    const std::string fallback = configDir_ + settingsFileName(programPath_);
    if (configDir_.empty() || path == fallback) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(configDir_, ec);
    return ini.save(fallback, error);
}

std::string TDatos::StartFolder() const
{
    std::error_code ec;
    if (!currentFile.empty()) {
        const fs::path folder = fs::path(currentFile).parent_path();
        if (!folder.empty() && fs::is_directory(folder, ec)) {
            return withTrailingSlash(folder.generic_string());
        }
    }
    if (!lastDir.empty() && fs::is_directory(lastDir, ec)) {
        return lastDir;
    }
    return projectsDir;
}

void TDatos::RememberFolder(const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty()) {
        lastDir = withTrailingSlash(WithSlashes(folder.generic_string()));
    }
}

void TDatos::ResetProjectData()
{
    currentFile.clear();
    project = TDatPry{};
    project.date = TodayShortDateText();
    modified = false;
}

void TDatos::PushRecentFile(const std::string& path)
{
    const auto it = std::find_if(recentFiles.begin(), recentFiles.end(),
                                 [&](const std::string& entry) { return equalNoCase(entry, path); });
    if (it == recentFiles.end()) {
        if (recentFiles.size() >= static_cast<size_t>(kMaxRecentFiles)) {
            recentFiles.pop_back();
        }
        recentFiles.insert(recentFiles.begin(), path);
    } else if (recentFiles.size() >= 2) {
        std::iter_swap(it, recentFiles.begin());
    }
}

} // namespace norvak
