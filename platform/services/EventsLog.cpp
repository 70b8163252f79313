/*
 * Game events become JSON lines in an append-only file without the caller waiting for the disk.
 * Append queues an event under the mutex; one writer thread, in Run, swaps the whole queue out and
 * writes it through Write with the lock released. The file descriptor, the running size and the
 * failed flag belong to that thread until it is joined. The first failure ends writing for good
 * and is left as a message, which Poll logs on its caller's thread.
 */
#include "platform/services/EventsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace {
std::string NewSession() {
    // Two 32-bit draws fill the high and low halves: 1 then 2 gives 0000000100000002, 16 digits
    // plus the terminator.
    std::random_device device;
    const unsigned long long id = (static_cast<unsigned long long>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", id);
    return text;
}

bool WriteAll(int fd, const std::string& data) {
    size_t at = 0;
    while (at < data.size()) {
        const ssize_t n = ::write(fd, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop would never advance.
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

EventsLog::EventsLog(std::string path, EventsLogOptions options)
    : path_(std::move(path)), options_(options), session_(NewSession()), writer_([this] { Run(); }) {}

EventsLog::~EventsLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // Joined before the descriptor is closed, since the writer uses it without a lock.
    writer_.join();
    if (fd_ >= 0) ::close(fd_);
    Poll();  // a failure of the last writes is still said once
}

void EventsLog::Append(std::string name) {
    const auto now = std::chrono::system_clock::now();
    std::lock_guard lock(mutex_);
    ++appended_;
    if (queue_.size() >= options_.maxQueued) {
        ++dropped_;
        // A dropped event counts as done, or Flush would wait for one that is never written.
        ++done_;
        return;
    }
    queue_.push_back({now, std::move(name)});
    // No wake-up here: the writer looks every few milliseconds, so an event costs the
    // game's thread a lock and a move, never a system call.
}

void EventsLog::Poll() {
    std::string report;
    {
        std::lock_guard lock(mutex_);
        if (!failure_.empty() && !failureReported_) {
            failureReported_ = true;
            report = failure_;
        } else if (dropped_ > droppedReported_ && droppedReported_ == 0) {
            droppedReported_ = dropped_;
            report = "events log: the writer of " + path_ + " is behind; " + std::to_string(dropped_) +
                     " events were dropped";
        } else {
            return;
        }
    }
    Log::Error(report);
}

// Returning does not prove the events reached the file: batches discarded after a failure count as
// done too.
void EventsLog::Flush() {
    std::unique_lock lock(mutex_);
    const unsigned long long target = appended_;
    flushWanted_ = true;
    wake_.notify_one();
    written_.wait(lock, [&] { return done_ >= target; });
}

std::string EventsLog::Line(std::chrono::system_clock::time_point when, const std::string& session,
                            const std::string& name) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char time[64];
    std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    // dump() escapes quotes and control characters and replaces broken UTF-8.
    const std::string quoted =
        nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The session goes in unescaped, which its hex digits allow.
    return std::string("{\"time\":\"") + time + "\",\"session\":\"" + session + "\",\"name\":" + quoted + "}";
}

void EventsLog::Run() {
    std::vector<Pending> batch;
    for (;;) {
        bool stop;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, options_.writeEvery, [&] { return stopping_ || flushWanted_; });
            flushWanted_ = false;
            batch.swap(queue_);
            stop = stopping_;
        }
        if (!batch.empty()) Write(batch);
        {
            std::lock_guard lock(mutex_);
            done_ += batch.size();
        }
        written_.notify_all();
        batch.clear();
        if (stop) {
            // Events queued during the last write get another pass, which starts at once because
            // stopping_ stays set.
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return;
        }
    }
}

bool EventsLog::OpenFile() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    struct stat st{};
    // Bytes left by an earlier run count towards the size limit.
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    return true;
}

void EventsLog::Fail(const std::string& why) {
    failed_ = true;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::lock_guard lock(mutex_);
    failure_ = "events log: cannot write " + path_ + " (" + why + "); events are dropped";
}

void EventsLog::Write(const std::vector<Pending>& batch) {
    if (failed_) return;
    if (fd_ < 0 && !OpenFile()) return Fail(std::strerror(errno));
    std::string text;
    for (const Pending& p : batch) {
        std::string line = Line(p.when, session_, p.name) + "\n";
        // size_ already includes the lines gathered in text. With maxBytes 100 and size_ 90, a
        // 20-byte line rotates first and starts the new file. A line over the limit still goes
        // into an empty file, instead of rotating that one away.
        if (size_ > 0 && size_ + line.size() > options_.maxBytes) {
            // Rotate: what is gathered goes to the old file first, then FILE becomes FILE.1.
            if (!text.empty() && !WriteAll(fd_, text)) return Fail(std::strerror(errno));
            text.clear();
            ::close(fd_);
            // Cleared so that Fail, if the rename goes wrong, does not close the descriptor twice.
            fd_ = -1;
            // The rename replaces an older .1 file, so one earlier file is kept.
            if (std::rename(path_.c_str(), (path_ + ".1").c_str()) != 0) return Fail(std::strerror(errno));
            if (!OpenFile()) return Fail(std::strerror(errno));
        }
        size_ += line.size();
        text += line;
    }
    if (!WriteAll(fd_, text)) Fail(std::strerror(errno));
}
