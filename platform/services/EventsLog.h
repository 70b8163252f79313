#pragma once
// The analytics events log of the desktop build: one JSON line per event,
//   {"time":"2026-12-25T14:52:07.123Z","session":"5f1c0a9e7d3b2c41","name":"play_btn_click"}
// appended to a file that is rotated (FILE -> FILE.1) before it grows past its bound.
//
// Append only queues the event; a writer thread of its own formats and writes it, so the
// game's frame never waits on the disk. A log that cannot be written (a folder that is not
// there or not writable, a full disk) drops its events and says so once, on the game's
// thread, at the next Poll.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct EventsLogOptions {
    size_t maxBytes = 1 << 20;       // a file is rotated before it passes this
    size_t maxQueued = 4096;          // events waiting for the writer; more are dropped
    std::chrono::milliseconds writeEvery{100};
};

class EventsLog {
public:
    explicit EventsLog(std::string path, EventsLogOptions options = {});
    ~EventsLog();  // writes what is queued, stops the writer, reports a failure not yet reported
    EventsLog(const EventsLog&) = delete;
    EventsLog& operator=(const EventsLog&) = delete;

    void Append(std::string name);
    // Reports a write failure (once) on the calling thread's log.
    void Poll();
    // Waits until everything appended so far is written or dropped (tests, shutdown).
    void Flush();

    const std::string& path() const { return path_; }
    const std::string& session() const { return session_; }

    // One line of the log, without its newline.
    static std::string Line(std::chrono::system_clock::time_point when, const std::string& session,
                            const std::string& name);

private:
    struct Pending {
        std::chrono::system_clock::time_point when;
        std::string name;
    };
    void Run();
    void Write(const std::vector<Pending>& batch);
    bool OpenFile();
    void Fail(const std::string& why);

    const std::string path_;
    const EventsLogOptions options_;
    const std::string session_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<Pending> queue_;
    size_t dropped_ = 0;       // queue full
    size_t droppedReported_ = 0;
    bool flushWanted_ = false;
    unsigned long long appended_ = 0, done_ = 0;
    bool stopping_ = false;
    std::string failure_;      // set by the writer; reported once by Poll
    bool failureReported_ = false;

    // Writer thread only.
    int fd_ = -1;
    size_t size_ = 0;
    bool failed_ = false;

    std::thread writer_;
};
