// Runs the parts of one piece of work on as many threads, part 0 on the calling thread, and
// returns when all parts are done.
#pragma once

#include <thread>
#include <vector>

namespace ft {

template <typename Work>
void RunParts(int parts, const Work& work) {
    std::vector<std::thread> threads;
    for (int part = 1; part < parts; ++part) threads.emplace_back([&work, part] { work(part); });
    work(0);
    for (std::thread& thread : threads) thread.join();
}

}  // namespace ft
