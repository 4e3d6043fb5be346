#include "core/photometry/CatalogueJournal.h"

#include "core/app/AtomicFile.h"
#include "core/photometry/Catalogue.h"
#include "core/photometry/SqliteDb.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace norvak {

namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalName = ".norvak-import.journal";
constexpr const char* kJournalHeader = "NORVAK-IMPORT 1";

// The eight table files, the Spanish luminaire file (the main database) first.
std::vector<std::string> tableFiles()
{
    std::vector<std::string> out;
    for (int language = 1; language <= 4; ++language) {
        out.push_back(catalogueTableNames(language).lumi);
        out.push_back(catalogueTableNames(language).lamp);
    }
    return out;
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool parseJournal(const std::string& bytes, ImportJournal& journal)
{
    std::istringstream in(bytes);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader || !std::getline(in, line) ||
        line.rfind("MARK ", 0) != 0) {
        return false;
    }
    try {
        journal.mark = static_cast<std::uint32_t>(std::stoul(line.substr(5)));
    } catch (...) {
        return false;
    }
    while (std::getline(in, line)) {
        if (line != "FILE 0" && line != "FILE 1") {
            return false;
        }
        JournalFile f;
        f.hadOld = line == "FILE 1";
        if (!std::getline(in, f.target) || !std::getline(in, f.temporary) || !std::getline(in, f.backup) ||
            f.target.empty() || f.temporary.empty() || f.backup.empty()) {
            return false;
        }
        journal.files.push_back(std::move(f));
    }
    return true;
}

// A leftover of a killed import or save: ".name." followed by six letters or digits
// (a temporary of the atomic writer) or by "new-"/"old-" and eight hexadecimal digits
// (an import's new file or old file).
bool isLeftoverName(const std::string& file)
{
    if (file.size() < 3 || file.front() != '.') {
        return false;
    }
    const auto tailIs = [&](size_t length, auto&& accept) {
        return file.size() > length + 2 && file[file.size() - length - 1] == '.' &&
               std::all_of(file.end() - static_cast<std::ptrdiff_t>(length), file.end(), accept);
    };
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (tailIs(6, alnum)) {
        return true;
    }
    if (file.size() < 14) {
        return false;
    }
    const std::string kind = file.substr(file.size() - 12, 4);
    return (kind == "new-" || kind == "old-") && file[file.size() - 13] == '.' &&
           std::all_of(file.end() - 8, file.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

void removeLeftovers(const std::set<std::string>& directories)
{
    for (const auto& dir : directories) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (isLeftoverName(it->path().filename().string()) && !it->is_directory(fileEc)) {
                fs::remove(it->path(), fileEc);
            }
        }
    }
}

// Once every table file has been read (so SQLite rolled back every hot journal) and
// closed, with the import lock held so that no one else writes, a journal still beside
// a table file is one SQLite would not use (a commit killed before its journal was
// complete), and a super-journal of a multi-file commit ("LUMI.DB-mj...") is needed by
// no journal any more: both are leftovers.
void removeOrphanJournals(const std::string& matrices)
{
    for (const auto& name : tableFiles()) {
        ::unlink((fs::path(matrices) / (name + "-journal")).c_str());
    }
    std::error_code ec;
    for (fs::directory_iterator it(matrices, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code fileEc;
        if (file.find(".DB-mj") != std::string::npos && it->is_regular_file(fileEc)) {
            fs::remove(it->path(), fileEc);
        }
    }
}

bool fail(std::string& error, const std::string& path, const char* what)
{
    error = fmt::format("{}: {}: {}", path, what, std::strerror(errno));
    return false;
}

} // namespace

CatalogueImportLock::~CatalogueImportLock()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool CatalogueImportLock::acquire(const std::string& directory, bool wait, std::string& error)
{
    if (fd_ < 0) {
        fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            return fail(error, directory, "cannot be locked");
        }
    }
    while (::flock(fd_, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR) {
            return fail(error, directory, "another import is running");
        }
    }
    return true;
}

std::string importJournalPath(const std::string& matrices)
{
    return (fs::path(matrices) / kJournalName).string();
}

bool writeImportJournal(const std::string& matrices, const ImportJournal& journal, std::string& error)
{
    std::string bytes = fmt::format("{}\nMARK {}\n", kJournalHeader, journal.mark);
    for (const auto& f : journal.files) {
        for (const auto* path : {&f.target, &f.temporary, &f.backup}) {
            if (path->find_first_of("\r\n") != std::string::npos || path->empty()) {
                error = fmt::format("{}: a file name with a line break cannot be imported", *path);
                return false;
            }
        }
        bytes += fmt::format("FILE {}\n{}\n{}\n{}\n", f.hadOld ? 1 : 0, f.target, f.temporary, f.backup);
    }
    return writeFileAtomically(importJournalPath(matrices), bytes, &error);
}

