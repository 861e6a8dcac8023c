// Small helpers shared by the thread tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A one-shot gate: threads wait until it is opened.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> hold(mutex);
        opened = true;
        condition.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> hold(mutex);
        condition.wait(hold, [this] { return opened; });
    }
    bool isOpen()
    {
        std::lock_guard<std::mutex> hold(mutex);
        return opened;
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool opened = false;
};

// Milliseconds on the monotonic clock since the stopwatch was made.
class Stopwatch
{
public:
    double elapsedMs() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
