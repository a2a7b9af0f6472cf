#pragma once
// A disk for the evening's writer thread that a test holds in its hand: it
// records every text it is asked to write; it can hold the writes at a gate
// until the test lets them go (a disk that stops answering), make each one
// take a while (a slow disk), or fail them with an errno value (a full
// disk). Otherwise it writes the file as the program does.

#include "files/FileWriterThread.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestDisk {
public:
    // The "write this file" function to give the writer; it shares this
    // disk's state and may outlive it.
    WholeFileWrite Writer() const
    {
        const std::shared_ptr<State> s = state;
        return [s](const std::string& path, const std::string& bytes, std::string* why) {
            std::unique_lock<std::mutex> lock(s->mutex);
            s->asked.push_back(bytes);
            s->changed.notify_all();
            s->changed.wait(lock, [&] { return !s->isHeld; });
            const int error = s->error;
            const std::chrono::milliseconds delay = s->delay;
            lock.unlock();
            std::this_thread::sleep_for(delay);
            if (error != 0) {
                *why = "cannot write " + path + ": " + std::strerror(error);
                return error;
            }
            return WriteWholeFileAtomically(path, bytes, why);
        };
    }

    // Writes from now on wait until Release.
    void Hold() { Set([](State& s) { s.isHeld = true; }); }
    void Release() { Set([](State& s) { s.isHeld = false; }); }
    // Each write from now on takes `delay` before it is made.
    void Delay(std::chrono::milliseconds delay)
    {
        Set([delay](State& s) { s.delay = delay; });
    }
    // Writes from now on fail with `error` (0: they are made).
    void Fail(int error)
    {
        Set([error](State& s) { s.error = error; });
    }

    // The texts asked for, in order.
    std::vector<std::string> Asked() const
    {
        const std::lock_guard<std::mutex> lock(state->mutex);
        return state->asked;
    }
    // Waits (up to five seconds) until `count` writes have been asked for;
    // false when they were not.
    bool WaitForAsked(std::size_t count) const
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        return state->changed.wait_for(lock, std::chrono::seconds(5),
                                       [&] { return state->asked.size() >= count; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> asked;
        bool isHeld = false;
        int error = 0;
        std::chrono::milliseconds delay{0};
    };

    template <typename Change> void Set(Change change)
    {
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            change(*state);
        }
        state->changed.notify_all();
    }

    std::shared_ptr<State> state = std::make_shared<State>();
};
