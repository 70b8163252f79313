/*
 * Turns input recordings into text and back. ParseRecording hands the text to a Parser, which
 * splits it into lines and words and either fills an InputRecording or stops at the first error,
 * naming source and line. The writers build the same lines from a recording, and equality compares
 * events through their written text. Reader, writer and comparison therefore share one format and
 * have to change together.
 */
#include "app/InputRecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
constexpr const char* kMagic = "zumbora-input";

// Succeeds only if the whole word is a number in T's range: "12" passes, while "12px", "+5" and an
// empty word fail. Trailing text is noticed after out has been written, so out counts only when
// this returns true.
template <class T>
bool Number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// What separates words, for the reader and the writer alike.
constexpr const char* kSpace = " \t\r\n\v\f";

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    // i is the start of a word and end the break after it. A word that reaches the end of the line
    // has no such break, so the loop stops there instead of searching on from npos.
    for (size_t i = line.find_first_not_of(kSpace); i != std::string::npos; i = line.find_first_not_of(kSpace, i)) {
        const size_t end = line.find_first_of(kSpace, i);
        out.push_back(line.substr(i, end - i));
        if (end == std::string::npos) break;
        i = end;
    }
    return out;
}

// A key name as the reader will read it back: inner breaks become spaces, none at the ends.
std::string KeyNameWord(const std::string& name) {
    // "Left\tShift " becomes "Left Shift". Without this a line break inside a name would split the
    // event over two lines.
    std::string s = name;
    for (char& c : s)
        if (c != ' ' && std::strchr(kSpace, c)) c = ' ';
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "?";  // a key with no name still needs a word in its place
    return s.substr(a, s.find_last_not_of(' ') + 1 - a);
}

// Everything after the first `n` words, with its inner spaces ("Left Shift").
std::string RestAfter(const std::string& line, size_t n) {
    // Each pass skips the breaks before a word, then the word itself. With n = 4, "12 key down -
    // Left Shift" leaves "Left Shift"; a line with too few words gives an empty string.
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        i = line.find_first_not_of(kSpace, i);
        i = line.find_first_of(kSpace, i);
        if (i == std::string::npos) return "";
    }
    i = line.find_first_not_of(kSpace, i);
    if (i == std::string::npos) return "";
    const size_t last = line.find_last_not_of(kSpace);
    return line.substr(i, last + 1 - i);
}

// These words must match the ones Parser::Pointer accepts.
const char* PointerTypeName(PointerEvent::Type t) {
    switch (t) {
    case PointerEvent::Type::Down: return "down";
    case PointerEvent::Type::Up: return "up";
    case PointerEvent::Type::Move: return "move";
    }
    return "move";
}

// Serves one Run: the line number and last frame carry over from line to line and are not reset.
// The text is held by reference and must outlive the parser.
class Parser {
public:
    Parser(const std::string& text, const std::string& where) : text_(text), where_(where) {}

