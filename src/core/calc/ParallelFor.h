// Spreads independent tasks over worker threads for one stage of the calculation.
// Which worker runs a task never changes its result, so callers that give every task
// its own output get the same numbers whatever the thread count.
#pragma once

#include <atomic>
#include <functional>

namespace norvak {

// The number of workers for a request: 0 means one per core; never below 1.
int workerCount(int requested);

// Runs task(i, worker) for every i in [0, count) on up to `threads` workers, worker 0
// being the calling thread, and returns when all have finished. Tasks are handed out
// one at a time in index order. Once *cancel is set no further task starts (tasks
// already running finish). `onCallerTask` (may be empty) runs on the calling thread
// after each task it ran, with that task's index and the number of tasks finished
// so far by all workers.
// Returns false when cancelled before every task ran.
bool parallelFor(int count, int threads, const std::function<void(int index, int worker)>& task,
                 const std::atomic<bool>* cancel = nullptr,
                 const std::function<void(int index, int finished)>& onCallerTask = {});

} // namespace norvak
