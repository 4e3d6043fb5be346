// norvak-calc: opens a study file, calculates every study in it and prints the results
// (readable tables, JSON or CSV), or searches the luminaire tilt of a road study.
//
// Exit status: 0 success, 1 a file could not be opened, read or written, 2 wrong usage,
// 3 a calculation was refused.
#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/Numbers.h"
#include "core/app/StandardOutput.h"
#include "core/calc/Calculate.h"
#include "core/calc/TiltSearch.h"
#include "core/dialogs/ArrangementBuild.h"
#include "core/model/Estudio.h"
#include "core/project/Inout.h"
#include "core/requirements/EnClasses.h"
#include "core/results/Compliance.h"
#include "core/results/MethodConventions.h"
#include "core/results/QualityParameters.h"
#include "core/results/QualityTables.h"
#include "core/results/ResultsCsv.h"

#include "cli/norvak-calc/CliText.h"
#include "cli/norvak-calc/ReportPdf.h"
#include "cli/norvak-calc/Optimise.h"
#include "cli/norvak-calc/StandardFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace norvak;
using namespace norvak::cli;

namespace {

enum ExitStatus
{
    kOk = 0,
    kFileError = 1,
    kUsage = 2,
    kRefused = 3,
};

constexpr const char* kUsageText =
    "usage: norvak-calc [--lang es|en|ca|fr] [--data DIR] [--threads N] [--method en13201|classic]\n"
    "                   FILE.psb [--json OUT|-] [--csv DIR] [--pdf OUT.pdf [--sections LIST]]\n"
    "       norvak-calc tilt FILE.psb --zone SLOT --objective eh-avg|eh-u0|l-avg|l-u0\n"
    "                   [--study K] [--max-tilt T] [--min-u0 X] [--min-avg X] [--max-avg X] [--save "
    "OUT.psb]\n"
    "       norvak-calc optimise FILE.psb --zone SLOT --luminaires CODE,... [--height R] [--spacing R]\n"
    "                   [--arm R] [--setback R] [--tilt R] [--study K] [--top K] [--rank power|pdi|aeci]\n"
    "                   [--exhaustive] [--json OUT|-] [--save OUT.psb]\n";

constexpr const char* kHelpText =
    "\n"
    "Calculates every study of a NORVAK study file and prints its results: for each study\n"
    "the study and zone figures, and for road studies the lanes, glare and energy figures,\n"
    "as tables in the chosen language with the formats of the results windows.\n"
    "\n"
    "  --lang es|en|ca|fr  language of the tables and messages (default: the settings')\n"
    "  --data DIR          program directory holding EFICIENCIA.INI, FOTOM/ and TABLAS/\n"
    "                      (default: the directory of this program); its settings file\n"
    "                      is read as the application reads it\n"
    "  --threads N         calculation threads (default 0: one per core)\n"
    "  --method M          calculate every study by the method M instead of each study's\n"
    "                      own: classic (the zone grids and observers as set in the\n"
    "                      study) or en13201 (the field, grid, observers, TI and edge\n"
    "                      illuminance ratio of EN 13201-3 (2015); area studies take its\n"
    "                      grid spacing rule)\n"
    "  --json OUT|-        write the results as one JSON document to OUT (- for standard\n"
    "                      output) instead of the tables:\n"
    "                      {\"file\", \"studies\": [{\"name\", \"kind\", \"method\", \"points\",\n"
    "                      \"illuminance\", \"vertical\", \"energy\": {\"efficiency\", \"minimum\",\n"
    "                      \"recommended\", \"index\", \"area\", \"rating\"}, \"en13201_5\":\n"
    "                      {\"pdi\", \"aeci\", \"profile\": {\"text\", \"periods\": [{\"hours\",\n"
    "                      \"level\"}], \"clo\", \"full_power_hours\"}, \"method\", \"length\",\n"
    "                      \"power\", \"area\", \"energy\", \"clo_factor\", \"areas\": [{\"slot\",\n"
    "                      \"area\", \"Eav\", \"power\", \"pdi\", \"counted\"}]}, \"conventions\":\n"
    "                      {\"glare_observer\", \"luminaires\", \"energy_areas\"} (the\n"
    "                      conventions of the EN figures, null when there are none),\n"
    "                      \"zones\": [{\"slot\", \"name\",\n"
    "                      \"calculated\", \"nx\", \"ny\", \"dx\", \"dy\", \"Eh\", \"Ev\", \"L\", \"Lv\",\n"
    "                      \"TI\", \"G\", \"SR\", \"class\", \"lanes\": [{\"Eh\", \"L\", \"Ul\"}],\n"
    "                      \"compliance\": [{\"class\", \"figure\", \"bound\", \"required\",\n"
    "                      \"value\", \"met\"}],\n"
    "                      \"en13201_3\": {\"field\": {\"start\", \"length\", \"along\", \"across\",\n"
    "                      \"row\"}, \"Eh\", \"Lav\", \"U0\", \"Ul\", \"TI\", \"Lv\", \"glare_observer\",\n"
    "                      \"glare_positions\", \"glare_step\",\n"
    "                      \"EIR\", \"EIR_lower\", \"EIR_upper\", \"strip\", \"lanes\": [{\"y\", \"Lav\",\n"
    "                      \"U0\", \"Ul\", \"Lv\", \"TI\"}]}}]}]}\n"
    "                      where a statistics block is {\"max\", \"avg\", \"min\", \"u0\", \"ue\"}\n"
    "                      (u0 = min/average, ue = min/max); a figure that was not\n"
    "                      computed is null, and so are en13201_3 (zones not calculated by\n"
    "                      that method) and en13201_5 (area studies). The classic figures\n"
    "                      of the zones are given under either method\n"
    "                      \"compliance\" holds one entry per figure the zone's lighting\n"
    "                      class requires (figure Lm, U0, Ul, TI, SR, Em or Emin; bound\n"
    "                      min or max): met is true or false, compared at the precision\n"
    "                      the tables show (two decimals, one for lux and TI), and null\n"
    "                      when the figure was not computed\n"
    "  --pdf OUT.pdf       write the report of every study, as the program prints it,\n"
    "                      to OUT.pdf (in the language of --lang)\n"
    "  --sections LIST     the report's sections, keys separated by commas (default all):\n"
    "                      cover, index, view, general, solution (road studies),\n"
    "                      luminaires, points, iso-eh, iso-ev (area), iso-l, mesh-eh,\n"
    "                      mesh-ev (area), mesh-l, table-eh, table-ev (area), table-l,\n"
    "                      global, summary or summary=ZONE (the zones of the first study,\n"
    "                      the first by default), grey (grey bands between isolines)\n"
    "  --csv DIR           write, per study K and calculated zone SLOT, the file\n"
    "                      DIR/studyK-zoneSLOT.csv with the interior grid nodes:\n"
    "                      x,y,Eh,Ev,L,counts (counts: 1 when the node is inside the zone)\n"
    "\n"
    "tilt: sweeps the luminaire tilt of the row of light points of zone SLOT (0..9) of\n"
    "road study K (from 1, default 1) over 0..T degrees (default 90), rebuilding the road\n"
    "arrangement and calculating at every tilt, and keeps the tilt with the greatest\n"
    "objective (zone Eh or L average or min/average) within the bounds given:\n"
    "  --min-u0 X          min/average of the objective's quantity at least X\n"
    "  --min-avg X         its average at least X\n"
    "  --max-avg X         its average at most X\n"
    "  --save OUT.psb      write the project, with the study at the chosen tilt, to OUT\n"
    "It prints every evaluated tilt with its figures and the chosen tilt.\n"
    "\n"
    "optimise: tries every arrangement of the row of light points of zone SLOT of road\n"
    "study K (default 1): each luminaire of the catalogue codes given, by every value of\n"
    "mounting height, spacing, arm, setback and tilt. A range R is MIN:MAX:STEP, a list\n"
    "A;B;C (quote it for the shell) or one value; a range not given keeps the study's\n"
    "value. Each arrangement is built as the road arrangement dialog builds it and\n"
    "calculated by the study's method, and checked against the lighting classes of the\n"
    "calculated zones (Lav, U0, Ul, TI and SR or EIR for ME classes; Eav and Emin for S;\n"
    "Eav and U0 for CE). It prints the best K (default 10) of those that meet every\n"
    "requirement, cheapest first, or when none does the K that came nearest:\n"
    "  --rank power|pdi|aeci  by power per km (default), EN 13201-5 PDI or AECI; ties by\n"
    "                      the larger spacing, then the lower height\n"
    "  --exhaustive        calculate every arrangement (by default larger spacings are\n"
    "                      skipped once an average misses its minimum by a wide margin)\n"
    "  --json OUT|-        {\"file\", \"study\", \"zone\", \"rank\", \"total\", \"evaluated\",\n"
    "                      \"pruned\", \"meeting\", \"refused\", \"seconds\", \"ranked\":\n"
    "                      [{\"luminaire\", \"height\", \"spacing\", \"arm\", \"setback\", \"tilt\",\n"
    "                      \"meets\", \"power_per_km\", \"pdi\", \"aeci\", \"tightest\", \"checks\":\n"
    "                      [{\"zone\", \"figure\", \"value\", \"limit\", \"maximum\", \"met\",\n"
    "                      \"margin\"}]}], \"nearest\": [...]} where ranked holds the best that\n"
    "                      meet every requirement and nearest the calculated ones that came\n"
    "                      nearest (the tables show them when none meets)\n"
    "  --save OUT.psb      write the project with the best arrangement applied (refused\n"
    "                      when none meets the classes)\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be opened, read or written (the reason\n"
    "on standard error); 2 wrong usage; 3 a calculation was refused (the reason on\n"
    "standard error).\n";

struct Options
{
    bool help = false;
    bool tilt = false;
    int language = 0;
    std::string dataDir;
    int threads = 0;
    std::string file;
    std::optional<std::string> json;
    std::optional<std::string> csvDir;
    std::optional<std::string> pdf;
    std::optional<std::string> sections;
    std::optional<CalcMethod> method; // for every study, in place of each study's own
    // tilt
    int zone = -1;
    TiltObjective objective = TiltObjective::IlluminanceAverage;
    bool objectiveSet = false;
    int study = 1;
    int maxTilt = 90;
    std::optional<float> minU0;
    std::optional<float> minAvg;
    std::optional<float> maxAvg;
    std::optional<std::string> save;
    // optimise
    bool optimising = false;
    OptimiseOptions optimise;
};

int usage(const std::string& problem)
{
    std::fprintf(stderr, "norvak-calc: %s\n%s", problem.c_str(), kUsageText);
    return kUsage;
}

int languageOf(const std::string& code)
{
    static constexpr std::pair<const char*, int> codes[] = {
        {"es", kSpanish}, {"en", kEnglish}, {"ca", kCatalan}, {"fr", kFrench}};
    for (const auto& [name, language] : codes) {
        if (code == name) {
            return language;
        }
    }
    return 0;
}

bool parseInt(const std::string& text, int& out)
{
    float v = 0;
    if (!TryParseNumber(text, v) || v != std::trunc(v) || std::fabs(v) > 1e6f) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Reads the command line; an empty text when it is right, else what is wrong.
std::string parseArguments(int argc, char** argv, Options& o)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string tiltOption;     // the last option of the tilt search alone seen
    std::string optimiseOption; // the last option of the optimiser alone seen
    std::string searchOption;   // the last option of either seen
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        std::string value;
        const auto take = [&]() {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                return false;
            }
            value = args[++i];
            return true;
        };
        const auto number = [&](std::optional<float>& out) {
            float v = 0;
            if (!take() || !TryParseNumber(value, v)) {
                return false;
            }
            out = v;
            return true;
        };

