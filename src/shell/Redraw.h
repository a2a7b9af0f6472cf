#pragma once
// Frames asked for from outside the window's events: work that finishes on
// another thread calls Request(), and the frame loop, asleep between looks
// at the window's events, wakes at once and draws.

#include <chrono>
#include <condition_variable>
#include <mutex>

class RedrawRequests {
public:
    // Any thread: a frame is wanted; wakes a WaitFor() in progress.
    void Request();
    // Whether a frame was requested since the last call; clears the request.
    bool Take();
    // Sleeps until a request is pending or `timeout` has passed; returns at
    // once when one is already pending. Leaves the request pending.
    void WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool isRequested = false;
};
