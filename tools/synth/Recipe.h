#pragma once
// Clip recipes, read from the designer's JSON file and rendered to samples. A clip is a set of
// layers (single voices, optionally repeated as ticks or arpeggios) and of tracks (note lists
// played on named instruments against a tempo); a looped clip wraps its tails round the loop point.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/Mixdown.h"
#include "synth/Notes.h"
#include "synth/Voice.h"

namespace synth {

struct Layer {
    Voice voice;
    double start = 0.0;   // seconds
    double length = 0.2;  // seconds held, before the release
    int repeat = 1;       // copies, for ticks, stutters and arpeggios
    double interval = 0.1;        // seconds between the first two copies
    double intervalGrowth = 1.0;  // each gap is this times the one before (above 1 slows down)
    double pitchStep = 0.0;       // semitones added per copy
    double gainStep = 1.0;        // level factor per copy
};

struct InstrumentVoice {
    Voice voice;
    bool fixedPitch = false;  // a drum: its own "freq", whatever note is played
    double ratio = 1.0;       // of the note's frequency
    double bend = 0.0;        // semitones swept over the note
};

struct Instrument {
    std::vector<InstrumentVoice> voices;
    double legato = 0.9;  // held fraction of each note's length
};

struct Track {
    Instrument instrument;
    NoteList notes;
    double gain = 1.0;
    double transpose = 0.0;  // semitones
    int repeat = 1;
    double startBeat = 0.0;
};

struct ClipRecipe {
    std::string name;
    int rate = 44100;
    bool loop = false;
    double seconds = 0.0;  // fixed length; 0 = as long as the sound (one-shots) or bars x beats (loops)
    double peak = 0.8;     // loudest sample after scaling, of full scale
    double bpm = 120.0;
    int beatsPerBar = 4;
    double swing = 0.0;    // beats the off-beat eighths are pushed late, as a fraction of an eighth
    double edgeFade = 0.0; // seconds of fade at both ends of a loop
    Echo echo;
    Reverb reverb;
    std::vector<Layer> layers;
    std::vector<Track> tracks;
};

struct Rendered {
    std::string name;
    int rate = 44100;
    bool loop = false;
    std::vector<float> samples;
    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

// Every well-formed recipe of the document. Each problem adds a line to `errors` naming the clip
// and the field; a clip with a problem is left out, the others still load.
std::vector<ClipRecipe> LoadRecipes(const nlohmann::json& doc, std::vector<std::string>& errors);

// The finished samples, or nothing with `error` set when the recipe renders only silence.
std::optional<Rendered> RenderClip(const ClipRecipe& recipe, std::string& error);

}  // namespace synth
