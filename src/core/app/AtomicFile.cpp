#include "core/app/AtomicFile.h"

#include "core/app/Control.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace norvak {

bool readWholeFile(const std::string& path, std::string& bytes, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = path + ": " + std::strerror(errno);
        }
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) {
            *error = path + ": read error";
        }
        return false;
    }
    bytes = ss.str();
    return true;
}

bool readInputFile(const std::string& path, std::uintmax_t maxBytes, std::string& bytes, std::string& reason)
{
    constexpr int kTextNotAFile = 5009;
    constexpr int kTextTooLarge = 5010;
    constexpr int kTextUnreadable = 5012;
    constexpr int kTextMissing = 5013;
    // Non-blocking, so that opening a pipe with no writer does not wait; regular files
    // read the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ENOENT ? TextOf(kTextMissing) : FormatText(kTextUnreadable, {std::strerror(errno)});
        return false;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = TextOf(kTextNotAFile);
        return false;
    }
    const auto tooLarge = [&](std::uintmax_t size) {
        reason = FormatText(kTextTooLarge, {std::to_string(size), std::to_string(maxBytes)});
        return false;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge(static_cast<std::uintmax_t>(st.st_size));
    }
    std::string out;
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // The file may grow while it is read: read to its end, but never past the cap.
    for (;;) {
        if (done == out.size()) {
            if (done > maxBytes) {
                ::close(fd);
                return tooLarge(done);
            }
            out.resize(std::max<size_t>(2 * done, 4096));
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = FormatText(kTextUnreadable, {std::strerror(errno)});
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) {
        return tooLarge(done);
    }
    out.resize(done);
    bytes = std::move(out);
    return true;
}

namespace {

namespace fs = std::filesystem;

// The file `path` names in the end: symbolic links are followed (a relative target
// from its link's folder), so that saving through a link replaces what it points to
// and keeps the link. False after 40 links (a loop).
bool followLinks(fs::path& path)
{
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) {
            return true;
        }
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            return true;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    errno = ELOOP;
    return false;
}

// Removes the temporaries a save of `name` in `dir` left behind when it was killed
// ("." name "." and six characters), once they are a minute old: a younger one may
// belong to a save still running.
void removeStaleTemporaries(const fs::path& dir, const std::string& name)
{
    const std::string prefix = "." + name + ".";
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() != prefix.size() + 6 || !file.starts_with(prefix) ||
            !std::all_of(file.begin() + static_cast<ptrdiff_t>(prefix.size()), file.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
            continue;
        }
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && !it->is_symlink(fileEc) &&
            now - fs::last_write_time(it->path(), fileEc) > std::chrono::minutes(1) && !fileEc) {
            fs::remove(it->path(), fileEc);
        }
    }
}

} // namespace

bool userMayWrite(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return true; // nothing there to protect
    }
    if (::geteuid() == 0) {
        return (st.st_mode & 0222) != 0;
    }
    return ::access(path.c_str(), W_OK) == 0;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error)
{
    constexpr int kTextReadOnly = 6600;
    auto fail = [&](const std::string& what) {
        if (error) {
            *error = path + ": " + what + ": " + std::strerror(errno);
        }
        return false;
    };
    fs::path target(path);
    if (!followLinks(target)) {
        return fail("cannot follow the link");
    }
    // The folder may be writable while the file is not: a rename would replace it
    // all the same, and with it its owner.
    if (!userMayWrite(target.string())) {
        if (error) {
            *error = path + ": " + TextOf(kTextReadOnly);
        }
        return false;
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    removeStaleTemporaries(dir, target.filename().string());
    std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        return fail("cannot create a temporary file");
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int saved = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            errno = saved;
            return fail("write failed");
        }
        done += static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced; a new file gets the usual 0644.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, 0644);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int saved = errno;
        ::unlink(tmpl.c_str());
        errno = saved;
        return fail("write failed");
    }
    if (std::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmpl.c_str());
        errno = saved;
        return fail("cannot replace the file");
    }
    return true;
}

} // namespace norvak
