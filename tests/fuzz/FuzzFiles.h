// Helpers of the fuzz targets: readers that take a path get the input through one
// scratch file per process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace norvak::fuzz {

// A folder of this process under the temporary folder, made on first use.
inline const std::filesystem::path& scratchDir()
{
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("norvak-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes the input to `name` in the scratch folder and returns its path.
inline std::string writeInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = (scratchDir() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Stops the run, so that libFuzzer keeps the input, when a property that must hold
// does not.
inline void require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

} // namespace norvak::fuzz
