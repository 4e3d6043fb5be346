// The batch tool norvak-calc, run as a program on the example projects and on broken
// files: its exit statuses, its tables, its JSON against the model, its CSV files and
// the tilt search.
#include "core/app/AtomicFile.h"
#include "core/app/Control.h"
#include "core/calc/Calculate.h"
#include "core/project/ExampleProjects.h"
#include "core/project/StudyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <sys/wait.h>

using namespace norvak;
using namespace norvak::test;
namespace fs = std::filesystem;

namespace {

// Just enough JSON to check the tool's document: a parse error fails the test.
struct Json
{
    enum Kind
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object
    } kind = Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    const Json& operator[](const std::string& key) const
    {
        const auto it = members.find(key);
        if (it == members.end()) {
            ADD_FAILURE() << "no member " << key;
            static const Json none;
            return none;
        }
        return it->second;
    }
    const Json& operator[](size_t i) const { return items.at(i); }
};

class JsonParser
{
public:
    explicit JsonParser(const std::string& s) : s_(s) {}

    bool parse(Json& out)
    {
        if (!value(out)) {
            return false;
        }
        blanks();
        return i_ == s_.size();
    }

private:
    void blanks()
    {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) {
            ++i_;
        }
    }
    bool literal(const char* word)
    {
        const std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) {
            return false;
        }
        i_ += w.size();
        return true;
    }
    bool string(std::string& out)
    {
        if (s_[i_] != '"') {
            return false;
        }
        for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
            if (s_[i_] == '\\') {
                ++i_;
                const char e = s_[i_];
                out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            } else {
                out += s_[i_];
            }
        }
        return i_++ < s_.size();
    }
    bool value(Json& v)
    {
        blanks();
        if (i_ >= s_.size()) {
            return false;
        }
        const char c = s_[i_];
        if (c == '{') {
            v.kind = Json::Object;
            ++i_;
            blanks();
            if (s_[i_] == '}') {
                ++i_;
                return true;
            }
            for (;;) {
                blanks();
                std::string key;
                if (!string(key)) {
                    return false;
                }
                blanks();
                if (s_[i_++] != ':' || !value(v.members[key])) {
                    return false;
                }
                blanks();
                if (s_[i_] == '}') {
                    ++i_;
                    return true;
                }
                if (s_[i_++] != ',') {
                    return false;
                }
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++i_;
            blanks();
            if (s_[i_] == ']') {
                ++i_;
                return true;
            }
            for (;;) {
                if (!value(v.items.emplace_back())) {
                    return false;
                }
                blanks();
                if (s_[i_] == ']') {
                    ++i_;
                    return true;
                }
                if (s_[i_++] != ',') {
                    return false;
                }
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            return string(v.text);
        }
        if (literal("null")) {
            v.kind = Json::Null;
            return true;
        }
        if (literal("true") || literal("false")) {
            v.kind = Json::Bool;
            v.number = s_[i_ - 1] == 'e' && s_[i_ - 2] == 'u' ? 1 : 0;
            return true;
        }
        size_t used = 0;
        try {
            v.number = std::stod(s_.substr(i_), &used);
        } catch (const std::exception&) {
            return false;
        }
        v.kind = Json::Number;
        i_ += used;
        return true;
    }

    const std::string& s_;
    size_t i_ = 0;
};

std::string shellQuoted(const std::string& s)
{
    return "'" + s + "'";
}

struct ToolRun
{
    int status = -1;
    std::string out;
    std::string err;
};

class CalcTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInterfaceLanguage(kSpanish);
        ASSERT_TRUE(fs::exists(tool)) << "build norvak-calc first";
    }

    // Runs the tool in Spanish with the product data.
    ToolRun run(const std::string& args)
    {
        const std::string out = dir.file("stdout");
        const std::string err = dir.file("stderr");
        const std::string command = shellQuoted(tool) + " --lang es --data " + shellQuoted(binDir()) + " " +
                                    args + " >" + out + " 2>" + err;
        ToolRun r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        readWholeFile(out, r.out);
        readWholeFile(err, r.err);
        return r;
    }

    std::string example(const std::string& name) const { return shellQuoted(exampleBinPath(name)); }

    // A copy of the road example with one line changed.
    std::string editedRoad(const std::string& from, const std::string& to)
    {
        std::string bytes;
        EXPECT_TRUE(readWholeFile(exampleBinPath("Ejemplo vial.psb"), bytes));
        std::vector<std::string> lines = textLines(bytes);
        std::replace(lines.begin(), lines.end(), from, to);
        const std::string path = dir.file("edited.psb");
        writeBytes(path, joinLines(lines));
        return shellQuoted(path);
    }

    TempDir dir{"calctool"};
    std::string tool = binDir() + "norvak-calc";
};

} // namespace

