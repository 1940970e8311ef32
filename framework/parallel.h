// Runs the parts of one piece of work on as many threads, part 0 on the calling thread, and
// returns when all parts are done.
//
// An exception in a part (std::bad_alloc) is not allowed to end the program: it is kept, and the
// first one is thrown again on the calling thread once every started part is done. A thread
// that cannot be started (std::system_error, or std::bad_alloc for its state) is thrown the
// same way, after the parts already started are done; part 0 then does not run.
#pragma once

#include <exception>
#include <thread>
#include <vector>

namespace ft {

template <typename Work>
void RunParts(int parts, const Work& work) {
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts > 0 ? parts : 1));
    const auto guarded = [&work, &failures](int part) {
        try {
            work(part);
        } catch (...) {
            failures[static_cast<size_t>(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(failures.size());
        for (int part = 1; part < parts; ++part) threads.emplace_back(guarded, part);
        guarded(0);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace ft
