#pragma once
// Work over many cases on several threads: the batch paths (corvane-calc calc
// --csv and --project, the Python module's calculate_many) split a range of
// cases into one contiguous part per thread. Every case is calculated by the
// same CalculateCase as alone, so the results do not depend on the number of
// threads; the parts are contiguous so that each thread writes its own
// stretch of memory and the caller puts the parts back in order.

#include <algorithm>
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

// Calls work(part, begin, end) for the parts [begin, end) of [0, count), one
// part per thread and at most `threads` parts (fewer when count is smaller);
// part 0 runs on the calling thread. Returns when every part is done. An
// exception thrown by a part is rethrown here after all parts have ended (the
// first part's first).
template <class Work> void ParallelFor(std::size_t count, unsigned threads, Work &&work)
{
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, count));
    const auto bounds = [&](std::size_t part) { return count * part / parts; };
    std::vector<std::exception_ptr> errors(parts);
    std::vector<std::thread> pool;
    pool.reserve(parts - 1);
    const auto run = [&](std::size_t part) {
        try {
            work(part, bounds(part), bounds(part + 1));
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    for (std::size_t part = 1; part < parts; ++part)
        pool.emplace_back(run, part);
    run(0);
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
    ParallelFor(inputs.size(), threads, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            results[i] = CalculateCase(inputs[i]);
    });
}

}  // namespace corvane::engine