        static constexpr std::string_view searchOptions[] = {"--zone", "--study", "--save"};
        static constexpr std::string_view tiltOptions[] = {"--objective", "--max-tilt", "--min-u0",
                                                           "--min-avg", "--max-avg"};
        static constexpr std::string_view optimiseOptions[] = {"--luminaires", "--height",  "--spacing",
                                                               "--arm",        "--setback", "--tilt",
                                                               "--top",        "--rank",    "--exhaustive"};
        const auto among = [&arg](const auto& list) {
            return std::find(std::begin(list), std::end(list), arg) != std::end(list);
        };
        if (among(searchOptions)) {
            searchOption = arg;
        }
        if (among(tiltOptions)) {
            tiltOption = searchOption = arg;
        }
        if (among(optimiseOptions)) {
            optimiseOption = searchOption = arg;
        }

        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--lang") {
            if (!take() || (o.language = languageOf(value)) == 0) {
                return "--lang takes es, en, ca or fr";
            }
        } else if (arg == "--data") {
            if (!take()) {
                return "--data takes a directory";
            }
            o.dataDir = value;
        } else if (arg == "--threads") {
            if (!take() || !parseInt(value, o.threads) || o.threads < 0) {
                return "--threads takes a number of threads (0: one per core)";
            }
        } else if (arg == "--method") {
            CalcMethod m = CalcMethod::Classic;
            if (!take() || !methodFromName(value, m)) {
                return "--method takes en13201 or classic";
            }
            o.method = m;
        } else if (arg == "--json") {
            if (!take()) {
                return "--json takes a file name or -";
            }
            o.json = value;
        } else if (arg == "--csv") {
            if (!take()) {
                return "--csv takes a directory";
            }
            o.csvDir = value;
        } else if (arg == "--pdf") {
            if (!take()) {
                return "--pdf takes a file name";
            }
            o.pdf = value;
        } else if (arg == "--sections") {
            if (!take()) {
                return "--sections takes a list of sections";
            }
            o.sections = value;
        } else if (arg == "--zone") {
            if (!take() || !parseInt(value, o.zone) || o.zone < 0 || o.zone >= kMaxZones) {
                return "--zone takes a zone slot from 0 to 9";
            }
        } else if (arg == "--objective") {
            if (!take() || !tiltObjectiveFromName(value, o.objective)) {
                return "--objective takes eh-avg, eh-u0, l-avg or l-u0";
            }
            o.objectiveSet = true;
        } else if (arg == "--study") {
            if (!take() || !parseInt(value, o.study) || o.study < 1) {
                return "--study takes a study number from 1";
            }
        } else if (arg == "--max-tilt") {
            if (!take() || !parseInt(value, o.maxTilt) || o.maxTilt < 0 || o.maxTilt > 90) {
                return "--max-tilt takes whole degrees from 0 to 90";
            }
        } else if (arg == "--min-u0") {
            if (!number(o.minU0)) {
                return "--min-u0 takes a number";
            }
        } else if (arg == "--min-avg") {
            if (!number(o.minAvg)) {
                return "--min-avg takes a number";
            }
        } else if (arg == "--max-avg") {
            if (!number(o.maxAvg)) {
                return "--max-avg takes a number";
            }
        } else if (arg == "--save") {
            if (!take()) {
                return "--save takes a file name";
            }
            o.save = value;
        } else if (arg == "--luminaires" || arg == "--height" || arg == "--spacing" || arg == "--arm" ||
                   arg == "--setback" || arg == "--tilt") {
            if (!take()) {
                return arg + " takes a value";
            }
            std::string& field = arg == "--luminaires" ? o.optimise.luminaires
                                 : arg == "--height"   ? o.optimise.height
                                 : arg == "--spacing"  ? o.optimise.spacing
                                 : arg == "--arm"      ? o.optimise.arm
                                 : arg == "--setback"  ? o.optimise.setback
                                                       : o.optimise.tilt;
            field = value;
        } else if (arg == "--top") {
            if (!take() || !parseInt(value, o.optimise.top) || o.optimise.top < 1 || o.optimise.top > 1000) {
                return "--top takes a number of arrangements from 1 to 1000";
            }
        } else if (arg == "--rank") {
            if (!take() || (value != "power" && value != "pdi" && value != "aeci")) {
                return "--rank takes power, pdi or aeci";
            }
            o.optimise.rank = value;
        } else if (arg == "--exhaustive") {
            o.optimise.exhaustive = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return "unknown option " + arg;
        } else if (arg == "tilt" && !o.tilt && !o.optimising && o.file.empty()) {
            o.tilt = true;
        } else if (arg == "optimise" && !o.tilt && !o.optimising && o.file.empty()) {
            o.optimising = true;
        } else if (o.file.empty()) {
            o.file = arg;
        } else {
            return "more than one study file given";
        }
    }
    if (o.help) {
        return {};
    }
    if (o.file.empty()) {
        return "no study file given";
    }
    if (!o.tilt && !tiltOption.empty()) {
        return tiltOption + " belongs to the tilt search";
    }
    if (!o.optimising && !optimiseOption.empty()) {
        return optimiseOption + " belongs to the optimiser";
    }
    if (!o.tilt && !o.optimising && !searchOption.empty()) {
        return searchOption + " belongs to the tilt search or the optimiser";
    }
    if (o.optimising && (o.csvDir || o.pdf)) {
        return "optimise writes no CSV or PDF";
    }
    if (o.optimising && (o.zone < 0 || o.optimise.luminaires.empty())) {
        return "optimise needs --zone and --luminaires";
    }
    if (o.tilt && (o.json || o.csvDir || o.pdf)) {
        return "tilt writes no JSON, CSV or PDF";
    }
    if (o.sections && !o.pdf) {
        return "--sections belongs to --pdf";
    }
    if (o.tilt && (o.zone < 0 || !o.objectiveSet)) {
        return "tilt needs --zone and --objective";
    }
    return {};
}

