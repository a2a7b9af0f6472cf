/*
 * A flag under a mutex: Request sets it, WaitFor sleeps on it and only Take clears it, so several
 * requests before a Take become one frame.
 */
#include "shell/Redraw.h"

void RedrawRequests::Request()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        isRequested = true;
    }
    wake.notify_all();
}

bool RedrawRequests::Take()
{
    const std::lock_guard<std::mutex> lock(mutex);
    const bool was = isRequested;
    isRequested = false;
    return was;
}

void RedrawRequests::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait_for(lock, timeout, [this] { return isRequested; });
}
