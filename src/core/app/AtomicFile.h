// Whole-file reading and atomic writing. A file is written to a temporary file in
// the same folder, flushed, and renamed over the target only when everything was
// written, so a failure never leaves a half-written or lost file behind.
#pragma once

#include <string>

namespace norvak {

// Reads the whole file; false with a reason in `error` when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Replaces `path` atomically with `bytes`; false with a reason when any step failed,
// in which case the previous file (if any) is untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

} // namespace norvak
