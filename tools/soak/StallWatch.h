#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

/** Notices when the machine stops running this process: a thread that sleeps a quarter of a millisecond at a
    time and records every wake-up that comes more than half a millisecond late. A virtual machine whose
    host takes its CPU away stalls every thread on it (tens of milliseconds, several times a second
    on a busy host), so a block whose rendering overlaps such a stall was slowed by the machine, not
    by its own work. The soak keeps itself and this thread on one CPU, so that a stall of the CPU
    rendering the blocks is a stall of this thread too. Runs its own thread from construction to
    stop(); overlaps() is asked after. */
class StallWatch
{
public:
    using Clock = std::chrono::steady_clock;

    StallWatch() : thread ([this] { run(); }) {}
    ~StallWatch() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    /** Whether a stall overlapped [from, to], or ended shortly before it: a CPU handed back after a
        stall comes back with cold caches, and the first blocks after it run slow too. Ask after
        stop(), so that no late stall is missed. */
    bool overlaps (Clock::time_point from, Clock::time_point to) const
    {
        constexpr auto coldAfterStall = std::chrono::milliseconds (10);
        std::lock_guard<std::mutex> lock (mutex);
        for (const auto& s : stalls)
            if (s.first < to && from < s.second + coldAfterStall)
                return true;
        return false;
    }

    size_t getNumStalls() const
    {
        std::lock_guard<std::mutex> lock (mutex);
        return stalls.size();
    }

private:
    void run()
    {
        constexpr auto nap = std::chrono::microseconds (250);
        constexpr auto late = std::chrono::microseconds (750);
        auto last = Clock::now();

        while (running)
        {
            std::this_thread::sleep_for (nap);
            const auto now = Clock::now();

            if (now - last > late)
            {
                std::lock_guard<std::mutex> lock (mutex);
                stalls.emplace_back (last, now);
            }

            last = now;
        }
    }

    std::atomic<bool> running { true };
    mutable std::mutex mutex;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> stalls;
    std::thread thread;
};
