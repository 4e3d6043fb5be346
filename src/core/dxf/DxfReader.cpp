#include "core/dxf/DxfReader.h"

#include "core/app/Control.h"
#include "core/dxf/DxfBuilder.h"
#include "core/dxf/DxfEntities.h"
#include "core/dxf/DxfGroups.h"

#include <fstream>
#include <new>
#include <system_error>
#include <filesystem>

namespace norvak {

namespace {

constexpr int kTextCannotOpen = 1012; // "No se ha podido abrir el archivo "
constexpr int kTextCannotRead = 7119; // "No se ha podido leer el dibujo "

std::string failureText(const std::string& fileName, const dxf::DxfFailure& failure)
{
    // A file that opened but holds no drawing this reader takes is not said to be
    // unopenable.
    const int head = failure.reason == dxf::DxfReason::kNoFile ? kTextCannotOpen : kTextCannotRead;
    std::string message = TextOf(head) + fileName;
    if (failure.line > 0) {
        message += ":" + std::to_string(failure.line);
    }
    message += "\n" + TextOf(failure.reason);
    if (!failure.detail.empty()) {
        message += " " + failure.detail;
    }
    return message;
}

// The files this reader refuses by their first bytes.
void checkKind(std::string_view bytes)
{
    using namespace dxf;
    if (bytes.substr(0, 18) == "AutoCAD Binary DXF") {
        throw DxfFailure{DxfReason::kBinary, 0, {}};
    }
    // A DWG drawing starts with its release, "AC1015" and the like, then binary data.
    if (bytes.size() >= 6 && bytes.substr(0, 3) == "AC1" && bytes.substr(0, 6).find_first_not_of("AC0123456789") == std::string_view::npos) {
        throw DxfFailure{DxfReason::kDwg, 0, {}};
    }
    if (bytes.substr(0, 4096).find('\0') != std::string_view::npos) {
        throw DxfFailure{DxfReason::kNotDxf, 0, {}};
    }
}

} // namespace

DxfLoadResult ReadDxf(std::string_view bytes, const std::string& fileName, double scale,
                      const DxfReadLimits& limits)
{
    DxfLoadResult result;
    try {
        if (bytes.size() > limits.maxFileBytes) {
            throw dxf::DxfFailure{dxf::DxfReason::kFileTooBig, 0, {}};
        }
        checkKind(bytes);
        const dxf::DxfFile file = dxf::parseDxf(bytes, limits.maxEntities);
        dxf::BuildLimits build;
        build.maxPoints = limits.maxPoints;
        build.maxTexts = limits.maxTexts;
        build.maxTextBytes = limits.maxTextBytes;
        build.maxVisits = limits.maxVisits;
        build.maxNesting = limits.maxNesting;
        build.maxArray = limits.maxArray;
        result.drawing = std::make_shared<const DxfDrawing>(dxf::buildDrawing(file, scale, build));
        result.ok = true;
    } catch (const dxf::DxfFailure& failure) {
        result.message = failureText(fileName, failure);
    } catch (const std::bad_alloc&) {
        result.message = failureText(fileName, {dxf::DxfReason::kTooLarge, 0, {}});
    } catch (const std::length_error&) {
        result.message = failureText(fileName, {dxf::DxfReason::kTooLarge, 0, {}});
    }
    return result;
}

DxfLoadResult LoadDxf(const std::string& path, double scale, const DxfReadLimits& limits)
{
    std::error_code ec;
    const std::filesystem::path p(path);
    if (path.empty() || !std::filesystem::is_regular_file(p, ec)) {
        DxfLoadResult result;
        result.message = failureText(path, {dxf::DxfReason::kNoFile, 0, {}});
        return result;
    }
    const auto size = std::filesystem::file_size(p, ec);
    if (ec || size > limits.maxFileBytes) {
        DxfLoadResult result;
        result.message = failureText(path, {ec ? dxf::DxfReason::kNoFile : dxf::DxfReason::kFileTooBig, 0, {}});
        return result;
    }
    std::ifstream in(p, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        DxfLoadResult result;
        result.message = failureText(path, {dxf::DxfReason::kNoFile, 0, {}});
        return result;
    }
    return ReadDxf(bytes, path, scale, limits);
}

} // namespace norvak
