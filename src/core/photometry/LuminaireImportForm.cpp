#include "core/photometry/LuminaireImportForm.h"

#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/IniFile.h"
#include "core/app/Numbers.h"
#include "core/photometry/LuminaireSheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace norvak {

namespace {

const char* const kLanguageSuffix[4] = {"", "_EN", "_CA", "_FR"};

// The lamp columns a definition names, besides IdLAMP.
const char* const kLampColumns[] = {"TIPO", "POTENCIA", "FLUJO", "DESC1", "ILCOS",
                                    "TC",   "IRC",      "CI",    "CASQUILLO", "EFIC"};

bool isCodeCharacter(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == ' ' || ch == '.' || ch == '_' || ch == '-';
}

// A number with the separator of `language`, in its shortest form up to 6 digits.
std::string shown(double value, int language)
{
    return shownCatalogueNumber(fmt::format("{:.6g}", value), language);
}

// The caption of a field in refusals.
int fieldNameText(ImportField field)
{
    switch (field) {
    case ImportField::LampPower:
        return 5230;
    case ImportField::LampFlux:
        return 5231;
    case ImportField::LampCount:
        return 5232;
    case ImportField::TotalPower:
        return 5233;
    case ImportField::Height:
        return 5234;
    default:
        return 0;
    }
}

std::string lampColumn(const CatalogueRow& row, const std::string& column)
{
    for (const auto& c : catalogueColumns()) {
        if (c.table == CatalogueTable::Lamp && column == c.name) {
            return row.*c.field;
        }
    }
    return {};
}

// The rows of one language by IdLAMP.
std::map<std::string, const CatalogueRow*> byId(const std::vector<CatalogueRow>& rows)
{
    std::map<std::string, const CatalogueRow*> out;
    for (const auto& r : rows) {
        out.emplace(r.idLamp, &r);
    }
    return out;
}

} // namespace

bool newImportItem(const std::string& file, ImportItem& item, std::string& error, int language)
{
    ImportedPhotometry photometry;
    if (!readPhotometryFile(file, photometry, error)) {
        return false;
    }
    item = {};
    item.file = file;
    // The maker's catalogue number when the file gives one, else the file name.
    const auto codeOf = [](const std::string& text) {
        std::string code;
        for (const char ch : text) {
            if (isCodeCharacter(ch)) {
                code += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
        }
        const size_t first = code.find_first_not_of(" .");
        const size_t last = code.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : code.substr(first, last - first + 1);
    };
    item.code = codeOf(photometry.catalogueNumber);
    if (item.code.empty()) {
        item.code = codeOf(std::filesystem::path(file).stem().string());
    }
    item.family = photometry.maker;
    item.description = photometry.luminaireName;
    const int lamps = std::max(photometry.lampCount, 1);
    item.lampCount = std::to_string(lamps);
    item.newLamp.type = photometry.lampType;
    if (photometry.lampFlux > 0) {
        item.newLamp.flux = shown(photometry.lampFlux / lamps / 1000, language);
    }
    if (photometry.wattage > 0) {
        item.newLamp.power = shown(photometry.wattage / lamps, language);
        item.totalPower = shown(photometry.wattage, language);
    }
    return true;
}

ImportCheck checkImportItems(const std::vector<ImportItem>& items, const std::vector<CatalogueRow>& lamps,
                             int language)
{
    std::set<std::string> codes;
    for (size_t i = 0; i < items.size(); ++i) {
        const ImportItem& item = items[i];
        const auto refuse = [&](ImportField field, std::string message) {
            return ImportCheck{false, static_cast<int>(i), field, std::move(message)};
        };
        const auto naming = [&](int text, ImportField field) {
            return TextOf(text, language) + " (" + TextOf(fieldNameText(field), language) + ")";
        };
        // A positive number; `whole` asks for a whole one.
        const auto positive = [&](const std::string& text, ImportField field, bool whole) -> std::optional<ImportCheck> {
            double value = 0;
            if (!TryParseDouble(text, value) || !std::isfinite(value)) {
                return refuse(field, naming(whole ? 1021 : 1008, field));
            }
            if (whole && value != std::floor(value)) {
                return refuse(field, naming(1021, field));
            }
            if (value <= 0) {
                return refuse(field, naming(whole ? 1021 : 1009, field));
            }
            return std::nullopt;
        };

        if (item.code.empty()) {
            return refuse(ImportField::Code, TextOf(5220, language));
        }
        if (item.code.front() == '.' || !std::all_of(item.code.begin(), item.code.end(), isCodeCharacter)) {
            return refuse(ImportField::Code, TextOf(5221, language));
        }
        if (!codes.insert(item.code).second) {
            return refuse(ImportField::Code, TextOf(5222, language) + " " + item.code);
        }
        if (!item.lampId.empty()) {
            if (std::none_of(lamps.begin(), lamps.end(), [&](const CatalogueRow& r) { return r.idLamp == item.lampId; })) {
                return refuse(ImportField::Lamp, TextOf(5228, language));
            }
        } else {
            if (item.newLamp.type.empty()) {
                return refuse(ImportField::LampType, TextOf(5225, language));
            }
            if (auto bad = positive(item.newLamp.power, ImportField::LampPower, false)) {
                return *bad;
            }
            if (auto bad = positive(item.newLamp.flux, ImportField::LampFlux, false)) {
                return *bad;
            }
        }
        if (auto bad = positive(item.lampCount, ImportField::LampCount, true)) {
            return *bad;
        }
        if (!item.totalPower.empty()) {
            if (auto bad = positive(item.totalPower, ImportField::TotalPower, false)) {
                return *bad;
            }
        }
        // The files do not hold a recommended height: it may be left empty.
        if (!item.height.empty()) {
            if (auto bad = positive(item.height, ImportField::Height, false)) {
                return *bad;
            }
        }
    }
    return {};
}

int mainLightWarning(const ImportedPhotometry& photometry, const ImportItem& item)
{
    ImportedPhotometry turned = photometry;
    turnPhotometry(turned, item.turn, item.mirror);
    switch (mainLightOf(turned.distribution)) {
    case MainLight::BehindPole:
        return 6710;
    case MainLight::AlongRoad:
        return 6711;
    default:
        return 0;
    }
}

std::vector<std::string> existingCodes(const std::vector<ImportItem>& items, const Catalogue& catalogue)
{
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (catalogue.findByCode(item.code)) {
            out.push_back(item.code);
        }
    }
    return out;
}

