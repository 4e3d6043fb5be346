// The readers on large inputs: the settings-file codec with many sections and keys
// (every settings, regulation, circuit and definitions file goes through it), which
// must take time in proportion to the file, not to the square of its sections.
#include "core/app/IniFile.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace norvak;

namespace {

std::string manySections(int sections)
{
    std::string text;
    for (int i = 0; i < sections; ++i) {
        text += "[Ramal" + std::to_string(i) + "]\r\nNTramos=1\r\nT0=" + std::to_string(i) + "\r\n";
    }
    return text;
}

// Parses a file of N sections, reads a key of every section and writes one into each.
void IniSections(benchmark::State& state)
{
    const int sections = static_cast<int>(state.range(0));
    const std::string text = manySections(sections);
    for (auto _ : state) {
        IniFile ini;
        ini.parse(text);
        long long sum = 0;
        for (int i = 0; i < sections; ++i) {
            const std::string name = "RAMAL" + std::to_string(i);
            sum += ini.readInteger(name, "t0", 0);
            ini.writeInteger(name, "NTramos", 2);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(ini.text());
    }
    state.SetComplexityN(sections);
}
BENCHMARK(IniSections)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
