#pragma once
// The text form music recipes are written in. A note list is tokens separated by spaces:
// "PITCH[:BEATS[:VELOCITY]]", where PITCH is a note name ("C4" is middle C, "A4" 440 Hz,
// "F#5", "Bb3"), several joined by "+" for a chord, "x" for the instrument's own pitch, or "r"
// for a rest. BEATS may be a fraction ("1/3"); left out, the previous note's length is used.
// "|" marks bars for the reader and is skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace synth {

// Frequency in Hz of a note name, or nothing when it is not one.
std::optional<double> NoteFrequency(std::string_view name);

struct Note {
    double beat = 0.0;   // start, in beats from the start of the list
    double beats = 1.0;  // length
    std::vector<double> freqs;  // Hz; 0 stands for the instrument's own pitch
    double velocity = 1.0;
};

struct NoteList {
    std::vector<Note> notes;
    double beats = 0.0;  // total length, rests included
};

// The parsed list, or nothing with `error` naming the bad token.
std::optional<NoteList> ParseNotes(std::string_view text, std::string& error);

}  // namespace synth
