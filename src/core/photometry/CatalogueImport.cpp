#include "core/photometry/CatalogueImport.h"

#include "core/photometry/CatalogueJournal.h"

#include "core/app/AtomicFile.h"
#include "core/app/Company.h"
#include "core/app/IniFile.h"
#include "core/app/Numbers.h"
#include "core/app/Strings.h"
#include "core/photometry/FullTable.h"
#include "core/photometry/TabFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace norvak {

namespace {

const char* const kLanguageSuffix[4] = {"", "_EN", "_CA", "_FR"};

// Labels of the figures in the descriptions: Spanish (also for Catalan, which reads
// the Spanish file), English and French.
struct DescriptionLabels
{
    const char *lamp, *power, *lor, *upward, *throwAngle, *spread, *dimensions;
};
const DescriptionLabels kLabels[3] = {
    {"Lámpara", "Potencia total", "Rendimiento", "Flujo hemisférico superior", "Alcance", "Dispersión",
     "Dimensiones"},
    {"Lamp", "Total power", "Light output ratio", "Upward light ratio", "Throw", "Spread", "Dimensions"},
    {"Lampe", "Puissance totale", "Rendement", "Flux vers l'hémisphère supérieur", "Portée", "Dispersion",
     "Dimensions"},
};

bool isNumberColumn(const CatalogueColumn& column)
{
    return std::string_view(column.sqlType).rfind("TEXT", 0) != 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

// A file name that stays inside its directory: letters, digits, blanks, ".", "_" and
// "-", not starting with a dot.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ' || ch == '.' || ch == '_' ||
               ch == '-';
    });
}

// One definition file with its lines, so that failures can name the line.
struct Definitions
{
    std::string path;
    std::vector<std::string> lines;
    IniFile ini;

    int lineOf(const std::string& section, const std::string& key = {}) const
    {
        int headerLine = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string t = lines[i];
            t.erase(0, t.find_first_not_of(" \t"));
            if (!t.empty() && t.front() == '[') {
                if (headerLine) {
                    break;
                }
                if (startsWithNoCase(t, "[" + section + "]")) {
                    headerLine = static_cast<int>(i) + 1;
                }
            } else if (headerLine && !key.empty() && startsWithNoCase(t, key) &&
                       t.find_first_not_of(" \t", key.size()) == t.find('=', key.size())) {
                return static_cast<int>(i) + 1;
            }
        }
        return headerLine;
    }

    bool fail(const std::string& section, const std::string& key, const std::string& reason,
              std::string& error) const
    {
        error = fmt::format("{}:{}: [{}] {}", path, lineOf(section, key), section, reason);
        return false;
    }

    // The text of `key` in language index `lang`: the suffixed key when present, else
    // the plain one.
    std::string text(const std::string& section, const std::string& key, int lang) const
    {
        const std::string localKey = key + kLanguageSuffix[lang];
        return ini.readString(section, ini.hasKey(section, localKey) ? localKey : key, "");
    }
};

// Fills the columns of `table` that the section names, checking numbers.
bool readColumns(const Definitions& defs, const std::string& section, CatalogueTable table, int lang,
                 CatalogueRow& row, std::string& error)
{
    for (const auto& column : catalogueColumns()) {
        if (column.table != table || !defs.ini.hasKey(section, column.name) ||
            std::string(column.name) == "IdLAMP") {
            continue;
        }
        const std::string value = defs.text(section, column.name, lang);
        double number = 0;
        if (isNumberColumn(column) && !value.empty() && !TryParseDouble(value, number)) {
            return defs.fail(section, column.name,
                             fmt::format("{} \"{}\" is not a number", column.name, value), error);
        }
        row.*column.field = isNumberColumn(column) && !value.empty() ? fmt::format("{}", number) : value;
    }
    return true;
}

