// The cost of the study windows' undo history: the memory 100 steps keep and the time
// one step takes, on each example study calculated (its grids full, as after a
// calculation in the program), each step moving one light point.
#include "core/app/Datos.h"
#include "core/calc/Calculate.h"
#include "core/model/StudyHistory.h"
#include "core/project/Inout.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace norvak;

namespace {

// The studies of an example file, calculated.
std::vector<TEstudio> example(const char* name)
{
    TDatos datos((std::filesystem::path(NORVAK_BIN_DIR) / "norvak").string());
    const StudyFileContext context = studyFileContextOf(datos);
    std::vector<TEstudio> studies;
    const std::string path = std::string(NORVAK_BIN_DIR) + "/DATA/" + name;
    readStudyFile(path, context, datos.project, [&](TEstudio&& s) { studies.push_back(std::move(s)); });
    CalcOptions options;
    options.dataDir = datos.ProgramDir();
    for (TEstudio& s : studies) {
        calculate(s, datos.project.studyKind, options);
    }
    return studies;
}

void nudge(TEstudio& s, int step)
{
    if (!s.puntos.points.empty()) {
        s.puntos.points[static_cast<size_t>(step) % s.puntos.points.size()].base.x += 0.5f;
    }
}

void BM_HistoryStep(benchmark::State& state, const char* file)
{
    std::vector<TEstudio> studies = example(file);
    if (studies.empty()) {
        state.SkipWithError("example not found");
        return;
    }
    // The largest study of the file.
    TEstudio* study = &studies[0];
    for (TEstudio& s : studies) {
        if (StudyMemoryBytes(s) > StudyMemoryBytes(*study)) {
            study = &s;
        }
    }
    StudyHistory history;
    history.reset(*study);
    int step = 0;
    for (auto _ : state) {
        nudge(*study, step++);
        history.commit(*study);
    }
    StudyHistory full;
    full.reset(*study);
    for (int i = 0; i < 100; ++i) {
        nudge(*study, i);
        full.commit(*study);
    }
    state.counters["study_KB"] = static_cast<double>(StudyMemoryBytes(*study)) / 1024;
    state.counters["100_steps_MB"] = static_cast<double>(full.memoryBytes()) / (1024 * 1024);
}
BENCHMARK_CAPTURE(BM_HistoryStep, vial, "Ejemplo vial.psb")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HistoryStep, alternativas, "Ejemplo alternativas.psb")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HistoryStep, aparcamiento, "Ejemplo aparcamiento.psb")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
