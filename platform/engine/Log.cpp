#include "platform/engine/Log.h"

#include <cstdio>

namespace {
bool gQuiet = false;
bool gVerbose = false;
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
void DefaultSink(bool isError, std::string_view line) {
    if (!isError && gQuiet) return;
    std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()), line.data());
}
std::vector<Log::Sink>& SinkStack() {
    static std::vector<Log::Sink> stack;
    return stack;
}
}  // namespace

namespace Log {
void Info(std::string_view line) {
    if (CurrentSink()) CurrentSink()(false, line);
    else DefaultSink(false, line);
}
void Error(std::string_view line) {
    if (CurrentSink()) CurrentSink()(true, line);
    else DefaultSink(true, line);
}
void Debug(std::string_view line) {
    if (CurrentSink()) CurrentSink()(false, line);
    else if (gVerbose) DefaultSink(false, line);
}
void SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void ResetSink() { CurrentSink() = nullptr; }
void SetQuiet(bool quiet) { gQuiet = quiet; }
void SetVerbose(bool verbose) { gVerbose = verbose; }
}  // namespace Log

LogCapture::LogCapture() {
    SinkStack().push_back(CurrentSink());
    Log::SetSink([this](bool isError, std::string_view line) {
        lines_.emplace_back(line);
        if (isError) errors_.emplace_back(line);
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
