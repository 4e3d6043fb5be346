// Whole-file reading and atomic writing. A file is written to a temporary file in
// the same folder, flushed, and renamed over the target only when everything was
// written, so a failure never leaves a half-written or lost file behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvak {

// Reads the whole file; false with a reason in `error` when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Reads a file the program takes from outside. False, with the reason in the interface
// language (the caller names the file), when it does not exist, is not a regular file
// (a folder, a device, a pipe: never waited on), holds more than `maxBytes`, or cannot
// be read. Every reader caps its files so that no input can take the memory or the
// time of an unbounded read.
bool readInputFile(const std::string& path, std::uintmax_t maxBytes, std::string& bytes, std::string& reason);

// Replaces `path` atomically with `bytes`; false with a reason when any step failed,
// in which case the previous file (if any) is untouched. A symbolic link is followed:
// its target is replaced and the link stays. Temporaries that killed saves of the same
// file left behind (older than a minute) are removed. A file the user may not write
// (its permissions forbid it, even where the system would let an administrator) is
// never replaced: false with "path: reason" in the interface language.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// Whether the user may replace the existing file at `path` by the permissions of the
// file: for an administrator, whether any write permission is set at all.
bool userMayWrite(const std::string& path);

} // namespace norvak