std::string rtfEscaped(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = b;
        size_t len = 1;
        if (b >= 0xF0 && i + 3 < utf8.size()) {
            cp = ((b & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) |
                 (utf8[i + 3] & 0x3Fu);
            len = 4;
        } else if (b >= 0xE0 && i + 2 < utf8.size()) {
            cp = ((b & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
            len = 3;
        } else if (b >= 0xC0 && i + 1 < utf8.size()) {
            cp = ((b & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
            len = 2;
        }
        i += len;
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            out += fmt::format("\\u{}?", static_cast<int>(static_cast<int16_t>(cp)));
        } else {
            out += '?';
        }
    }
    return out;
}

std::string withUnit(const std::string& value, const char* unit)
{
    return value.empty() ? std::string() : value + unit;
}

std::vector<std::string> paragraphsOf(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find("\\n", start), text.size());
        if (end > start) {
            out.push_back(text.substr(start, end - start));
        }
        start = end + 2;
    }
    return out;
}

// Photometric files already read in this run, by path: several luminaires often
// share one optic.
using PhotometryCache = std::map<std::string, ImportedLuminaire>;

bool planLuminaire(const Definitions& defs, const std::string& section, const std::string& code,
                   const std::map<std::string, std::array<CatalogueRow, 4>>& lamps, PhotometryCache& cache,
                   const CatalogueImportOptions& options, CatalogueImportPlan& plan, std::string& error)
{
    if (!isPlainFileName(code)) {
        return defs.fail(section, {}, "the code must be a plain file name (letters, digits, blank, . _ -)",
                         error);
    }
    const std::string lampId = defs.ini.readString(section, "IdLAMP", "");
    const auto lamp = lamps.find(lampId);
    if (lamp == lamps.end()) {
        return defs.fail(section, "IdLAMP", fmt::format("lamp \"{}\" is not defined", lampId), error);
    }
    const std::string source = defs.ini.readString(section, "FOTOMETRIA", "");
    if (source.empty()) {
        return defs.fail(section, "FOTOMETRIA", "no photometric file (FOTOMETRIA)", error);
    }
    const std::string sourcePath =
        (std::filesystem::path(defs.path).parent_path() / source).lexically_normal().string();
    double lampCount = 1;
    double flux = 0;
    TryParseDouble(defs.ini.readString(section, "NLAMP", "1"), lampCount);
    TryParseDouble(lamp->second[0].flujo, flux);
    // A maker's other plane convention: the planes mirrored and turned before anything
    // is made of them.
    double turn = 0;
    TryParseDouble(defs.ini.readString(section, "GIRO", "0"), turn);
    const bool mirror = defs.ini.readString(section, "ESPEJO", "0") == "1";
    if (turn != 0 && turn != 90 && turn != 180 && turn != 270) {
        return defs.fail(section, "GIRO", "the turn must be 0, 90, 180 or 270", error);
    }
    const std::string cacheKey = fmt::format("{}\n{}\n{}", sourcePath, turn, mirror);
    auto cached = cache.find(cacheKey);
    if (cached == cache.end()) {
        ImportedLuminaire first;
        if (!readPhotometryFile(sourcePath, first.photometry, error)) {
            return false;
        }
        turnPhotometry(first.photometry, static_cast<int>(turn), mirror);
        first.figures = computeFigures(first.photometry, flux * 1000 * lampCount);
        first.table = fitTabGrid(first.photometry.distribution);
        cached = cache.emplace(cacheKey, std::move(first)).first;
    }
    ImportedLuminaire item = cached->second;
    item.figures.control = controlIndex(item.photometry, item.figures.flashedArea, flux * 1000 * lampCount);
    item.shape = defs.ini.readString(section, "FORMA", "vial");

    const ImportedPhotometry& p = item.photometry;
    const PhotometricFigures& f = item.figures;
    CatalogueRow derived;
    derived.codigo = code;
    derived.idLamp = lampId;
    derived.nLamp = "1";
    derived.matriz = code + ".TAB";
    derived.foto = code + "-F.jpg";
    derived.esquema = code + "-E.jpg";
    derived.dimX = FormatFixed(p.lengthMm, 0);
    derived.dimY = FormatFixed(p.widthMm > 0 ? p.widthMm : p.lengthMm, 0);
    derived.dimZ = FormatFixed(p.heightMm, 0);
    derived.f = FormatFixed(f.flashedArea, 4);
    derived.rendimiento = FormatFixed(f.lor, 1);
    derived.fhs = FormatFixed(f.upwardRatio, 2);
    derived.alcance = FormatFixed(f.throwAngle, 1);
    derived.dispersion = FormatFixed(f.spreadAngle, 1);
    derived.control = FormatFixed(f.control, 2);
    derived.areaLum = FormatFixed(f.luminousArea, 4);
    derived.areaLum0 = FormatFixed(f.sideArea[0], 4);
    derived.areaLum90 = FormatFixed(f.sideArea[1], 4);
    derived.areaLum180 = FormatFixed(f.sideArea[2], 4);
    derived.areaLum270 = FormatFixed(f.sideArea[3], 4);
    if (defs.ini.hasKey(section, "TEXTO")) {
        derived.descTxt = code + ".rtf";
    }
    for (int lang = 0; lang < 4; ++lang) {
        CatalogueRow row = lamp->second[static_cast<size_t>(lang)];
        for (const auto& column : catalogueColumns()) {
            if (column.table == CatalogueTable::Lumi) {
                row.*column.field = derived.*column.field;
            }
        }
        if (!readColumns(defs, section, CatalogueTable::Lumi, lang, row, error)) {
            return false;
        }
        item.rows[static_cast<size_t>(lang)] = row;
        plan.update.luminaires[static_cast<size_t>(lang)].push_back(row);
    }
    const CatalogueRow& es = item.rows[0];
    for (const auto* name : {&es.matriz, &es.foto, &es.esquema}) {
        if (!isPlainFileName(*name)) {
            return defs.fail(section, {}, fmt::format("\"{}\" must be a plain file name", *name), error);
        }
    }
    if (!es.descTxt.empty() && (!isPlainFileName(es.descTxt) || es.descTxt.size() <= 4)) {
        return defs.fail(section, "DESC_TXT", fmt::format("\"{}\" must be a plain file name", es.descTxt),
                         error);
    }

    std::string tab = tabFileBytes(item.table, kCompanyShortName);
    // The whole distribution beside the table, for the calculation to use in its place.
    if (!options.tabOnly) {
        plan.files.push_back({CatalogueDirectory::Matrices, fileNameOf(companionPathOf(es.matriz)),
                              fullTableBytes(item.photometry.distribution, tab)});
    }
    plan.files.push_back({CatalogueDirectory::Matrices, es.matriz, std::move(tab)});
    if (!es.descTxt.empty()) {
        // Spanish in the base file (read for Spanish and Catalan), English and French
        // in the variants the program derives from it.
        const std::string stem = es.descTxt.substr(0, es.descTxt.size() - 4);
        const std::pair<int, std::string> files[] = {
            {0, es.descTxt}, {1, stem + "ING.RTF"}, {2, stem + "FRA.RTF"}};
        for (const auto& [labelIndex, name] : files) {
            const int lang = labelIndex == 2 ? 3 : labelIndex;
            const CatalogueRow& r = item.rows[static_cast<size_t>(lang)];
            const DescriptionLabels& l = kLabels[labelIndex];
            const std::string dims = r.dimX + " x " + r.dimY + " x " + r.dimZ + " mm";
            plan.files.push_back({CatalogueDirectory::Descriptions, name,
                                  rtfDocument(r.desc, paragraphsOf(defs.text(section, "TEXTO", lang)),
                                              {{l.lamp, r.nLamp + " x " + r.tipo + " " + r.potencia + " W"},
                                               {l.power, withUnit(r.potMax, " W")},
                                               {l.lor, withUnit(r.rendimiento, " %")},
                                               {l.upward, withUnit(r.fhs, " %")},
                                               {l.throwAngle, withUnit(r.alcance, "°")},
                                               {l.spread, withUnit(r.dispersion, "°")},
                                               {l.dimensions, dims}})});
        }
    }
    plan.luminaires.push_back(std::move(item));
    return true;
}

// Every line of a definitions file is blank, a comment (";" or "#"), a "[section]"
// header or "KEY=value" inside a section; anything else means the file is not the one
// the user meant to give, and nothing is imported from it. A file without any section
// defines nothing.
bool checkDefinitionLines(const Definitions& defs, std::string& error)
{
    bool inSection = false;
    for (size_t i = 0; i < defs.lines.size(); ++i) {
        const std::string_view t = TrimBlanks(defs.lines[i]);
        if (t.empty() || t.front() == ';' || t.front() == '#') {
            continue;
        }
        const auto fail = [&](const char* reason) {
            error = fmt::format("{}:{}: {}: \"{}\"", defs.path, i + 1, reason, PrintableExcerpt(t));
            return false;
        };
        if (t.front() == '[') {
            if (t.back() != ']') {
                return fail("a section header must end with \"]\"");
            }
            inSection = true;
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos || TrimBlanks(t.substr(0, eq)).empty()) {
            return fail("neither a [section], a KEY=value line nor a comment");
        }
        if (!inSection) {
            return fail("a key before the first [section]");
        }
    }
    if (!inSection) {
        error = fmt::format("{}: it holds no definition ([LAMP <id>] or [LUMI <code>] sections)", defs.path);
        return false;
    }
    return true;
}

} // namespace

