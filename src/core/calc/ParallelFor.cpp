#include "core/calc/ParallelFor.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace norvak {

int workerCount(int requested)
{
    if (requested > 0) {
        return requested;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool parallelFor(int count, int threads, const std::function<void(int, int)>& task,
                 const std::atomic<bool>* cancel, const std::function<void(int, int)>& onCallerTask)
{
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    auto cancelled = [&] { return cancel != nullptr && cancel->load(std::memory_order_relaxed); };
    auto work = [&](int worker) {
        for (;;) {
            if (cancelled()) {
                return;
            }
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) {
                return;
            }
            task(i, worker);
            const int done = finished.fetch_add(1, std::memory_order_acq_rel) + 1;
            if (worker == 0 && onCallerTask) {
                onCallerTask(i, done);
            }
        }
    };

    const int workers = std::clamp(threads, 1, std::max(count, 1));
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(workers - 1));
    for (int w = 1; w < workers; ++w) {
        try {
            pool.emplace_back(work, w);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the others share the work
        }
    }
    work(0);
    for (std::thread& t : pool) {
        t.join();
    }
    return finished.load() == count;
}

} // namespace norvak