bool readCatalogueMark(const std::string& matrices, std::uint32_t& mark, std::string& error)
{
    mark = 0;
    const std::vector<std::string> files = tableFiles();
    const std::string main = (fs::path(matrices) / files[0]).string();
    if (!exists(main)) {
        return true;
    }
    SqliteDb db;
    std::string reason;
    if (!db.open(main, false, reason)) {
        error = fmt::format("{}: {}", main, reason);
        return false;
    }
    std::vector<std::string> schemas{"main"};
    for (size_t i = 1; i < files.size(); ++i) {
        const std::string path = (fs::path(matrices) / files[i]).string();
        if (!exists(path)) {
            continue;
        }
        const std::string schema = fmt::format("t{}", i);
        SqliteStatement attach = db.prepare(fmt::format("ATTACH DATABASE ? AS {}", schema), reason);
        if (!attach.valid() || (attach.bindText(1, path), attach.step()) != SQLITE_DONE) {
            error = fmt::format("{}: {}", path, reason.empty() ? db.lastMessage() : reason);
            return false;
        }
        schemas.push_back(schema);
    }
    // Reading each file's schema makes SQLite roll back a commit that was cut short.
    for (const auto& schema : schemas) {
        SqliteStatement read = db.prepare(fmt::format("SELECT count(*) FROM {}.sqlite_master", schema), reason);
        if (!read.valid() || read.step() != SQLITE_ROW) {
            error = fmt::format("{}: {}", matrices, reason.empty() ? db.lastMessage() : reason);
            return false;
        }
    }
    SqliteStatement version = db.prepare("PRAGMA main.user_version", reason);
    if (!version.valid() || version.step() != SQLITE_ROW) {
        error = fmt::format("{}: {}", main, reason.empty() ? db.lastMessage() : reason);
        return false;
    }
    mark = static_cast<std::uint32_t>(std::stoll(version.columnText(0)));
    return true;
}

std::uint32_t newCatalogueMark(std::uint32_t current)
{
    std::random_device random;
    std::uint32_t mark = 0;
    // SQLite keeps the mark as a signed 32-bit number: stay within its positive half.
    while (mark == 0 || mark == current) {
        mark = random() & 0x7fffffffu;
    }
    return mark;
}

bool recoverCatalogueImportLocked(const std::string& matrices, const std::vector<std::string>& directories,
                                  std::string& error)
{
    std::set<std::string> folders(directories.begin(), directories.end());
    folders.insert(matrices);
    const std::string journalPath = importJournalPath(matrices);
    ImportJournal journal;
    const bool recorded = exists(journalPath);
    if (recorded) {
        std::string bytes;
        if (!readWholeFile(journalPath, bytes, &error)) {
            return false;
        }
        if (!parseJournal(bytes, journal)) {
            error = fmt::format("{}: the record of an interrupted import cannot be read", journalPath);
            return false;
        }
    }
    std::uint32_t mark = 0;
    if (!readCatalogueMark(matrices, mark, error)) {
        return false;
    }
    const bool committed = recorded && mark == journal.mark;
    for (const auto& f : journal.files) {
        folders.insert(fs::path(f.target).parent_path().string());
        if (committed) {
            // Every new file was placed before the commit; a temporary still there
            // can only be one whose rename did not reach the disk.
            if (exists(f.temporary) && std::rename(f.temporary.c_str(), f.target.c_str()) != 0) {
                return fail(error, f.target, "cannot be completed");
            }
            ::unlink(f.backup.c_str());
        } else {
            if (exists(f.backup)) {
                if (std::rename(f.backup.c_str(), f.target.c_str()) != 0) {
                    return fail(error, f.target, "cannot be restored");
                }
            } else if (!f.hadOld && !exists(f.temporary)) {
                // Placed by the import that did not commit: the file was not there before.
                ::unlink(f.target.c_str());
            }
            ::unlink(f.temporary.c_str());
        }
    }
    if (recorded && ::unlink(journalPath.c_str()) != 0 && errno != ENOENT) {
        return fail(error, journalPath, "cannot be removed");
    }
    removeLeftovers(folders);
    removeOrphanJournals(matrices);
    return true;
}

bool completeInterruptedImport(const std::string& matrices, std::string& error)
{
    if (!exists(importJournalPath(matrices))) {
        return true;
    }
    CatalogueImportLock lock;
    std::string busy;
    if (!lock.acquire(matrices, false, busy)) {
        return true; // an import is running and completes its own work
    }
    return recoverCatalogueImportLocked(matrices, {}, error);
}

} // namespace norvak