    // Enforces the order magic line, header lines, events, end line with three flags. The line
    // readers below report through Err and a false result; Fail then adds the position.
    RecordingParse Run() {
        InputRecording r;
        std::istringstream in(text_);
        std::string line;
        bool sawMagic = false, sawEvent = false, sawEnd = false;
        while (std::getline(in, line)) {
            ++lineNo_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto w = Words(line);
            // Skipped lines still count in lineNo_, and may also stand before the magic line or
            // after the end line. Past this test w[0] exists.
            if (w.empty() || w[0][0] == '#') continue;
            if (!sawMagic) {
                if (w[0] != kMagic) return Fail("not an input recording (the first line must be \"zumbora-input 1\")");
                int version = 0;
                if (w.size() != 2 || !Number(w[1], version)) return Fail("the first line must be \"zumbora-input 1\"");
                if (version != InputRecording::kVersion)
                    return Fail("version " + w[1] + " is not supported (this game reads version 1)");
                sawMagic = true;
                continue;
            }
            if (sawEnd) return Fail("nothing may follow the end line");
            if (w[0] == "size" || w[0] == "seed" || w[0] == "run") {
                // Header lines may come in any order, and a repeated one replaces the earlier
                // value.
                if (sawEvent) return Fail("'" + w[0] + "' belongs in the header, before the first event");
                if (!Header(w, r)) return Fail(error_);
                continue;
            }
            if (w[0] == "end") {
                if (w.size() != 2 || !Number(w[1], r.endFrame) || r.endFrame < 0)
                    return Fail("the end line needs the run's frame count: end N");
                // An end on the last event's own frame is accepted: after an event at 40, 40
                // passes and 39 fails.
                if (r.endFrame < lastFrame_) return Fail("end " + w[1] + " comes before the last event's frame");
                sawEnd = true;
                continue;
            }
            RecordedEvent e;
            if (!Event(line, w, e)) return Fail(error_);
            sawEvent = true;
            r.events.push_back(e);
        }
        if (!sawMagic) {
            lineNo_ = 1;
            return Fail("empty file; an input recording starts with \"zumbora-input 1\"");
        }
        return {r, ""};
    }

private:
    // A failed check may leave r partly filled, which does not matter because Run then returns no
    // recording.
    bool Header(const std::vector<std::string>& w, InputRecording& r) {
        if (w[0] == "size") {
            if (w.size() != 3 || !Number(w[1], r.width) || !Number(w[2], r.height) || r.width <= 0 || r.height <= 0)
                return Err("size needs a width and height in pixels: size 1280 720");
        } else if (w[0] == "seed") {
            // Parsing into an unsigned type rejects a minus sign, so "seed -1" is an error rather
            // than a huge number.
            unsigned long long s = 0;
            if (w.size() != 2 || !Number(w[1], s)) return Err("seed needs a whole number: seed 7");
            r.seed = s;
        } else {
            // The level is parsed inside the second condition, so the range test after it sees a
            // good number: 72 passes, 73 does not.
            RunChoice c;
            if (w.size() == 2 && w[1] == "endless") {
                c.endless = true;
            } else if (w.size() != 3 || w[1] != "level" || !Number(w[2], c.level)) {
                return Err("run needs \"level N\" or \"endless\"");
            } else if (c.level < 1 || c.level > 72) {
                return Err("run level " + w[2] + " is outside 1..72");
            }
            r.run = c;
        }
        return true;
    }

    // Any line that is neither header nor end arrives here, so a misspelt keyword is reported as a
    // bad frame number.
    bool Event(const std::string& line, const std::vector<std::string>& w, RecordedEvent& e) {
        if (!Number(w[0], e.frame) || e.frame < 1)
            return Err("'" + w[0] + "' is not a frame number (frames count from 1) or a known line");
        // Equal frames are fine, since one frame can hold several events: after 12, another 12
        // passes and 11 fails.
        if (e.frame < lastFrame_)
            return Err("frame " + w[0] + " comes after frame " + std::to_string(lastFrame_) + "; frames never go back");
        lastFrame_ = e.frame;
        if (w.size() < 2) return Err("frame " + w[0] + " names no event (pointer, key or dt)");
        if (w[1] == "pointer") return Pointer(w, e);
        if (w[1] == "key") return Key(line, w, e);
        if (w[1] == "dt") {
            e.kind = RecordedEvent::Kind::FrameTime;
            // from_chars also reads "inf" and "nan". The isfinite test is needed because a NaN
            // would slip past the comparison with 0.
            if (w.size() != 3 || !Number(w[2], e.dt) || !std::isfinite(e.dt) || e.dt < 0)
                return Err("dt needs the frame's duration in seconds, 0 or more");
            return true;
        }
        return Err("unknown event '" + w[1] + "' (pointer, key or dt)");
    }

    bool Pointer(const std::vector<std::string>& w, RecordedEvent& e) {
        e.kind = RecordedEvent::Kind::Pointer;
        // The exact count makes the indexes up to w[6] below valid.
        if (w.size() != 7) return Err("a pointer line is: FRAME pointer down|up|move ID X Y PRESSED");
        PointerEvent& p = e.pointer;
        if (w[2] == "down") p.type = PointerEvent::Type::Down;
        else if (w[2] == "up") p.type = PointerEvent::Type::Up;
        else if (w[2] == "move") p.type = PointerEvent::Type::Move;
        else return Err("pointer event '" + w[2] + "' is not down, up or move");
        if (!Number(w[3], p.pointerId) || p.pointerId < 0) return Err("pointer id '" + w[3] + "' is not 0 or more");
        if (!Number(w[4], p.position.x) || !Number(w[5], p.position.y) || !std::isfinite(p.position.x) ||
            !std::isfinite(p.position.y))
            return Err("pointer position '" + w[4] + " " + w[5] + "' is not two numbers");
        if (w[6] != "0" && w[6] != "1") return Err("pointer pressed flag '" + w[6] + "' is not 0 or 1");
        p.pressed = w[6] == "1";
        return true;
    }

