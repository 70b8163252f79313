#pragma once
// The debug log: plain lines, ordinary, warning or error. Tests capture it with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Log {
void Info(std::string_view line);
void Error(std::string_view line);
// Something the game reads around without losing anything (a misspelt key it ignores):
// printed as "warning: ..." even in a quiet run.
void Warning(std::string_view line);
// The game's trace of what happens in play ("call dead by Fire", "recall"): captured like
// ordinary lines, printed only when verbose, so a normal run's output stays clean.
void Debug(std::string_view line);

// Where lines go. The default sink prints to stderr; tests swap in a capture.
enum class Level { Info, Warning, Error };
void Say(Level level, std::string_view line);
using Sink = std::function<void(Level level, std::string_view line)>;
void SetSink(Sink sink);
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
    const std::vector<std::string>& Warnings() const { return warnings_; }
    // Every line with its level, in order (for code that says them again with more context).
    struct Entry {
        Log::Level level;
        std::string line;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(std::string_view fragment) const;

private:
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    std::vector<Entry> entries_;
};
