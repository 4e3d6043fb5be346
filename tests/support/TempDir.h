// A fresh empty folder under the system's temporary folder for one test, removed at
// the end, so that tests never share or leave behind the files they write.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace norvak::test {

class TempDir
{
public:
    explicit TempDir(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("norvak-" + tag + "-" + std::to_string(std::random_device()())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace norvak::test
