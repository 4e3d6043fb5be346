#include "core/results/ResultsCsv.h"

#include "core/app/AtomicFile.h"
#include "core/model/Estudio.h"

#include <filesystem>
#include <fmt/format.h>

namespace fs = std::filesystem;

namespace norvak {

std::string ZoneNodesCsv(TZona& zone)
{
    std::string text = "x,y,Eh,Ev,L,counts\n";
    for (int r = 1; r <= zone.grid.ny; ++r) {
        for (int c = 1; c <= zone.grid.nx; ++c) {
            const TVector& n = zone.grid.nodes[r][c];
            text += fmt::format("{},{},{},{},{},{}\n", n.x, n.y, zone.grid.eh[r][c], zone.grid.ev[r][c],
                                zone.grid.lum[r][c], nodeInside(zone, r, c) ? 1 : 0);
        }
    }
    return text;
}

std::string ZoneCsvName(int study, int slot)
{
    return fmt::format("study{}-zone{}.csv", study, slot);
}

bool WriteStudyCsv(const std::string& dir, TEstudio& study, int studyNumber, std::vector<std::string>& written,
                   std::string& error)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (int slot = 0; slot < kMaxZones; ++slot) {
        TZona& z = study.zonas.zonas[static_cast<size_t>(slot)];
        if (!z.calculate || z.grid.empty()) {
            continue;
        }
        const std::string path = (fs::path(dir) / ZoneCsvName(studyNumber, slot)).string();
        if (!writeFileAtomically(path, ZoneNodesCsv(z), &error)) {
            return false;
        }
        written.push_back(path);
    }
    return true;
}

} // namespace norvak