bool planCatalogueImport(const std::vector<std::string>& definitionFiles, CatalogueImportPlan& plan,
                         std::string& error, const CatalogueImportOptions& options)
{
    plan = {};
    std::vector<Definitions> all;
    for (const auto& path : definitionFiles) {
        Definitions& defs = all.emplace_back();
        defs.path = path;
        if (!readTextLines(path, defs.lines, error) || !defs.ini.load(path, &error) ||
            !checkDefinitionLines(defs, error)) {
            return false;
        }
    }
    // Lamps first, from every file, so that luminaires may use lamps of any file.
    std::map<std::string, std::array<CatalogueRow, 4>> lamps;
    PhotometryCache cache;
    for (const auto& defs : all) {
        for (const auto& section : defs.ini.sections()) {
            if (startsWithNoCase(section, "LUMI ")) {
                continue;
            }
            if (!startsWithNoCase(section, "LAMP ")) {
                return defs.fail(section, {}, "unknown section (\"LAMP <id>\" or \"LUMI <code>\" expected)",
                                 error);
            }
            const std::string id = section.substr(5);
            if (id.empty() || !std::all_of(id.begin(), id.end(), [](char ch) {
                    return std::isdigit(static_cast<unsigned char>(ch));
                })) {
                return defs.fail(section, {}, "the lamp key must be a whole number", error);
            }
            for (const char* required : {"TIPO", "POTENCIA", "FLUJO"}) {
                if (!defs.ini.hasKey(section, required)) {
                    return defs.fail(section, {}, fmt::format("{} is missing", required), error);
                }
            }
            auto& rows = lamps[id];
            for (int lang = 0; lang < 4; ++lang) {
                CatalogueRow& row = rows[static_cast<size_t>(lang)];
                row.idLamp = id;
                if (!readColumns(defs, section, CatalogueTable::Lamp, lang, row, error)) {
                    return false;
                }
                plan.update.lamps[static_cast<size_t>(lang)].push_back(row);
            }
        }
    }
    for (const auto& defs : all) {
        for (const auto& section : defs.ini.sections()) {
            if (startsWithNoCase(section, "LUMI ") &&
                !planLuminaire(defs, section, section.substr(5), lamps, cache, options, plan, error)) {
                return false;
            }
        }
    }
    return true;
}