std::string programDir()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// ---- tables ------------------------------------------------------------------------

class Tables
{
public:
    explicit Tables(int language) : lang_(language) {}

    std::string number(double v, int decimals, const char* unit = "") const
    {
        return FormatNumber(v, decimals, lang_) + unit;
    }
    void printTable(const TextTable& rows, const std::string& indent) const { printGrid(rows, indent); }

    void study(const TEstudio& s, int kind, int index) const
    {
        static constexpr int kindTexts[] = {506, 505, 510};
        std::puts(
            fmt::format("{}. {} ({})", index, s.name, TextOf(kindTexts[std::clamp(kind, 1, 3) - 1])).c_str());
        printMethod(s);
        std::puts(globalCaption(s).c_str());
        const bool area = kind == kStudyArea;
        printTable(GlobalTable(s.zonas, area, lang_), "  ");
        std::puts("");
        std::puts(TextOf(563).c_str());
        for (int slot = 0; slot < kMaxZones; ++slot) {
            const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
            if (z.grid.empty() || !z.calculate) {
                continue;
            }
            if (s.en13201.computed) {
                zoneHeader(z, slot, CalcMethod::En13201);
                printEn13201Zone(s, slot, lang_);
                compliance(s, slot);
                std::puts("");
            } else {
                zone(s, slot, area);
            }
        }
        energy(s.zonas.eficiencia);
        printIndicators(s, lang_);
        std::puts("");
    }

