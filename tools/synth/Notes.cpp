/*
 * Turns the text of a note list into timed notes with frequencies in Hz. ParseNotes takes the
 * tokens in order, cuts one with Split first at ':' and then at '+', and sends the pieces to
 * ParseNumber or NoteFrequency. A running beat total places a note where the one before it ended.
 * The helpers answer bad input with nothing, and ParseNotes turns that into a message and gives up
 * the whole list.
 */
#include "synth/Notes.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace synth {
namespace {
// Recurses on both sides of the first slash, so "1/3" is 1 over 3 and "1/2/4" is 1 over 2/4, which
// is 2. A plain number must use up the whole text: "2x" and an empty side both fail.
std::optional<double> ParseNumber(std::string_view text) {
    const auto slash = text.find('/');
    if (slash != std::string_view::npos) {
        auto top = ParseNumber(text.substr(0, slash));
        auto bottom = ParseNumber(text.substr(slash + 1));
        if (!top || !bottom || *bottom == 0.0) return std::nullopt;
        return *top / *bottom;
    }
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Empty pieces are kept, so "C4:" yields "C4" and an empty length that ParseNotes reports. The
// parts point into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}
}  // namespace

std::optional<double> NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t at = 1;
    while (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    int octave = 0;
    const auto* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data() + at, end, octave);
    if (ec != std::errc() || ptr != end || octave < 0 || octave > 9) return std::nullopt;
    // "A4" gives (4 + 1) * 12 + 9 = 69, hence 440 Hz; "C4" gives 60.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<NoteList> ParseNotes(std::string_view text, std::string& error) {
    NoteList list;
    double length = 1.0;
    std::istringstream words{std::string(text)};
    std::string word;
    while (words >> word) {
        if (word == "|") continue;
        const auto fields = Split(word, ':');
        if (fields.size() > 3) {
            error = "note \"" + word + "\" has more than PITCH:BEATS:VELOCITY";
            return std::nullopt;
        }
        Note note;
        note.beat = list.beats;
        if (fields.size() >= 2) {
            const auto beats = ParseNumber(fields[1]);
            if (!beats || *beats <= 0.0) {
                error = "note \"" + word + "\" has a bad length";
                return std::nullopt;
            }
            // Outlives this token: in "C4:2 D4" both notes last two beats.
            length = *beats;
        }
        if (fields.size() == 3) {
            const auto velocity = ParseNumber(fields[2]);
            if (!velocity || *velocity < 0.0) {
                error = "note \"" + word + "\" has a bad velocity";
                return std::nullopt;
            }
            note.velocity = *velocity;
        }
        note.beats = length;
        // Moves on before the rest check below, so a rest takes its time without adding a note.
        list.beats += length;
        if (fields[0] == "r") continue;
        for (auto pitch : Split(fields[0], '+')) {
            if (pitch == "x") {
                note.freqs.push_back(0.0);
                continue;
            }
            const auto freq = NoteFrequency(pitch);
            if (!freq) {
                error = "note \"" + word + "\" has an unknown pitch \"" + std::string(pitch) + "\"";
                return std::nullopt;
            }
            note.freqs.push_back(*freq);
        }
        list.notes.push_back(std::move(note));
    }
    return list;
}

}  // namespace synth