TEST_F(CalcTool, ExitStatuses)
{
    writeBytes(dir.file("garbage.psb"), "hello\r\n");
    std::string road;
    ASSERT_TRUE(readWholeFile(exampleBinPath("Ejemplo vial.psb"), road));
    writeBytes(dir.file("short.psb"), road.substr(0, road.size() / 2));

    const struct
    {
        std::string args;
        int status;
        std::string err; // a part of what standard error says
    } cases[] = {
        {"", 2, "usage: norvak-calc"},
        {"--lang xx " + example("Ejemplo vial.psb"), 2, "usage: norvak-calc"},
        {"--threads many " + example("Ejemplo vial.psb"), 2, "usage: norvak-calc"},
        {"tilt " + example("Ejemplo vial.psb"), 2, "usage: norvak-calc"},
        {"tilt " + example("Ejemplo aparcamiento.psb") + " --zone 0 --objective eh-avg", 2,
         "usage: norvak-calc"},
        {"--help", 0, ""},
        {shellQuoted(dir.file("none.psb")), 1, TextOf(1012) + ": " + dir.file("none.psb")},
        {shellQuoted(dir.file("garbage.psb")), 1, TextOf(1019)},
        {shellQuoted(dir.file("short.psb")), 1, TextOf(1012) + dir.file("short.psb") + "\nLínea "},
        {editedRoad("VL-ST-60", "XX-NOPE"), 3, "\"XX-NOPE\""},
        {"tilt " + example("Ejemplo vial.psb") + " --zone 0 --objective eh-avg", 3, TextOf(1017)},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_NE(run("--help").out.find("Exit status"), std::string::npos);
}

TEST_F(CalcTool, PrintsTheResultsOfEveryExample)
{
    for (const ExampleProject& e : buildExampleProjects()) {
        const ToolRun r = run(example(e.fileName));
        ASSERT_EQ(r.status, 0) << e.fileName << "\n" << r.err;
        for (const TEstudio& s : e.studies) {
            EXPECT_NE(r.out.find(s.name), std::string::npos) << e.fileName;
            for (const TZona& z : s.zonas.zonas) {
                if (z.calculate && z.hasOutline()) {
                    EXPECT_NE(r.out.find(z.name), std::string::npos) << e.fileName << ": " << z.name;
                }
            }
        }
        EXPECT_NE(r.out.find(TextOf(551)), std::string::npos);
        EXPECT_NE(r.out.find(TextOf(570)), std::string::npos);
    }
}

TEST_F(CalcTool, OutputThatCannotBeWrittenFailsTheRun)
{
    // A full disk behind standard output, for the JSON document and for the tables.
    for (const std::string args : {" --json -", ""}) {
        SCOPED_TRACE(args);
        const std::string err = dir.file("stderr");
        const std::string command = shellQuoted(tool) + " --lang es --data " + shellQuoted(binDir()) + " " +
                                    example("Ejemplo vial.psb") + args + " >/dev/full 2>" + err;
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        std::string message;
        readWholeFile(err, message);
        EXPECT_NE(message.find("norvak-calc: standard output: No space left on device"), std::string::npos)
            << message;
    }
}

TEST_F(CalcTool, JsonMatchesTheModel)
{
    const std::string file = exampleBinPath("Ejemplo alternativas.psb");
    const ToolRun r = run(shellQuoted(file) + " --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc;
    ASSERT_TRUE(JsonParser(r.out).parse(doc)) << r.out;

    ReadBack model = readBack(file);
    CalcOptions options;
    options.dataDir = binDir();
    EXPECT_EQ(doc["file"].text, file);
    ASSERT_EQ(doc["studies"].items.size(), model.studies.size());
    for (size_t i = 0; i < model.studies.size(); ++i) {
        TEstudio& s = model.studies[i];
        ASSERT_TRUE(calculate(s, model.project.studyKind, options).ok);
        const Json& js = doc["studies"][i];
        EXPECT_EQ(js["name"].text, s.name);
        EXPECT_EQ(js["kind"].number, kStudyRoad);
        EXPECT_EQ(js["points"].number, static_cast<double>(s.puntos.points.size()));
        EXPECT_EQ(static_cast<float>(js["illuminance"]["avg"].number), s.zonas.eh.avg);
        EXPECT_EQ(static_cast<float>(js["illuminance"]["u0"].number), s.zonas.eh.minOverAvg);
        EXPECT_EQ(static_cast<float>(js["energy"]["index"].number), s.zonas.eficiencia.index);
        EXPECT_EQ(js["energy"]["rating"].text, s.zonas.eficiencia.rating);

        size_t k = 0;
        for (int slot = 0; slot < kMaxZones; ++slot) {
            const TZona& z = s.zonas.zonas[static_cast<size_t>(slot)];
            if (!z.hasOutline()) {
                continue;
            }
            const Json& jz = js["zones"][k++];
            EXPECT_EQ(jz["slot"].number, slot);
            EXPECT_EQ(jz["name"].text, z.name);
            EXPECT_EQ(jz["nx"].number, z.grid.nx);
            EXPECT_EQ(static_cast<float>(jz["L"]["ue"].number), z.lum.minOverMax);
            EXPECT_EQ(jz["class"].text, z.requirements.lightingClass);
            // A figure not computed is null.
            EXPECT_EQ(jz["TI"].kind == Json::Null, z.ti == -1) << z.name;
            if (z.ti != -1) {
                EXPECT_EQ(static_cast<float>(jz["TI"].number), z.ti);
            }
            ASSERT_EQ(jz["lanes"].items.size(), static_cast<size_t>(z.laneCount));
            for (int lane = 0; lane < z.laneCount; ++lane) {
                EXPECT_EQ(static_cast<float>(jz["lanes"][static_cast<size_t>(lane)]["Ul"].number),
                          z.lanes[static_cast<size_t>(lane)].longitudinalUniformity);
            }
        }
        EXPECT_EQ(k, js["zones"].items.size());
    }
}

TEST_F(CalcTool, JsonJudgesEachZoneAgainstItsClass)
{
    // The road example's carriageways (ME3b) miss only the surround ratio, 0.29 < 0.50;
    // its sidewalks meet S3; the car park's zones (CE3) miss the uniformity 0.40.
    const struct
    {
        std::string file;
        int slot;
        std::vector<std::tuple<std::string, std::string, double, bool>> expected;
    } cases[] = {
        {"Ejemplo vial.psb",
         1,
         {{"Lm", "min", 1.0, true},
          {"U0", "min", 0.4, true},
          {"Ul", "min", 0.6, true},
          {"TI", "max", 15, true},
          {"SR", "min", 0.5, false}}},
        {"Ejemplo vial.psb", 4, {{"Em", "min", 7.5, true}, {"Emin", "min", 1.5, true}}},
        {"Ejemplo aparcamiento.psb",
         0,
         {{"Em", "min", 15, true}, {"U0", "min", 0.4, false}}},
        {"Ejemplo aparcamiento.psb", 2, {}}, // not calculated, no class
    };
    for (const auto& c : cases) {
        const ToolRun r = run(example(c.file) + " --json -");
        ASSERT_EQ(r.status, 0) << r.err;
        Json doc;
        ASSERT_TRUE(JsonParser(r.out).parse(doc)) << r.out;
        const Json* zone = nullptr;
        for (const Json& z : doc["studies"][0]["zones"].items) {
            if (z["slot"].number == c.slot) {
                zone = &z;
            }
        }
        ASSERT_NE(zone, nullptr) << c.file << " " << c.slot;
        const Json& list = (*zone)["compliance"];
        ASSERT_EQ(list.items.size(), c.expected.size()) << c.file << " " << c.slot;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const auto& [figure, bound, required, met] = c.expected[i];
            const Json& q = list[i];
            EXPECT_EQ(q["class"].text, (*zone)["class"].text);
            EXPECT_EQ(q["figure"].text, figure) << c.file << " " << i;
            EXPECT_EQ(q["bound"].text, bound);
            EXPECT_DOUBLE_EQ(q["required"].number, required);
            ASSERT_EQ(q["met"].kind, Json::Bool);
            EXPECT_EQ(q["met"].number != 0, met) << c.file << " " << figure;
            // The value is the zone's own figure.
            const Json& z = *zone;
            const bool road = z["class"].text.starts_with("ME");
            const double value = figure == "Lm"     ? z["L"]["avg"].number
                                 : figure == "U0"   ? (road ? z["L"]["u0"] : z["Eh"]["u0"]).number
                                 : figure == "Ul"   ? std::min(z["lanes"][0]["Ul"].number, z["lanes"][1]["Ul"].number)
                                 : figure == "TI"   ? z["TI"].number
                                 : figure == "SR"   ? z["SR"].number
                                 : figure == "Em"   ? z["Eh"]["avg"].number
                                                    : z["Eh"]["min"].number;
            EXPECT_EQ(q["value"].number, value) << c.file << " " << figure;
        }
    }
}

TEST_F(CalcTool, CsvHoldsTheNodesOfEveryCalculatedZone)
{
    const ToolRun r = run(example("Ejemplo aparcamiento.psb") + " --csv " + shellQuoted(dir.file("csv")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    for (const char* name : {"study1-zone0.csv", "study1-zone1.csv"}) {
        std::string text;
        ASSERT_TRUE(readWholeFile(dir.file("csv/") + name, text)) << name;
        const std::vector<std::string> lines = textLines(text);
        EXPECT_EQ(lines[0], "x,y,Eh,Ev,L,counts");
        EXPECT_EQ(lines.size(), 1u + 20 * 8) << name;
    }
    // The island is not calculated: no file, and the nodes it covers do not count.
    EXPECT_FALSE(fs::exists(dir.file("csv/study1-zone2.csv")));
    std::string south;
    ASSERT_TRUE(readWholeFile(dir.file("csv/study1-zone1.csv"), south));
    EXPECT_NE(south.find(",0\n"), std::string::npos);
}

TEST_F(CalcTool, TiltSearchPrintsEveryTiltAndSavesTheChosenOne)
{
    const std::string saved = dir.file("tilted.psb");
    const ToolRun r = run("tilt " + example("Ejemplo alternativas.psb") +
                          " --study 2 --zone 3 --objective l-u0 --max-tilt 2 --save " + shellQuoted(saved));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* tilt : {"0°", "1°", "2°"}) {
        EXPECT_NE(r.out.find("  " + std::string(tilt) + " "), std::string::npos) << r.out;
    }

    const ReadBack back = readBack(saved);
    ASSERT_TRUE(back.result.ok) << back.result.message;
    ASSERT_EQ(back.studies.size(), 2u);
    const float chosen = back.studies[1].puntos.points.front().tilt();
    EXPECT_NE(r.out.find(fmt::format(": {}°\n", chosen)), std::string::npos) << r.out;
    EXPECT_EQ(back.studies[0].puntos.points.front().tilt(), 0); // the other study as it was
}

// Under the EN 13201-3 method the JSON judges each zone by its EN 13201-2:2015 class
// (M2 on the carriageway: Lav 1.50, Uo 0.40, Ul 0.70, fTI 10 %, REI 0.35; P2 on the
// sidewalk: Eav 10, Emin 2), on the method's own figures; the classic class stays in
// "class".
TEST_F(CalcTool, JsonJudgesTheEnClassUnderTheEnMethod)
{
    std::string bytes;
    ASSERT_TRUE(readWholeFile(exampleBinPath("Ejemplo vial.psb"), bytes));
    const std::string tagged = dir.file("enclass.psb");
    writeBytes(tagged, bytes + "<MET>en13201\r\n<ENC>1 M2\r\n<ENC>4 P2\r\n");
    const ToolRun r = run(shellQuoted(tagged) + " --json -");
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc;
    ASSERT_TRUE(JsonParser(r.out).parse(doc)) << r.out;
    const auto zoneOf = [&](int slot) -> const Json& {
        for (const Json& z : doc["studies"][0]["zones"].items) {
            if (z["slot"].number == slot) {
                return z;
            }
        }
        ADD_FAILURE() << "no zone " << slot;
        return doc;
    };
    const Json& road = zoneOf(1);
    EXPECT_EQ(road["class"].text, "ME3b");
    EXPECT_EQ(road["en_class"].text, "M2");
    const Json& f = road["en13201_3"];
    const struct
    {
        const char* figure;
        const char* bound;
        double required;
        double value;
    } expected[] = {{"Lm", "min", 1.5, f["Lav"].number}, {"U0", "min", 0.4, f["U0"].number},
                    {"Ul", "min", 0.7, f["Ul"].number},  {"TI", "max", 10, f["TI"].number},
                    {"EIR", "min", 0.35, f["EIR"].number}};
    const Json& list = road["compliance"];
    ASSERT_EQ(list.items.size(), std::size(expected));
    for (size_t i = 0; i < list.items.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(list[i]["class"].text, "M2");
        EXPECT_EQ(list[i]["figure"].text, e.figure);
        EXPECT_EQ(list[i]["bound"].text, e.bound);
        EXPECT_DOUBLE_EQ(list[i]["required"].number, e.required) << e.figure;
        EXPECT_EQ(list[i]["value"].number, e.value) << e.figure;
        const bool met = e.bound == std::string("min") ? std::round(e.value * 100) >= std::round(e.required * 100)
                                                       : std::round(e.value * 10) <= std::round(e.required * 10);
        EXPECT_EQ(list[i]["met"].number != 0, met) << e.figure;
    }
    const Json& walk = zoneOf(4)["compliance"];
    ASSERT_EQ(walk.items.size(), 2u);
    EXPECT_EQ(walk[0]["class"].text, "P2");
    EXPECT_DOUBLE_EQ(walk[0]["required"].number, 10);
    EXPECT_DOUBLE_EQ(walk[1]["required"].number, 2);
    EXPECT_EQ(walk[0]["value"].number, zoneOf(4)["en13201_3"]["Eh"]["avg"].number);
}

// Rebuilding the road for a tilt or an arrangement keeps each zone's vertical
// observer; a saved file the user may not write is not replaced.
TEST_F(CalcTool, SavesKeepVerticalObserversAndRefuseReadOnlyFiles)
{
    ReadBack source = readBack(exampleBinPath("Ejemplo alternativas.psb"));
    ASSERT_TRUE(source.result.ok) << source.result.message;
    ASSERT_EQ(source.studies.size(), 2u);
    for (TEstudio& study : source.studies) {
        TZona& z = study.zonas.zonas[3];
        z.verticalObserver = TVector(12.5f, -3.25f, 1.5f);
        z.verticalAlongY = true;
    }
    const std::string observed = dir.file("observed.psb");
    std::string message;
    ASSERT_TRUE(writeStudyFile(observed, source.project, {&source.studies[0], &source.studies[1]}, &message))
        << message;

    const std::string tilted = dir.file("tilted.psb");
    const std::string optimised = dir.file("optimised.psb");
    const std::string tilt = "tilt " + shellQuoted(observed) + " --study 2 --zone 3 --objective l-u0 --max-tilt 1";
    const std::string optimise = "optimise " + shellQuoted(observed) +
                                 " --zone 3 --luminaires VL-ST-40,VL-ST-60 --height '11;12' --spacing '20;29;30' --arm 0 --tilt 0";
    for (const auto& [args, saved] : {std::pair{tilt, tilted}, std::pair{optimise, optimised}}) {
        SCOPED_TRACE(args);
        const ToolRun r = run(args + " --save " + shellQuoted(saved));
        ASSERT_EQ(r.status, 0) << r.err;
        const ReadBack back = readBack(saved);
        ASSERT_TRUE(back.result.ok) << back.result.message;
        ASSERT_EQ(back.studies.size(), 2u);
        for (const TEstudio& study : back.studies) {
            const TZona& z = study.zonas.zonas[3];
            EXPECT_EQ(z.verticalObserver.x, 12.5f);
            EXPECT_EQ(z.verticalObserver.y, -3.25f);
            EXPECT_EQ(z.verticalObserver.z, 1.5f);
            EXPECT_FALSE(z.verticalAlongX);
            EXPECT_TRUE(z.verticalAlongY);
        }
    }

    // Read-only (even for an administrator, who could replace it): refused with the
    // message of a failed save, and the file stays as it was.
    std::string before;
    ASSERT_TRUE(readWholeFile(tilted, before));
    fs::permissions(tilted, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ToolRun refused = run(tilt + " --save " + shellQuoted(tilted));
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find(TextOf(103)), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(tilted + ": " + TextOf(6600)), std::string::npos) << refused.err;
    std::string after;
    ASSERT_TRUE(readWholeFile(tilted, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(fs::status(tilted).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The method chosen on the command line and the one a study file names give the same
// figures; the JSON says which method produced them.
TEST_F(CalcTool, MethodOptionAndStudyMethodAgree)
{
    std::string bytes;
    ASSERT_TRUE(readWholeFile(exampleBinPath("Ejemplo vial.psb"), bytes));
    const std::string tagged = dir.file("tagged.psb");
    writeBytes(tagged, bytes + "<MET>en13201\r\n<PRF>2000@100;2000@50;clo\r\n");

    const ToolRun byOption = run(example("Ejemplo vial.psb") + " --method en13201 --json -");
    const ToolRun byFile = run(shellQuoted(tagged) + " --json -");
    const ToolRun classic = run(shellQuoted(tagged) + " --method classic --json -");
    ASSERT_EQ(byOption.status, 0) << byOption.err;
    ASSERT_EQ(byFile.status, 0) << byFile.err;
    ASSERT_EQ(classic.status, 0) << classic.err;
    Json a;
    Json b;
    Json c;
    ASSERT_TRUE(JsonParser(byOption.out).parse(a));
    ASSERT_TRUE(JsonParser(byFile.out).parse(b));
    ASSERT_TRUE(JsonParser(classic.out).parse(c));

    ReadBack model = readBack(tagged);
    ASSERT_TRUE(model.result.ok) << model.result.message;
    TEstudio& s = model.studies.at(0);
    EXPECT_EQ(s.method, CalcMethod::En13201);
    CalcOptions options;
    options.dataDir = binDir();
    ASSERT_TRUE(calculate(s, model.project.studyKind, options).ok);

    const Json& sa = a["studies"][0];
    const Json& sb = b["studies"][0];
    EXPECT_EQ(sa["method"].text, "en13201");
    EXPECT_EQ(sb["method"].text, "en13201");
    EXPECT_EQ(c["studies"][0]["method"].text, "classic");
    for (size_t k = 0; k < sa["zones"].items.size(); ++k) {
        const Json& za = sa["zones"][k]["en13201_3"];
        const Json& zb = sb["zones"][k]["en13201_3"];
        const int slot = static_cast<int>(sa["zones"][k]["slot"].number);
        const En13201ZoneFigures& f = s.en13201.zones[static_cast<size_t>(slot)];
        SCOPED_TRACE(slot);
        ASSERT_EQ(za.kind, Json::Object);
        EXPECT_EQ(c["studies"][0]["zones"][k]["en13201_3"].kind, Json::Null);
        EXPECT_EQ(za["Eh"]["avg"].number, zb["Eh"]["avg"].number);
        EXPECT_EQ(static_cast<float>(za["Eh"]["avg"].number), f.eh.avg);
        EXPECT_EQ(za["field"]["along"].number, f.pointsAlong);
        if (f.lav != -1) {
            EXPECT_EQ(za["Lav"].number, zb["Lav"].number);
            EXPECT_EQ(za["TI"].number, zb["TI"].number);
            EXPECT_EQ(static_cast<float>(za["Lav"].number), f.lav);
            EXPECT_EQ(static_cast<float>(zb["EIR"].number), f.eir);
            EXPECT_EQ(za["lanes"].items.size(), static_cast<size_t>(f.laneCount));
        } else {
            EXPECT_EQ(za["Lav"].kind, Json::Null);
        }
    }
    // The indicators: the file's profile, the method's average illuminances.
    const Json& ib = sb["en13201_5"];
    EXPECT_EQ(ib["method"].text, "en13201");
    EXPECT_EQ(ib["profile"]["text"].text, "2000@100;2000@50;clo");
    EXPECT_EQ(ib["profile"]["full_power_hours"].number, 3000);
    EXPECT_EQ(ib["profile"]["clo"].number, 1);
    EXPECT_EQ(static_cast<float>(ib["pdi"].number), s.indicators.pdi);
    EXPECT_EQ(static_cast<float>(ib["aeci"].number), s.indicators.aeci);
    EXPECT_EQ(sa["en13201_5"]["profile"]["text"].text, "4000@100");
    EXPECT_EQ(c["studies"][0]["en13201_5"]["method"].text, "classic");
    // The conventions the figures were calculated with: glare and luminaires under the
    // EN method only; the road example's lit areas are its classed zones.
    EXPECT_EQ(sb["conventions"]["glare_observer"].text, "each lane, moved through the field");
    EXPECT_EQ(sb["conventions"]["luminaires"].text, "within 5 H of the field");
    EXPECT_EQ(sb["conventions"]["energy_areas"].text, "zones with a lighting class");
    EXPECT_EQ(c["studies"][0]["conventions"].members.count("glare_observer"), 0u);
    EXPECT_EQ(c["studies"][0]["conventions"]["energy_areas"].text, "zones with a lighting class");

    const ToolRun wrong = run(example("Ejemplo vial.psb") + " --method fast");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--method takes en13201 or classic"), std::string::npos);
    // The tables name the method.
    EXPECT_NE(run(shellQuoted(tagged)).out.find(TextOf(6100) + " " + TextOf(6102)), std::string::npos);
}

TEST_F(CalcTool, OptimiserRanksSavesAndRefusesBadRanges)
{
    const std::string saved = dir.file("optimised.psb");
    const std::string args = "optimise " + example("Ejemplo alternativas.psb") +
                             " --zone 3 --luminaires VL-ST-40,VL-ST-60 --height '11;12' --spacing '20;29;30'"
                             " --arm 0 --tilt 0 --top 3";
    const ToolRun r = run(args + " --json - --save " + shellQuoted(saved));
    ASSERT_EQ(r.status, 0) << r.err;
    Json doc;
    ASSERT_TRUE(JsonParser(r.out).parse(doc)) << r.out;
    EXPECT_EQ(doc["total"].number, 12);
    EXPECT_EQ(doc["evaluated"].number + doc["pruned"].number, 12);
    const Json& ranked = doc["ranked"];
    ASSERT_FALSE(ranked.items.empty());
    ASSERT_LE(ranked.items.size(), 3u);
    double previous = 0;
    for (const Json& c : ranked.items) {
        EXPECT_EQ(c["meets"].number, 1);
        EXPECT_GE(c["power_per_km"].number, previous); // cheapest first
        previous = c["power_per_km"].number;
        for (const Json& check : c["checks"].items) {
            EXPECT_EQ(check["met"].number, 1);
        }
    }

    // The saved project holds the best arrangement in the street's first study.
    const ReadBack back = readBack(saved);
    ASSERT_TRUE(back.result.ok) << back.result.message;
    const Json& best = ranked[0];
    const TEstudio& s = back.studies.at(0);
    EXPECT_FLOAT_EQ(s.zonas.zonas[3].spacing, static_cast<float>(best["spacing"].number));
    EXPECT_EQ(s.puntos.points.at(0).code, best["luminaire"].text);
    EXPECT_FLOAT_EQ(s.puntos.points.at(0).base.z, static_cast<float>(best["height"].number));

    // The tables list the same arrangements.
    const ToolRun tables = run(args);
    ASSERT_EQ(tables.status, 0) << tables.err;
    EXPECT_NE(tables.out.find(best["luminaire"].text), std::string::npos);
    EXPECT_NE(tables.out.find(TextOf(6212) + ": 12"), std::string::npos) << tables.out;

    std::string spacing = TextOf(426);
    spacing.pop_back(); // its colon
    const struct
    {
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        {"optimise " + example("Ejemplo alternativas.psb") +
             " --zone 3 --luminaires VL-ST-60 --spacing 25:45:0",
         2, spacing + ": " + TextOf(6202)},
        {"optimise " + example("Ejemplo alternativas.psb") + " --zone 3", 2, "needs --zone and --luminaires"},
        {example("Ejemplo alternativas.psb") + " --luminaires VL-ST-60", 2, "belongs to the optimiser"},
        {"optimise " + example("Ejemplo alternativas.psb") + " --zone 0 --luminaires VL-ST-60", 3,
         TextOf(1017)},
        {"optimise " + example("Ejemplo aparcamiento.psb") + " --zone 0 --luminaires VL-ST-60", 2,
         "road studies"},
    };
    for (const auto& c : cases) {
        const ToolRun bad = run(c.args);
        EXPECT_EQ(bad.status, c.status) << c.args << "\n" << bad.err;
        EXPECT_NE(bad.err.find(c.err), std::string::npos) << c.args << "\n" << bad.err;
    }
}