    // The class line names the class the zone is judged by under `classes`.
    static void zoneHeader(const TZona& z, int slot, CalcMethod classes = CalcMethod::Classic)
    {
        std::puts(fmt::format("  {} {}: {}", label(20), slot + 1, z.name).c_str());
        if (const std::string& cls = JudgedClassText(z.requirements, classes); !cls.empty()) {
            std::puts(fmt::format("  {}: {}", TextOf(1037), cls).c_str());
        }
    }

    void zone(const TEstudio& s, int slot, bool area) const
    {
        const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
        zoneHeader(z, slot);
        printTable(ZoneTable(z, area, lang_), "    ");
        if (!area && z.laneCount > 0) {
            for (int k = 0; k < z.laneCount; ++k) {
                const TCarril& lane = z.lanes[static_cast<size_t>(k)];
                std::puts(fmt::format("    {} {}", TextOf(559), k + 1).c_str());
                printTable(LaneTable(lane, lang_), "      ");
                std::puts(fmt::format("      {}: {}", TextOf(1040), FigureText(lane.longitudinalUniformity, 2, lang_))
                              .c_str());
            }
            std::puts(fmt::format("    {}", TextOf(561)).c_str());
            printTable(GlareTable(GlareOf(z, lang_)), "      ");
        }
        compliance(s, slot);
        std::puts("");
    }

