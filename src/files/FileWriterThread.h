#pragma once
// One file written on a thread of its own, so that whoever changes its text
// never waits for the disk. The caller hands each new text over (Put); the
// thread writes the newest one, whole, through a "write this file" function
// (WriteFileAtomically in the program, a double in tests). Texts handed
// over while a write is under way wait in one place, each replacing the one
// before: when the text changes faster than the disk takes it, the texts in
// between are never written.
//
//   caller              | writer thread
//   --------------------+-------------------------------------------------
//   Put(text)           | wakes, takes the newest text, writes it
//   Put(text) ...       | (a write under way is finished first)
//   Take()              | -
//   Finish()            | waits until the last text put is written or failed
//   ~FileWriterThread() | writes the last text put, then ends

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Writes `bytes` as the whole of the file at `path`: 0 once it is there,
// otherwise the cause as an errno value with one line in `why`.
using WholeFileWrite =
    std::function<int(const std::string& path, const std::string& bytes, std::string* why)>;

// WriteFileAtomically, flushed: the file is at every moment the whole old or
// the whole new text.
int WriteWholeFileAtomically(const std::string& path, const std::string& bytes, std::string* why);

class FileWriterThread {
public:
    // What the writes finished since the last Take came to.
    struct Outcome {
        bool isNew = false;      // a write finished since the last Take
        int error = 0;           // the last write's cause (0: written)
        std::string why;         // its line when it failed
        std::string failedWhy;   // the line of the last failure among them, if any
    };

    // Writes `path` with `write`. `onChange` (may be empty) runs on the
    // writer's thread after a write whose result differs from the one
    // before it (the first failure, another failure, the first success
    // after one): the owner wakes its thread to Take it.
    FileWriterThread(std::string path, WholeFileWrite write, std::function<void()> onChange);
    // Writes the last text put, if it is not written yet, and ends the thread.
    ~FileWriterThread();
    FileWriterThread(const FileWriterThread&) = delete;
    FileWriterThread& operator=(const FileWriterThread&) = delete;

    // Hands `text` over and returns at once; a text put before and not yet
    // begun is dropped.
    void Put(std::string text);
    // Waits until the last text put is written or has failed.
    void Finish();
    // What the writes finished since the last call came to, without waiting.
    Outcome Take();
    // Nothing waits to be written and no write is under way.
    bool IsIdle();

private:
    void Run();

    const std::string path;
    const WholeFileWrite write;
    const std::function<void()> onChange;

    std::mutex mutex;
    std::condition_variable wake; // a text was put, or the thread must end
    std::condition_variable done; // a write finished
    std::string next;             // the newest text not yet begun
    bool hasNext = false;
    bool isWriting = false;
    bool isEnding = false;
    Outcome outcome;
    // The last write's result, to tell when it changes.
    int lastError = 0;
    std::string lastWhy;
    std::thread thread; // last: it starts once the members above exist
};
