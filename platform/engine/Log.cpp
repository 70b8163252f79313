/*
 * Routes log lines to an installed sink or, when there is none, to stderr. Quiet and verbose
 * filter only the stderr path, so an installed sink also gets Debug lines. LogCapture puts itself
 * in as the sink and keeps the one before on a stack, so captures can nest and must end in reverse
 * order of creation.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace {
bool gQuiet = false;
bool gVerbose = false;
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
void DefaultSink(Log::Level level, std::string_view line) {
    if (level == Log::Level::Info && gQuiet) return;
    const char* prefix = level == Log::Level::Error ? "error: " : level == Log::Level::Warning ? "warning: " : "";
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
void Send(Log::Level level, std::string_view line) {
    if (CurrentSink()) CurrentSink()(level, line);
    else DefaultSink(level, line);
}
std::vector<Log::Sink>& SinkStack() {
    static std::vector<Log::Sink> stack;
    return stack;
}
}  // namespace

namespace Log {
void Info(std::string_view line) { Send(Level::Info, line); }
void Error(std::string_view line) { Send(Level::Error, line); }
void Warning(std::string_view line) { Send(Level::Warning, line); }
void Say(Level level, std::string_view line) { Send(level, line); }
void Debug(std::string_view line) {
    // Sinks see Debug lines as Info. On stderr quiet still wins over verbose, as DefaultSink drops
    // Info.
    if (CurrentSink()) CurrentSink()(Level::Info, line);
    else if (gVerbose) DefaultSink(Level::Info, line);
}
void SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void SetQuiet(bool quiet) { gQuiet = quiet; }
void SetVerbose(bool verbose) { gVerbose = verbose; }
}  // namespace Log

LogCapture::LogCapture() {
    // An empty sink is saved too; restoring it brings back stderr.
    SinkStack().push_back(CurrentSink());
    Log::SetSink([this](Log::Level level, std::string_view line) {
        lines_.emplace_back(line);
        entries_.push_back({level, std::string(line)});
        if (level == Log::Level::Error) errors_.emplace_back(line);
        if (level == Log::Level::Warning) warnings_.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    CurrentSink() = SinkStack().back();
    SinkStack().pop_back();
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