    // Each required figure of the zone's class: requirement, value and verdict, by the
    // method the study's figures were calculated with.
    void compliance(const TEstudio& s, int slot) const
    {
        const std::vector<Requirement> verdicts = StudyZoneCompliance(s, slot);
        if (verdicts.empty()) {
            return;
        }
        std::puts(fmt::format("    {} {}: {}", VerdictMark(Overall(verdicts)), verdicts.front().className,
                              VerdictText(Overall(verdicts), lang_))
                      .c_str());
        TextTable rows;
        for (const Requirement& q : verdicts) {
            rows.push_back({FigureKey(q.figure), q.bound == Bound::AtLeast ? ">=" : "<=",
                            FigureText(q.required, q.decimals, lang_),
                            q.value ? FigureText(*q.value, q.decimals, lang_) : "-",
                            std::string(VerdictMark(q.verdict)) + " " + VerdictText(q.verdict, lang_)});
        }
        printTable(rows, "      ");
    }

    void energy(const TParamEficiencia& e) const
    {
        TextTable rows = EnergyTable(e, lang_);
        std::puts(fmt::format("{}: {}", TextOf(565), rows.front().back()).c_str());
        rows.erase(rows.begin());
        printTable(rows, "  ");
    }

private:
    int lang_;
};

// ---- JSON --------------------------------------------------------------------------

