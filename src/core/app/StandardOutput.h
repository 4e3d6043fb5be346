// The end of a batch tool: what it printed must really have been written.
#pragma once

namespace norvak {

// Flushes standard output. When that or any earlier write to it failed (a full disk,
// a closed pipe), says so on standard error as "`tool`: standard output: reason" and
// returns 1 instead of a `status` of 0; otherwise returns `status`.
int finishStandardOutput(const char* tool, int status);

} // namespace norvak
