// Batch voltage-drop calculation of a circuit file: for every branch, the circuit
// name, the table of its sections and the final drop.
#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/app/StandardOutput.h"
#include "core/lines/LinFile.h"
#include "core/lines/Linaux.h"
#include "core/lines/Mainlineas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

using namespace norvak;

namespace {

constexpr const char* kUsage =
    "usage: norvak-lines FILE.lin [--lang es|en|ca|fr] [--mode check|sections]\n"
    "  --lang  language of the tables (default: the settings' interface language)\n";

// Text ids of the labels printed.
constexpr int kCabinetLabel = 2304;   // "Centro de mando"
constexpr int kCircuitLabel = 2305;   // "Circuito"
constexpr int kFinalDropLabel = 2322; // "CAIDA DE TENSIÓN FINAL"
constexpr int kBranchLabel = 2410;    // "Ramal"

int usageError()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Characters, not bytes, so that "mm²" lines up.
std::size_t displayWidth(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void printTable(const Mainlineas& calc)
{
    std::vector<std::size_t> widths(Mainlineas::kColumns, 0);
    for (int r = 0; r < calc.rowCount(); ++r) {
        for (int c = 0; c < Mainlineas::kColumns; ++c) {
            widths[c] = std::max(widths[c], displayWidth(calc.cell(r, c)));
        }
    }
    for (int r = 0; r < calc.rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < Mainlineas::kColumns; ++c) {
            const std::string& text = calc.cell(r, c);
            const std::string pad(widths[c] - displayWidth(text), ' ');
            // Labels to the left, numbers to the right.
            line += c == 0 ? text + pad : pad + text;
            line += c + 1 < Mainlineas::kColumns ? "  " : "";
        }
        line.erase(line.find_last_not_of(' ') + 1);
        fmt::print("{}\n", line);
    }
}

} // namespace

namespace {

// The settings' interface language, read as the desktop program reads it.
int settingsLanguage()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string dir = ec ? std::string(".") : exe.parent_path().string();
    const TDatos datos((std::filesystem::path(dir) / "norvak").string());
    return datos.language;
}

int run(int argc, char** argv)
{
    std::string file;
    std::string mode;
    int language = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--lang" || arg == "--mode") {
            if (i + 1 >= argc) {
                return usageError();
            }
            const std::string_view value = argv[++i];
            if (arg == "--mode") {
                if (value != "check" && value != "sections") {
                    return usageError();
                }
                mode = value;
                continue;
            }
            constexpr std::string_view codes[] = {"es", "en", "ca", "fr"};
            const auto found = std::find(std::begin(codes), std::end(codes), value);
            if (found == std::end(codes)) {
                return usageError();
            }
            language = static_cast<int>(found - std::begin(codes)) + kSpanish;
        } else if (arg.starts_with("-") || !file.empty()) {
            return usageError();
        } else {
            file = arg;
        }
    }
    if (file.empty()) {
        return usageError();
    }
    SetInterfaceLanguage(language != 0 ? language : settingsLanguage());

    Linaux circuit;
    std::string message;
    if (!LinFile::read(circuit, file, &message)) {
        fmt::print(stderr, "{}\n", message);
        return 1;
    }
    if (!mode.empty()) {
        circuit.Params.CalcSecAut = mode == "sections";
    }
    Mainlineas calc(circuit);
    calc.show();
    fmt::print("{}: {}\n", TextOf(kCabinetLabel), circuit.Cuadro.name);
    for (int b = 0; b < circuit.NRamales(); ++b) {
        calc.setBranch(b);
        fmt::print("\n{} {} - {}: {}\n", TextOf(kBranchLabel), b + 1, TextOf(kCircuitLabel),
                   circuit.ramal(b).Circuito);
        printTable(calc);
        fmt::print("{}: {}\n", TextOf(kFinalDropLabel), calc.finalDrop());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // What was printed must have reached its destination, or the run failed.
    return norvak::finishStandardOutput("norvak-lines", run(argc, argv));
}