// The verdicts of the zone's class: one object per required figure.
std::string jsonCompliance(const TEstudio& study, int slot)
{
    std::string out;
    for (const Requirement& q : StudyZoneCompliance(study, slot)) {
        out += fmt::format(R"({}{{"class": {}, "figure": "{}", "bound": "{}", "required": {}, "value": {}, "met": {}}})",
                           out.empty() ? "" : ", ", jsonString(q.className), FigureKey(q.figure),
                           q.bound == Bound::AtLeast ? "min" : "max", q.required,
                           q.value ? jsonNumber(static_cast<float>(*q.value)) : "null",
                           q.verdict == Verdict::NotComputed ? "null"
                                                             : (q.verdict == Verdict::Met ? "true" : "false"));
    }
    return out;
}

std::string jsonZone(const TEstudio& study, int slot)
{
    const TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
    std::string lanes;
    for (int k = 0; k < z.laneCount; ++k) {
        const TCarril& lane = z.lanes[static_cast<size_t>(k)];
        lanes +=
            fmt::format(R"({}{{"Eh": {}, "L": {}, "Ul": {}}})", k > 0 ? ", " : "", jsonStatistics(lane.eh),
                        jsonStatistics(lane.lum), jsonNumber(lane.longitudinalUniformity));
    }
    return fmt::format(
        R"({{"slot": {}, "name": {}, "calculated": {}, "nx": {}, "ny": {}, "dx": {}, "dy": {}, )"
        R"("Eh": {}, "Ev": {}, "L": {}, "Lv": {}, "TI": {}, "G": {}, "SR": {}, "class": {}, "en_class": {}, )"
        R"("lanes": [{}], "en13201_3": {}, "compliance": [{}]}})",
        slot, jsonString(z.name), z.calculate ? "true" : "false", z.grid.nx, z.grid.ny, jsonNumber(z.grid.dx),
        jsonNumber(z.grid.dy), jsonStatistics(z.eh), jsonStatistics(z.ev), jsonStatistics(z.lum),
        jsonNumber(z.maxVeilingLuminance), jsonNumber(z.ti), jsonNumber(z.g), jsonNumber(z.sr),
        jsonString(z.requirements.lightingClass), jsonString(z.requirements.enClass), lanes, jsonEn13201Zone(study, slot), jsonCompliance(study, slot));
}

