#pragma once
// Work over many cases on several threads: the batch paths (corvane-calc calc
// --csv and --project, the Python module's calculate_many) cut a range of
// cases into numbered blocks that the threads take in turn. Every case is
// calculated by the same CalculateCase as alone, so the results do not depend
// on the number of threads; each block writes its own stretch of memory (or
// its own output) and the caller puts the blocks back in order.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <span>
#include <thread>
#include <vector>

#include "engine/calculatecase.h"

namespace corvane::engine {

// The threads a batch uses by default: every core the system reports, at
// least one.
inline unsigned DefaultThreadCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

// The number of blocks ParallelFor cuts [0, count) into.
constexpr std::size_t BlockCount(std::size_t count, std::size_t block)
{
    return (count + block - 1) / block;
}

// Cuts [0, count) into blocks of `block` items (the last may be shorter),
// numbered in order, and calls work(blockIndex, begin, end) once for each, on
// at most `threads` threads: the calling thread and threads - 1 more, each
// taking the next block nobody has taken yet. Small blocks keep every thread
// busy to the end even when one of them is held up (a loaded machine, cases
// that take longer). Returns when every block is done. An exception thrown by
// a block is rethrown here after all threads have ended (the first block's
// first).
template <class Work> void ParallelFor(std::size_t count, unsigned threads, std::size_t block, Work &&work)
{
    const std::size_t blocks = BlockCount(count, block);
    const std::size_t helpers =
        std::min<std::size_t>(std::max(1u, threads), std::max<std::size_t>(1, blocks)) - 1;
    std::vector<std::exception_ptr> errors(blocks);
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < blocks;) {
            try {
                work(b, b * block, std::min(count, (b + 1) * block));
            } catch (...) {
                errors[b] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread &t : pool)
        t.join();
    for (const std::exception_ptr &e : errors)
        if (e)
            std::rethrow_exception(e);
}

// CalculateCase on every input, results[i] for inputs[i]; the two spans have
// the same size.
inline void CalculateCases(std::span<const CaseInputs> inputs, std::span<CaseResults> results,
                           unsigned threads)
{
    ParallelFor(inputs.size(), threads, 64, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            results[i] = CalculateCase(inputs[i]);
    });
}

}  // namespace corvane::engine
