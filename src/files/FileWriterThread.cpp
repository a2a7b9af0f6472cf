#include "files/FileWriterThread.h"

#include "files/Storage.h"

#include <cerrno>
#include <utility>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

int WriteWholeFileAtomically(const std::string& path, const std::string& bytes, std::string* why)
{
    if (WriteFileAtomically(path, bytes, why))
        return 0;
    return errno != 0 ? errno : EIO;
}

FileWriterThread::FileWriterThread(std::string path_, WholeFileWrite write_,
                                   std::function<void()> onChange_)
    : path(std::move(path_)), write(std::move(write_)), onChange(std::move(onChange_)),
      thread([this] { Run(); })
{
}

FileWriterThread::~FileWriterThread()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        isEnding = true;
    }
    wake.notify_one();
    thread.join();
}

void FileWriterThread::Put(std::string text)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        next = std::move(text);
        hasNext = true;
    }
    wake.notify_one();
}

void FileWriterThread::Finish()
{
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return !hasNext && !isWriting; });
}

FileWriterThread::Outcome FileWriterThread::Take()
{
    const std::lock_guard<std::mutex> lock(mutex);
    Outcome taken = std::move(outcome);
    outcome = Outcome();
    return taken;
}

bool FileWriterThread::IsIdle()
{
    const std::lock_guard<std::mutex> lock(mutex);
    return !hasNext && !isWriting;
}

void FileWriterThread::Run()
{
    // Woken by a click, the writer must not take the core of the thread that
    // handles it: it runs beside it, or after it.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return hasNext || isEnding; });
        // Ending, the text last put is still written: close waits for it.
        if (!hasNext)
            return;
        std::string text;
        text.swap(next);
        hasNext = false;
        isWriting = true;
        lock.unlock();
        std::string why;
        const int error = write(path, text, &why);
        lock.lock();
        const bool isChanged = error != lastError || (error != 0 && why != lastWhy);
        lastError = error;
        lastWhy = error != 0 ? why : std::string();
        outcome.isNew = true;
        outcome.error = error;
        outcome.why = lastWhy;
        if (error != 0)
            outcome.failedWhy = why;
        if (isChanged && onChange) {
            // Before the write counts as finished: once Finish returns,
            // nothing here reaches the owner any more.
            lock.unlock();
            onChange();
            lock.lock();
        }
        isWriting = false;
        done.notify_all();
    }
}