std::string jsonDocument(const std::string& file, const std::vector<TEstudio>& studies, int kind)
{
    std::string out = fmt::format("{{\"file\": {}, \"studies\": [", jsonString(file));
    for (size_t i = 0; i < studies.size(); ++i) {
        const TEstudio& s = studies[i];
        const TParamEficiencia& e = s.zonas.eficiencia;
        std::string zones;
        for (int slot = 0; slot < kMaxZones; ++slot) {
            const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
            if (z.hasOutline()) {
                zones += (zones.empty() ? "\n      " : ",\n      ") + jsonZone(s, slot);
            }
        }
        out += fmt::format(R"({}
    {{"name": {}, "kind": {}, "method": {}, "points": {}, "illuminance": {}, "vertical": {},)"
                           R"( "energy": {{"efficiency": {}, "minimum": {}, "recommended": {}, "index": {},)"
                           R"( "area": {}, "rating": {}}}, "en13201_5": {}, "conventions": {}, "zones": [{}]}})",
                           i > 0 ? "," : "", jsonString(s.name), kind, jsonString(methodName(s.method)),
                           s.puntos.points.size(), jsonStatistics(s.zonas.eh), jsonStatistics(s.zonas.ev),
                           jsonNumber(e.efficiency), jsonNumber(e.minimumReference),
                           jsonNumber(e.recommendedReference), jsonNumber(e.index), jsonNumber(e.area),
                           jsonString(e.rating), jsonIndicators(s), ConventionsJson(s), zones);
    }
    return out + "]}\n";
}

// ---- CSV ---------------------------------------------------------------------------

bool writeCsv(const std::string& dir, std::vector<TEstudio>& studies, std::string& error)
{
    std::vector<std::string> written;
    for (size_t i = 0; i < studies.size(); ++i) {
        if (!WriteStudyCsv(dir, studies[i], static_cast<int>(i) + 1, written, error)) {
            return false;
        }
    }
    return true;
}

// ---- commands ----------------------------------------------------------------------

struct Project
{
    TDatos datos;
    StudyFileContext context;
    std::vector<TEstudio> studies;

    explicit Project(const std::string& dataDir) : datos((fs::path(dataDir) / "norvak").string()) {}
};

// Reads the file; false (with the reader's message on standard error) when it fails.
bool open(Project& p, const std::string& file)
{
    p.context = studyFileContextOf(p.datos);
    const StudyReadResult read = readStudyFile(file, p.context, p.datos.project,
                                               [&](TEstudio&& s) { p.studies.push_back(std::move(s)); });
    for (const std::string& w : read.warnings) {
        std::fprintf(stderr, "norvak-calc: %s\n", w.c_str());
    }
    if (!read.ok) {
        std::fprintf(stderr, "norvak-calc: %s\n", read.message.c_str());
        return false;
    }
    p.datos.currentFile = file;
    return true;
}

CalcOptions calcOptions(const Project& p, const Options& o)
{
    CalcOptions c;
    c.threads = o.threads;
    c.dataDir = p.datos.ProgramDir();
    return c;
}

int calculateAll(Project& p, const Options& o)
{
    const int kind = p.datos.project.studyKind;
    for (TEstudio& s : p.studies) {
        if (o.method) {
            s.method = *o.method;
        }
        const CalcResult r = calculate(s, kind, calcOptions(p, o));
        if (!r.ok) {
            std::fprintf(stderr, "norvak-calc: %s: %s\n", s.name.c_str(), r.message.c_str());
            return kRefused;
        }
        for (const std::string& w : r.warnings) {
            std::fprintf(stderr, "norvak-calc: %s: %s\n", s.name.c_str(), w.c_str());
        }
    }
    if (o.json) {
        const std::string doc = jsonDocument(o.file, p.studies, kind);
        std::string error;
        if (*o.json == "-") {
            std::fputs(doc.c_str(), stdout);
        } else if (!writeFileAtomically(*o.json, doc, &error)) {
            std::fprintf(stderr, "norvak-calc: %s\n", error.c_str());
            return kFileError;
        }
    }
    if (o.csvDir) {
        std::string error;
        if (!writeCsv(*o.csvDir, p.studies, error)) {
            std::fprintf(stderr, "norvak-calc: %s\n", error.c_str());
            return kFileError;
        }
    }
    if (o.pdf) {
        if (const int status = WriteReportPdf(*o.pdf, o.sections, p.datos, p.studies, o.file); status != kOk) {
            return status == 2 ? kUsage : kFileError;
        }
    }
    if (!o.json && !o.csvDir && !o.pdf) {
        const Tables tables(InterfaceLanguage());
        for (size_t i = 0; i < p.studies.size(); ++i) {
            tables.study(p.studies[i], kind, static_cast<int>(i) + 1);
        }
    }
    return kOk;
}

int searchTilt(Project& p, const Options& o)
{
    const int kind = p.datos.project.studyKind;
    if (kind == kStudyArea) {
        return usage("tilt works on road studies; this file holds area studies");
    }
    if (o.study > static_cast<int>(p.studies.size())) {
        return usage(fmt::format("the file holds {} studies", p.studies.size()));
    }
    TEstudio& study = p.studies[static_cast<size_t>(o.study - 1)];
    const int language = InterfaceLanguage();
    StudyArrangement arrangement = arrangementFromStudy(study);
    const ZoneArrangement& record = arrangement.records[static_cast<size_t>(o.zone)];
    if (!record.inUse || record.code.starts_with("S")) {
        std::fprintf(stderr, "norvak-calc: %s %d: %s\n", label(20).c_str(), o.zone + 1, TextOf(1017).c_str());
        return kRefused;
    }
    float length = 0;
    const ArrangementResult lengthResult = arrangementLength(arrangement.records, length);
    int nx = 0;
    if (!lengthResult.ok || !parseInt(arrangement.nx, nx)) {
        std::fprintf(stderr, "norvak-calc: %s\n", lengthResult.message.c_str());
        return kRefused;
    }

    TiltJob job{study, arrangement.records, o.zone, length, nx, arrangementSettingsOf(p.datos),
                kind,  calcOptions(p, o)};
    TiltSweepOptions sweep;
    sweep.objective = o.objective;
    sweep.maxTilt = o.maxTilt;
    sweep.minUniformity = o.minU0;
    sweep.minAverage = o.minAvg;
    sweep.maxAverage = o.maxAvg;

    const Tables tables(language);
    const TiltSweepResult result = sweepTilt(job, sweep);
    std::vector<std::vector<std::string>> rows = {
        {"", TextOf(551), "", TextOf(552), "", label(550)},
        {label(418), TextOf(553), TextOf(556), TextOf(553), TextOf(556), TextOf(553)}};
    for (const TiltEvaluation& e : result.evaluated) {
        rows.push_back({tables.number(e.tilt, 0, "°"), tables.number(e.zoneIlluminance.average, 1, " lux"),
                        tables.number(e.zoneIlluminance.uniformity, 2),
                        tables.number(e.zoneLuminance.average, 2, " cd/m²"),
                        tables.number(e.zoneLuminance.uniformity, 2),
                        tables.number(e.studyIlluminance.average, 1, " lux")});
    }
    std::puts(fmt::format("{} {}: {}", label(20), o.zone + 1, study.zonas.zonas[static_cast<size_t>(o.zone)].name)
                  .c_str());
    printGrid(rows, "  ");
    if (!result.ok) {
        std::fprintf(stderr, "norvak-calc: %s\n", result.message.c_str());
        return kRefused;
    }
    std::puts(fmt::format("{}: {}°", label(418), result.bestTilt).c_str());

    if (o.save) {
        std::vector<const TEstudio*> all;
        for (const TEstudio& s : p.studies) {
            all.push_back(&s);
        }
        std::string message;
        if (!writeStudyFile(*o.save, p.datos.project, all, &message)) {
            std::fprintf(stderr, "norvak-calc: %s\n", message.c_str());
            return kFileError;
        }
    }
    return kOk;
}

} // namespace