std::array<std::vector<CatalogueRow>, 4> readLampTables(const std::string& directory)
{
    std::array<std::vector<CatalogueRow>, 4> out;
    for (int language = 1; language <= 4; ++language) {
        const CatalogueTableNames names = catalogueTableNames(language);
        Catalogue catalogue;
        std::string error;
        if (catalogue.open({directory, names.lumi, names.lamp}, error)) {
            out[static_cast<size_t>(language - 1)] = catalogue.lampRows();
        }
    }
    return out;
}

std::string importDefinitions(const std::vector<ImportItem>& items,
                              const std::array<std::vector<CatalogueRow>, 4>& lamps)
{
    const auto oneLine = [](std::string text) {
        std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
        return text;
    };
    const auto number = [](const std::string& text) {
        double value = 0;
        return TryParseDouble(text, value) ? fmt::format("{}", value) : std::string();
    };
    std::array<std::map<std::string, const CatalogueRow*>, 4> known;
    long long nextId = 1;
    for (size_t lang = 0; lang < 4; ++lang) {
        known[lang] = byId(lamps[lang]);
        for (const auto& row : lamps[lang]) {
            double id = 0;
            if (TryParseDouble(row.idLamp, id)) {
                nextId = std::max(nextId, static_cast<long long>(id) + 1);
            }
        }
    }

    IniFile ini;
    std::map<std::string, std::string> newLampIds; // identical new lamps share one id
    for (const auto& item : items) {
        std::string lampId = item.lampId;
        if (!lampId.empty()) {
            const std::string section = "LAMP " + lampId;
            if (!ini.hasSection(section)) {
                // A lamp of the catalogue keeps its texts in every language.
                for (size_t lang = 0; lang < 4; ++lang) {
                    const auto row = known[lang].find(lampId);
                    if (row == known[lang].end()) {
                        continue;
                    }
                    for (const char* column : kLampColumns) {
                        const std::string value = lampColumn(*row->second, column);
                        if (!value.empty() || lang == 0) {
                            ini.writeString(section, std::string(column) + kLanguageSuffix[lang], oneLine(value));
                        }
                    }
                }
            }
        } else {
            const NewLamp& l = item.newLamp;
            const std::string key = l.type + '\n' + number(l.power) + '\n' + number(l.flux) + '\n' + l.description;
            auto [it, added] = newLampIds.emplace(key, std::to_string(nextId));
            if (added) {
                ++nextId;
                const std::string section = "LAMP " + it->second;
                ini.writeString(section, "TIPO", oneLine(l.type));
                ini.writeString(section, "POTENCIA", number(l.power));
                ini.writeString(section, "FLUJO", number(l.flux));
                // The window shows DESC1 as the lamp's type: without a description the
                // type serves.
                ini.writeString(section, "DESC1", oneLine(l.description.empty() ? l.type : l.description));
                double power = 0;
                double flux = 0;
                if (TryParseDouble(l.power, power) && TryParseDouble(l.flux, flux) && power > 0) {
                    ini.writeString(section, "EFIC", fmt::format("{:.0f}", flux * 1000 / power));
                }
            }
            lampId = it->second;
        }
        const std::string section = "LUMI " + item.code;
        ini.writeString(section, "FAMILIA", oneLine(item.family));
        ini.writeString(section, "DESC", oneLine(item.description));
        ini.writeString(section, "IdLAMP", lampId);
        ini.writeString(section, "NLAMP", number(item.lampCount));
        if (!item.totalPower.empty()) {
            ini.writeString(section, "POTMAX", number(item.totalPower));
        }
        if (!item.height.empty()) {
            ini.writeString(section, "ALTURA_RECOM", number(item.height));
        }
        ini.writeString(section, "FOTOMETRIA", std::filesystem::absolute(item.file).string());
        if (item.turn != 0) {
            ini.writeString(section, "GIRO", std::to_string(item.turn));
        }
        if (item.mirror) {
            ini.writeString(section, "ESPEJO", "1");
        }
        // No picture of the product exists: its photograph is its polar diagram rather
        // than an illustration of some other luminaire.
        ini.writeString(section, "FORMA", kPolarPhotoShape);
        // An empty text still gives a description: the luminaire's figures.
        ini.writeString(section, "TEXTO", "");
    }
    return ini.text();
}

bool importLuminaires(const std::vector<ImportItem>& items, const CatalogueDirectories& dirs,
                      const std::function<void(CatalogueImportPlan&)>& addPictures, std::string& error,
                      const ImportStepHook& step)
{
    const std::string definitions = importDefinitions(items, readLampTables(dirs.matrices));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / fmt::format("norvak-import-{}.ini", std::random_device()());
    if (!writeFileAtomically(path.string(), definitions, &error)) {
        return false;
    }
    CatalogueImportPlan plan;
    const bool planned = planCatalogueImport({path.string()}, plan, error);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!planned) {
        return false;
    }
    if (addPictures) {
        addPictures(plan);
    }
    return applyCatalogueImport(plan, dirs, error, step);
}

} // namespace norvak
