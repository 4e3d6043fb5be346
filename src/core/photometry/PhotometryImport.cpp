#include "core/photometry/PhotometryImport.h"

#include "core/app/AtomicFile.h"
#include "core/app/TextEncoding.h"
#include "core/photometry/Eulumdat.h"
#include "core/photometry/IesFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace norvak {

bool readPhotometryFile(const std::string& path, ImportedPhotometry& result, std::string& error)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".ldt") {
        return readEulumdat(path, result, error);
    }
    if (ext == ".ies") {
        return readIesFile(path, result, error);
    }
    error = fmt::format("{}: not a photometric file (.ldt or .ies expected)", path);
    return false;
}

bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string& error)
{
    // Photometric files with the finest published grids stay below a megabyte.
    constexpr std::uintmax_t kMaxPhotometryFileBytes = 16 << 20;
    std::string bytes;
    std::string reason;
    if (!readInputFile(path, kMaxPhotometryFileBytes, bytes, reason)) {
        error = fmt::format("{}: {}", path, reason);
        return false;
    }
    const std::string text = decodeFileText(bytes);
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

} // namespace norvak
