#pragma once
// A recording of a run's input: every pointer and key event with the frame it reached the
// input sink before, as plain text, one item a line, so a run can be played back exactly.
//
//     zumbora-input 1                  first line: the format and its version
//     size 1280 720                    screen size in pixels the positions refer to
//     seed 7                           the random seed of the recorded run
//     run level 3                      or "run endless"; optional
//     # a comment                      blank lines and lines starting with '#' are skipped
//     12 pointer down 0 640 360 1      FRAME pointer down|up|move ID X Y PRESSED(0|1)
//     12 key down - Space              FRAME key down|up FLAGS NAME (FLAGS: '-', or 'r' repeat
//                                      and/or 'b' back key; NAME is the rest of the line)
//     40 dt 0.0171                     the real duration in seconds of frame 40 (window runs;
//                                      frames without a line last 1/60 s)
//     end 1830                         the recorded run's frame count; optional, last
//
// Frames count from 1 and never go back; the events of a frame are delivered before the
// frame runs, in file order. Positions are pixels, origin bottom-left, y up; numbers are
// written with enough digits to read back the same float.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

struct RecordedEvent {
    enum class Kind { Pointer, Key, FrameTime };
    int frame = 1;
    Kind kind = Kind::Pointer;
    PointerEvent pointer;
    KeyEvent key;
    float dt = 0;  // FrameTime
};

struct RunChoice {
    bool endless = false;
    int level = 1;
    bool operator==(const RunChoice&) const = default;
};

struct InputRecording {
    static constexpr int kVersion = 1;
    int width = 1280;
    int height = 720;
    std::optional<unsigned long long> seed;
    std::optional<RunChoice> run;
    std::vector<RecordedEvent> events;  // frames in order
    int endFrame = -1;                  // -1: the file has no end line

    bool operator==(const InputRecording&) const;
};

struct RecordingParse {
    std::optional<InputRecording> recording;
    std::string error;  // "FILE:LINE: what is wrong" when recording is empty
};

// `where` names the source in error messages (the file name).
RecordingParse ParseRecording(const std::string& text, const std::string& where);
RecordingParse ReadRecordingFile(const std::string& path);

// The header lines (through "run"), one event line, the end line; each ends with '\n'.
std::string RecordingHeaderText(const InputRecording& r);
std::string RecordedEventText(const RecordedEvent& e);
std::string RecordingEndText(int frames);
std::string RecordingText(const InputRecording& r);
// A float with enough digits to read back the same value (recordings, traces).
std::string ExactFloatText(float v);