namespace {

bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

} // namespace

bool applyCatalogueImport(const CatalogueImportPlan& plan, const CatalogueDirectories& dirs,
                          std::string& error, const ImportStepHook& step)
{
    namespace fs = std::filesystem;
    const auto directoryOf = [&](CatalogueDirectory d) {
        return d == CatalogueDirectory::Matrices ? dirs.matrices
               : d == CatalogueDirectory::Images ? dirs.images
                                                 : dirs.descriptions;
    };
    for (const auto& dir : {dirs.matrices, dirs.images, dirs.descriptions}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            error = fmt::format("{}: {}", dir, ec.message());
            return false;
        }
    }
    const auto allowed = [&](const char* what, const std::string& name) { return !step || step(what, name); };
    const auto refused = [](const std::string& path, const char* what) {
        return fmt::format("{}: {}: {}", path, what, errno != 0 ? std::strerror(errno) : "refused");
    };

    // One import at a time; what a killed one left is completed or undone first.
    CatalogueImportLock lock;
    const std::vector<std::string> folders{dirs.matrices, dirs.images, dirs.descriptions};
    std::uint32_t mark = 0;
    if (!lock.acquire(dirs.matrices, true, error) ||
        !recoverCatalogueImportLocked(dirs.matrices, folders, error) ||
        !readCatalogueMark(dirs.matrices, mark, error)) {
        return false;
    }

    // 1. The record of every file this import places, before anything is written: from
    // here on, a kill at any moment is completed or undone by whoever comes next.
    ImportJournal journal;
    journal.mark = newCatalogueMark(mark);
    const std::string token = fmt::format("{:08x}", newCatalogueMark(0));
    for (const auto& file : plan.files) {
        JournalFile& f = journal.files.emplace_back();
        const fs::path target = fs::absolute(fs::path(directoryOf(file.directory)) / file.name);
        f.target = target.string();
        f.temporary = (target.parent_path() / ("." + file.name + ".new-" + token)).string();
        f.backup = (target.parent_path() / ("." + file.name + ".old-" + token)).string();
        std::error_code ec;
        f.hadOld = fs::exists(fs::symlink_status(target, ec));
    }
    errno = 0;
    if (!allowed("journal", dirs.matrices)) {
        error = refused(importJournalPath(dirs.matrices), "cannot be written");
        return false;
    }
    if (!writeImportJournal(dirs.matrices, journal, error)) {
        return false;
    }

    // 2. Every new file to its temporary beside its target; nothing is replaced yet.
    // 3. Inside the transaction of the eight table files: the old files aside, the new
    // ones in place, and the commit, which also sets the mark.
    // 4. Completed or undone as the mark says, exactly as after a kill.
    bool ok = true;
    for (size_t i = 0; i < plan.files.size() && ok; ++i) {
        const JournalFile& f = journal.files[i];
        errno = 0;
        ok = false;
        if (allowed("write", f.target)) {
            const int fd = ::open(f.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ok = writeAll(fd, plan.files[i].bytes);
                ok = ::close(fd) == 0 && ok;
            }
        }
        if (!ok) {
            error = refused(f.target, "cannot be written");
        }
    }
    if (ok) {
        CatalogueUpdate update = plan.update;
        update.mark = journal.mark;
        ok = updateCatalogue(dirs.matrices, update, error, [&](std::string& reason) {
            for (const JournalFile& f : journal.files) {
                errno = 0;
                if (f.hadOld && (!allowed("keep", f.target) || std::rename(f.target.c_str(), f.backup.c_str()) != 0)) {
                    reason = refused(f.target, "cannot be kept aside");
                    return false;
                }
                if (!allowed("place", f.target) || std::rename(f.temporary.c_str(), f.target.c_str()) != 0) {
                    reason = refused(f.target, "cannot be replaced");
                    return false;
                }
            }
            errno = 0;
            if (!allowed("commit", dirs.matrices)) {
                reason = fmt::format("{}: the commit was refused", dirs.matrices);
                return false;
            }
            return true;
        });
    }
    if (ok) {
        allowed("clean", dirs.matrices); // after the commit nothing can be refused
    }
    std::string cleanError;
    if (!recoverCatalogueImportLocked(dirs.matrices, folders, cleanError) && ok) {
        error = cleanError;
        return false;
    }
    return ok;
}

std::string rtfDocument(const std::string& title, const std::vector<std::string>& paragraphs,
                        const std::vector<std::pair<std::string, std::string>>& table)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\f0\\fs20\n";
    rtf += "{\\b\\fs24 " + rtfEscaped(title) + "}\\par\\par\n";
    for (const auto& p : paragraphs) {
        rtf += rtfEscaped(p) + "\\par\\par\n";
    }
    for (const auto& [label, value] : table) {
        if (!value.empty()) {
            rtf += "{\\b " + rtfEscaped(label) + ":} " + rtfEscaped(value) + "\\par\n";
        }
    }
    return rtf + "}\n";
}

} // namespace norvak
