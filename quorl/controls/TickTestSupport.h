#pragma once

// Control timers that take at most one tick per interval, tested without a time limit: a
// loaded machine only makes waits longer, so the tests assert lower bounds and wait for ticks.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Quorl::Testing {

using TickClock = std::chrono::steady_clock;

// When the tick that was taken was tried, and when it returned.
struct TakenTick {
    TickClock::time_point tried;
    TickClock::time_point returned;
};

// Tries the tick until it is taken (returns true); fails the test after 10 s without one.
template <class Tick>
TakenTick WaitForTick(Tick tick) {
    const auto deadline = TickClock::now() + std::chrono::seconds(10);
    while (TickClock::now() < deadline) {
        const auto tried = TickClock::now();
        if (tick()) {
            return {tried, TickClock::now()};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "no tick was taken in 10 s";
    return {};
}

// Returns once more than the interval has passed since the moment given.
inline void WaitPast(TickClock::time_point since, int intervalMs) {
    std::this_thread::sleep_until(since + std::chrono::milliseconds(intervalMs + 1));
}

}  // namespace Quorl::Testing
