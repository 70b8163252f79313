#pragma once
// The debug log: plain lines, ordinary or error. Tests capture it with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Log {
void Info(std::string_view line);
void Error(std::string_view line);
// The game's trace of what happens in play ("call dead by Fire", "recall"): captured like
// ordinary lines, printed only when verbose, so a normal run's output stays clean.
void Debug(std::string_view line);

// Where lines go. The default sink prints to stderr; tests swap in a capture.
using Sink = std::function<void(bool isError, std::string_view line)>;
void SetSink(Sink sink);
void ResetSink();
void SetQuiet(bool quiet);  // drop ordinary lines from the default sink (headless runs)
void SetVerbose(bool verbose);  // print Debug lines too (--verbose)
}  // namespace Log

// Collects every log line while alive; restores the previous sink when destroyed.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    const std::vector<std::string>& Errors() const { return errors_; }
    bool Contains(std::string_view fragment) const;

private:
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
};