namespace {

int run(int argc, char** argv)
{
    Options o;
    if (const std::string problem = parseArguments(argc, argv, o); !problem.empty()) {
        return usage(problem);
    }
    if (o.help) {
        std::fputs(kUsageText, stdout);
        std::fputs(kHelpText, stdout);
        return kOk;
    }

    Project p(o.dataDir.empty() ? programDir() : o.dataDir);
    if (o.language != 0) {
        p.datos.SetLanguage(o.language);
    }
    SetInterfaceLanguage(p.datos.language);

    if (!open(p, o.file)) {
        return kFileError;
    }
    if (o.optimising) {
        if (p.datos.project.studyKind == kStudyArea) {
            return usage("optimise works on road studies; this file holds area studies");
        }
        o.optimise.zone = o.zone;
        o.optimise.study = o.study;
        o.optimise.json = o.json;
        o.optimise.save = o.save;
        o.optimise.threads = o.threads;
        if (o.method) {
            for (TEstudio& s : p.studies) {
                s.method = *o.method;
            }
        }
        return runOptimise(p.datos, p.studies, o.file, o.optimise);
    }
    return o.tilt ? searchTilt(p, o) : calculateAll(p, o);
}

} // namespace

int main(int argc, char** argv)
{
    // What was printed must have reached its destination, or the run failed.
    return norvak::finishStandardOutput("norvak-calc", run(argc, argv));
}