    bool Key(const std::string& line, const std::vector<std::string>& w, RecordedEvent& e) {
        e.kind = RecordedEvent::Kind::Key;
        // A minimum, not an exact count, because a name may have several words.
        if (w.size() < 5) return Err("a key line is: FRAME key down|up FLAGS NAME");
        KeyEvent& k = e.key;
        if (w[2] != "down" && w[2] != "up") return Err("key event '" + w[2] + "' is not down or up");
        k.down = w[2] == "down";
        // The flag letters may come in either order; "-" leaves both flags false.
        if (w[3] != "-") {
            for (char f : w[3]) {
                if (f == 'r') k.repeat = true;
                else if (f == 'b') k.isBack = true;
                else return Err("key flags '" + w[3] + "' may only hold 'r' and 'b' (or be '-')");
            }
        }
        // Taken from the raw line rather than from w, so runs of spaces inside the name survive.
        k.name = RestAfter(line, 4);
        return true;
    }

    // Returns false so that a reader can report and leave in one statement.
    bool Err(std::string message) {
        error_ = std::move(message);
        return false;
    }
    RecordingParse Fail(const std::string& message) {
        return {std::nullopt, where_ + ":" + std::to_string(lineNo_) + ": " + message};
    }

    const std::string& text_;
    std::string where_;
    std::string error_;
    int lineNo_ = 0;
    // Starts at the lowest valid frame; Event raises it and the end line is checked against it.
    int lastFrame_ = 1;
};
}  // namespace

// Comparing written text means that only the fields an event's kind writes count: a leftover dt in
// a key event is ignored, and names differing just in trailing spaces are equal. The size test
// comes first so that the loop can index both lists.
bool InputRecording::operator==(const InputRecording& o) const {
    if (width != o.width || height != o.height || seed != o.seed || run != o.run || endFrame != o.endFrame ||
        events.size() != o.events.size())
        return false;
    for (size_t i = 0; i < events.size(); ++i)
        if (RecordedEventText(events[i]) != RecordedEventText(o.events[i])) return false;
    return true;
}

RecordingParse ParseRecording(const std::string& text, const std::string& where) { return Parser(text, where).Run(); }

RecordingParse ReadRecordingFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path + ": cannot open the input recording"};
    std::stringstream buffer;
    // An empty file leaves the buffer empty, and the parser then reports it as such.
    buffer << in.rdbuf();
    return ParseRecording(buffer.str(), path);
}

std::string RecordingHeaderText(const InputRecording& r) {
    std::string s = std::string(kMagic) + " " + std::to_string(InputRecording::kVersion) + "\n";
    s += "size " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
    if (r.seed) s += "seed " + std::to_string(*r.seed) + "\n";
    if (r.run) s += r.run->endless ? "run endless\n" : "run level " + std::to_string(r.run->level) + "\n";
    return s;
}

// Writes just the fields of the event's own kind.
std::string RecordedEventText(const RecordedEvent& e) {
    std::string s = std::to_string(e.frame);
    switch (e.kind) {
    case RecordedEvent::Kind::Pointer: {
        const PointerEvent& p = e.pointer;
        s += std::string(" pointer ") + PointerTypeName(p.type) + " " + std::to_string(p.pointerId) + " " +
             ExactFloatText(p.position.x) + " " + ExactFloatText(p.position.y) + (p.pressed ? " 1" : " 0");
        break;
    }
    case RecordedEvent::Kind::Key: {
        const KeyEvent& k = e.key;
        // Both flags give "rb". With none, "-" fills the place, since the reader finds the name by
        // counting words.
        std::string flags = std::string(k.repeat ? "r" : "") + (k.isBack ? "b" : "");
        s += std::string(" key ") + (k.down ? "down " : "up ") + (flags.empty() ? "-" : flags) + " " +
             KeyNameWord(k.name);
        break;
    }
    case RecordedEvent::Kind::FrameTime:
        s += " dt " + ExactFloatText(e.dt);
        break;
    }
    return s + "\n";
}

std::string RecordingEndText(int frames) { return "end " + std::to_string(frames) + "\n"; }

// Events are written in stored order, so they must already be sorted by frame for the text to
// parse again.
std::string RecordingText(const InputRecording& r) {
    std::string s = RecordingHeaderText(r);
    for (const auto& e : r.events) s += RecordedEventText(e);
    if (r.endFrame >= 0) s += RecordingEndText(r.endFrame);
    return s;
}

std::string ExactFloatText(float v) {
    char buf[32];
    // Nine significant digits identify any float: 0.1f is written as 0.100000001. The longest
    // results, such as -1.17549435e-38, take 15 characters and fit the buffer.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
