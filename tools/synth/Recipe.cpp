/*
 * Reads clip recipes from JSON, checking them field by field, and renders a checked recipe to
 * samples. LoadRecipes reads the instruments first, then the clips, whose tracks take copies of
 * the instruments they name; the readers share one error list, and a clip that adds to it is
 * dropped. RenderClip sums the voices of layers and tracks into one buffer through RenderVoice,
 * then runs the mixdown steps in a fixed order. Random seeds come from the clip's name and the
 * position of a voice within it, so rendering is repeatable.
 */
#include "synth/Recipe.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace synth {
namespace {
using nlohmann::json;

// Reads the fields of one JSON object and remembers which keys were read, so a misspelt key is
// reported instead of silently leaving a default in place.
class Fields {
public:
    // Keeps references to the object and the error list, so both must outlive the reader. A value
    // that is not an object is reported once here; Take then finds nothing and the getters hand
    // back their fallbacks.
    Fields(const json& object, std::string where, std::vector<std::string>& errors)
        : object_(object), where_(std::move(where)), errors_(errors) {
        if (!object_.is_object()) Fail("must be an object");
    }

    bool Has(const char* key) const { return object_.is_object() && object_.contains(key); }

    // Both bounds are allowed. A wrong type or range returns the fallback, so reading can go on
    // and collect further errors in one run.
    double Number(const char* key, double fallback, double min, double max) {
        const json* value = Take(key);
        if (!value) return fallback;
        if (!value->is_number() || value->get<double>() < min || value->get<double>() > max) {
            Fail("\"" + std::string(key) + "\" must be a number from " + Show(min) + " to " + Show(max));
            return fallback;
        }
        return value->get<double>();
    }

    int Integer(const char* key, int fallback, int min, int max) {
        const json* value = Take(key);
        if (!value) return fallback;
        // A number written as 2.0 is refused, since the parser stores it as floating point. The
        // range is compared in 64 bits before narrowing to int.
        if (!value->is_number_integer() || value->get<int64_t>() < min || value->get<int64_t>() > max) {
            Fail("\"" + std::string(key) + "\" must be a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max));
            return fallback;
        }
        return value->get<int>();
    }

    bool Flag(const char* key, bool fallback) {
        const json* value = Take(key);
        if (!value) return fallback;
        if (!value->is_boolean()) {
            Fail("\"" + std::string(key) + "\" must be true or false");
            return fallback;
        }
        return value->get<bool>();
    }

    std::string Text(const char* key, const std::string& fallback) {
        const json* value = Take(key);
        if (!value) return fallback;
        if (!value->is_string()) {
            Fail("\"" + std::string(key) + "\" must be text");
            return fallback;
        }
        return value->get<std::string>();
    }

    // The nested value, or nothing when absent or not of the asked kind (reported).
    const json* Child(const char* key, json::value_t kind) {
        const json* value = Take(key);
        if (value && value->type() != kind) {
            Fail("\"" + std::string(key) + "\" must be " + (kind == json::value_t::array ? "a list" : "an object"));
            return nullptr;
        }
        return value;
    }

    void Fail(const std::string& what) { errors_.push_back(where_ + ": " + what); }
    const std::string& Where() const { return where_; }

    // Reports every key that no reader asked for. "about" is free text for the designer.
    void Finish() {
        if (!object_.is_object()) return;
        for (const auto& [key, value] : object_.items())
            if (key != "about" && !used_.count(key)) Fail("unknown field \"" + key + "\"");
    }

private:
    // Records the key before looking it up, so Finish accepts it whatever its value. The pointer
    // leads into the JSON document, which must stay alive and unchanged while it is used.
    const json* Take(const char* key) {
        used_.insert(key);
        if (!object_.is_object()) return nullptr;
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    static std::string Show(double v) {
        std::string s = std::to_string(v);
        // to_string writes six decimals: "0.950000" becomes "0.95" and "20000.000000" becomes
        // "20000.", whose dot goes next. The dot stops the search, so zeros of the whole part
        // survive.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const json& object_;
    std::string where_;
    std::vector<std::string>& errors_;
    std::set<std::string> used_;
};

constexpr double kMaxHz = 20000.0;
constexpr double kMaxSeconds = 60.0;

Envelope ReadEnvelope(const json* node, const std::string& where, std::vector<std::string>& errors) {
    Envelope env;
    if (!node) return env;
    Fields f(*node, where + " env", errors);
    env.attack = f.Number("attack", env.attack, 0.0, kMaxSeconds);
    env.decay = f.Number("decay", env.decay, 0.0, kMaxSeconds);
    env.sustain = f.Number("sustain", env.sustain, 0.0, 1.0);
    env.release = f.Number("release", env.release, 0.0, kMaxSeconds);
    env.curve = f.Number("curve", env.curve, 0.1, 10.0);
    f.Finish();
    return env;
}

// The voice fields shared by layers and instruments. Pitch fields are left to the caller, since
// an instrument's voice takes its pitch from the note unless it names its own.
Voice ReadVoice(Fields& f, std::vector<std::string>& errors) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"saw", Wave::Saw},
                                                       {"triangle", Wave::Triangle},
                                                       {"noise", Wave::Noise}};
    Voice v;
    const std::string wave = f.Text("wave", "sine");
    const auto it = kWaves.find(wave);
    if (it == kWaves.end())
        f.Fail("\"wave\" must be sine, square, saw, triangle or noise, not \"" + wave + "\"");
    else
        v.wave = it->second;
    v.sweepTime = f.Number("sweepTime", v.sweepTime, 0.0, kMaxSeconds);
    v.sweepLinear = f.Flag("sweepLinear", v.sweepLinear);
    v.duty = f.Number("duty", v.duty, 0.01, 0.99);
    v.vibratoRate = f.Number("vibratoRate", v.vibratoRate, 0.0, 100.0);
    v.vibratoDepth = f.Number("vibratoDepth", v.vibratoDepth, -24.0, 24.0);
    v.tremoloRate = f.Number("tremoloRate", v.tremoloRate, 0.0, 100.0);
    v.tremoloDepth = f.Number("tremoloDepth", v.tremoloDepth, 0.0, 1.0);
    v.fmRatio = f.Number("fmRatio", v.fmRatio, 0.0, 32.0);
    v.fmIndex = f.Number("fmIndex", v.fmIndex, 0.0, 50.0);
    v.fmIndexEnd = f.Number("fmIndexEnd", v.fmIndexEnd, 0.0, 50.0);
    v.lowpass = f.Number("lowpass", v.lowpass, 0.0, kMaxHz);
    v.lowpassEnd = f.Number("lowpassEnd", v.lowpassEnd, 0.0, kMaxHz);
    v.highpass = f.Number("highpass", v.highpass, 0.0, kMaxHz);
    v.resonance = f.Number("resonance", v.resonance, 0.1, 20.0);
    v.drive = f.Number("drive", v.drive, 0.0, 50.0);
    v.gain = f.Number("gain", v.gain, 0.0, 10.0);
    v.env = ReadEnvelope(f.Child("env", json::value_t::object), f.Where(), errors);
    return v;
}

double Semitones(double s) { return std::pow(2.0, s / 12.0); }
double Cents(double c) { return std::pow(2.0, c / 1200.0); }

Layer ReadLayer(const json& node, const std::string& where, std::vector<std::string>& errors) {
    Fields f(node, where, errors);
    Layer layer;
    layer.voice = ReadVoice(f, errors);
    // Noise defaults to frequency 0, at which RenderVoice draws a new random value for each
    // sample; above 0 it holds a value for a whole cycle.
    const bool noise = layer.voice.wave == Wave::Noise;
    layer.voice.freq = f.Number("freq", noise ? 0.0 : 440.0, 0.0, kMaxHz);
    // Detune comes before the bend, so an end pitch derived from "bend" is detuned too; an
    // explicit "freqEnd" is taken as written.
    layer.voice.freq *= Cents(f.Number("detune", 0.0, -1200.0, 1200.0));
    layer.voice.freqEnd = f.Number("freqEnd", 0.0, 0.0, kMaxHz);
    const double bend = f.Number("bend", 0.0, -96.0, 96.0);
    // An explicit "freqEnd" wins over "bend". With 440 Hz and a bend of -12 the end is 220 Hz; a
    // frequency of 0 leaves the end at 0, meaning no sweep.
    if (bend != 0.0 && layer.voice.freqEnd == 0.0) layer.voice.freqEnd = layer.voice.freq * Semitones(bend);
    layer.start = f.Number("start", layer.start, 0.0, kMaxSeconds);
    layer.length = f.Number("length", layer.length, 0.0001, kMaxSeconds);
    layer.repeat = f.Integer("repeat", layer.repeat, 1, 1000);
    layer.interval = f.Number("interval", layer.interval, 0.0, kMaxSeconds);
    layer.intervalGrowth = f.Number("intervalGrowth", layer.intervalGrowth, 0.1, 10.0);
    layer.pitchStep = f.Number("pitchStep", layer.pitchStep, -48.0, 48.0);
    layer.gainStep = f.Number("gainStep", layer.gainStep, 0.0, 4.0);
    f.Finish();
    return layer;
}

Instrument ReadInstrument(const json& node, const std::string& where, std::vector<std::string>& errors) {
    Fields f(node, where, errors);
    Instrument instrument;
    instrument.legato = f.Number("legato", instrument.legato, 0.01, 4.0);
    if (const json* voices = f.Child("voices", json::value_t::array)) {
        for (size_t i = 0; i < voices->size(); ++i) {
            Fields vf((*voices)[i], where + " voice " + std::to_string(i + 1), errors);
            InstrumentVoice iv;
            iv.voice = ReadVoice(vf, errors);
            // Tests that the key is present, not its value, so a noise voice with "freq" 0 still
            // ignores the note's pitch.
            iv.fixedPitch = vf.Has("freq");
            iv.voice.freq = vf.Number("freq", 0.0, 0.0, kMaxHz);
            iv.voice.freqEnd = vf.Number("freqEnd", 0.0, 0.0, kMaxHz);
            iv.ratio = vf.Number("ratio", iv.ratio, 0.01, 64.0);
            iv.ratio *= Cents(vf.Number("detune", 0.0, -1200.0, 1200.0));
            iv.bend = vf.Number("bend", iv.bend, -96.0, 96.0);
            vf.Finish();
            instrument.voices.push_back(iv);
        }
    }
    if (instrument.voices.empty()) f.Fail("needs at least one entry in \"voices\"");
    f.Finish();
    return instrument;
}

Track ReadTrack(const json& node, const std::string& where, const std::map<std::string, Instrument>& instruments,
                std::vector<std::string>& errors) {
    Fields f(node, where, errors);
    Track track;
    const std::string name = f.Text("instrument", "");
    const auto it = instruments.find(name);
    if (it == instruments.end())
        f.Fail("unknown instrument \"" + name + "\"");
    else
        track.instrument = it->second;
    track.gain = f.Number("gain", track.gain, 0.0, 10.0);
    track.transpose = f.Number("transpose", track.transpose, -48.0, 48.0);
    track.repeat = f.Integer("repeat", track.repeat, 1, 1000);
    track.startBeat = f.Number("startBeat", track.startBeat, 0.0, 10000.0);
    std::string error;
    // A missing "notes" parses as an empty list, and a list of rests alone has length but no
    // notes; both are reported.
    const auto notes = ParseNotes(f.Text("notes", ""), error);
    if (!notes)
        f.Fail(error);
    else if (notes->notes.empty())
        f.Fail("\"notes\" has no notes");
    else
        track.notes = *notes;
    f.Finish();
    return track;
}

std::optional<ClipRecipe> ReadClip(const json& node, size_t index, const std::map<std::string, Instrument>& instruments,
                                   std::vector<std::string>& errors) {
    // Nested readers add to the same list, so comparing its size at the end tells whether anything
    // in this clip failed.
    const size_t before = errors.size();
    std::string name;
    // Peeked at before the reader exists because the name is part of the error prefix; without a
    // usable one the clip is called by its position, counted from 1.
    if (node.is_object() && node.contains("name") && node["name"].is_string()) name = node["name"].get<std::string>();
    const std::string where = name.empty() ? "clip " + std::to_string(index + 1) : "clip \"" + name + "\"";
    Fields f(node, where, errors);
    ClipRecipe clip;
    clip.name = f.Text("name", "");
    if (clip.name.empty() || clip.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        f.Fail("\"name\" must be lowercase letters, digits and _");
    clip.rate = f.Integer("rate", clip.rate, 8000, 96000);
    clip.loop = f.Flag("loop", clip.loop);
    clip.seconds = f.Number("seconds", clip.seconds, 0.0, kMaxSeconds);
    clip.peak = f.Number("peak", clip.peak, 0.01, kMaxPeak);
    clip.bpm = f.Number("bpm", clip.bpm, 20.0, 400.0);
    clip.beatsPerBar = f.Integer("beatsPerBar", clip.beatsPerBar, 1, 32);
    const int bars = f.Integer("bars", 0, 0, 1000);
    clip.swing = f.Number("swing", clip.swing, 0.0, 0.9);
    clip.edgeFade = f.Number("edgeFade", clip.edgeFade, 0.0, 1.0);
    // Replaces "seconds" and needs the tempo and bar length read above: 4 bars of 4 beats at 120
    // bpm give 4 * 4 * 60 / 120 = 8 seconds.
    if (bars > 0) clip.seconds = bars * clip.beatsPerBar * 60.0 / clip.bpm;
    if (clip.loop && clip.seconds <= 0.0) f.Fail("a loop needs \"seconds\" or \"bars\"");

    if (const json* echo = f.Child("echo", json::value_t::object)) {
        Fields ef(*echo, where + " echo", errors);
        clip.echo.time = ef.Number("time", clip.echo.time, 0.0, 5.0);
        const double beats = ef.Number("beats", 0.0, 0.0, 16.0);
        // A length in beats overrides "time": half a beat at 120 bpm is 0.25 seconds.
        if (beats > 0.0) clip.echo.time = beats * 60.0 / clip.bpm;
        clip.echo.feedback = ef.Number("feedback", clip.echo.feedback, 0.0, 0.95);
        clip.echo.mix = ef.Number("mix", clip.echo.mix, 0.0, 2.0);
        ef.Finish();
    }
    if (const json* reverb = f.Child("reverb", json::value_t::object)) {
        Fields rf(*reverb, where + " reverb", errors);
        clip.reverb.mix = rf.Number("mix", clip.reverb.mix, 0.0, 2.0);
        clip.reverb.size = rf.Number("size", clip.reverb.size, 0.0, 1.0);
        clip.reverb.damp = rf.Number("damp", clip.reverb.damp, 0.0, 1.0);
        rf.Finish();
    }
    if (const json* layers = f.Child("layers", json::value_t::array))
        for (size_t i = 0; i < layers->size(); ++i)
            clip.layers.push_back(ReadLayer((*layers)[i], where + " layer " + std::to_string(i + 1), errors));
    if (const json* tracks = f.Child("tracks", json::value_t::array)) {
        // Undoes the conversion to seconds: 8 seconds at 120 bpm are 16 beats. The 1e-6 allowed
        // below absorbs rounding, as from note lengths of 1/3.
        const double loopBeats = clip.seconds * clip.bpm / 60.0;
        for (size_t i = 0; i < tracks->size(); ++i) {
            const std::string trackWhere = where + " track " + std::to_string(i + 1);
            Track track = ReadTrack((*tracks)[i], trackWhere, instruments, errors);
            // Two passes of an 8-beat list starting at beat 1 end at beat 17, too long for a
            // 16-beat loop.
            const double beats = track.startBeat + track.repeat * track.notes.beats;
            // A track longer than its loop would fold its end over the start.
            if (clip.loop && beats > loopBeats + 1e-6)
                errors.push_back(trackWhere + ": lasts " + std::to_string(beats) + " beats, the loop has " +
                                 std::to_string(loopBeats));
            clip.tracks.push_back(std::move(track));
        }
    }
    if (clip.layers.empty() && clip.tracks.empty()) f.Fail("needs \"layers\" or \"tracks\"");
    f.Finish();
    if (errors.size() != before) return std::nullopt;
    return clip;
}

// Stable per-voice seeds: a clip sounds the same whatever else is in the file.
uint32_t Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Derives one seed from another and an index. Zero is turned into 1 because the xorshift generator
// in Voice.cpp would stay at zero for good.
uint32_t Mix(uint32_t seed, uint32_t value) {
    uint32_t h = seed ^ (value + 0x9e3779b9u + (seed << 6) + (seed >> 2));
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h != 0 ? h : 1u;
}

void RenderLayer(const Layer& layer, int rate, uint32_t seed, std::vector<float>& out) {
    double start = layer.start;
    double gap = layer.interval;
    double gain = 1.0;
    for (int r = 0; r < layer.repeat; ++r) {
        Voice v = layer.voice;
        // Taken from the copy's number, not carried along like the gain. An end frequency of 0
        // stays 0 under the scaling and so still means no sweep.
        const double shift = Semitones(layer.pitchStep * r);
        v.freq *= shift;
        v.freqEnd *= shift;
        v.gain *= gain;
        RenderVoice(v, start, layer.length, rate, Mix(seed, static_cast<uint32_t>(r)), out);
        start += gap;
        gap *= layer.intervalGrowth;
        gain *= layer.gainStep;
    }
}

// Plays the note list `repeat` times, each pass `notes.beats` later, and renders one voice for
// every pairing of a pitch in the note with a voice of the instrument.
void RenderTrack(const Track& track, const ClipRecipe& clip, uint32_t seed, std::vector<float>& out) {
    const double secondsPerBeat = 60.0 / clip.bpm;
    const double transpose = Semitones(track.transpose);
    // Numbers the rendered voices through all passes, so two equal noise hits get different seeds.
    // Inserting a note shifts the seeds of those after it.
    uint32_t count = 0;
    for (int r = 0; r < track.repeat; ++r) {
        const double offset = track.startBeat + r * track.notes.beats;
        for (const Note& note : track.notes.notes) {
            double beat = offset + note.beat;
            // Only notes on the half beat move, within a tolerance for rounding: with swing 0.5,
            // beat 2.5 becomes 2.75. The position includes `startBeat`, and the note's length
            // stays as written.
            if (clip.swing > 0.0 && std::fabs(beat - std::floor(beat) - 0.5) < 1e-6) beat += clip.swing * 0.5;
            const double gate = note.beats * secondsPerBeat * track.instrument.legato;
            for (double freq : note.freqs) {
                for (const InstrumentVoice& iv : track.instrument.voices) {
                    Voice v = iv.voice;
                    // The note sets the pitch. The voice's own end frequency is cleared because it
                    // would not follow the note; "bend" sets a new one below.
                    if (!iv.fixedPitch && freq > 0.0) {
                        v.freq = freq * iv.ratio * transpose;
                        v.freqEnd = 0.0;
                    } else if (!iv.fixedPitch) {
                        // A pitch of 0 comes from "x". A voice without its own frequency then
                        // falls back to 440 Hz times its ratio, untransposed, and keeps its
                        // "freqEnd".
                        v.freq = 440.0 * iv.ratio;
                    }
                    // Fixed-pitch voices bend too, unless they name an end frequency: 100 Hz with
                    // a bend of -12 falls to 50 Hz.
                    if (iv.bend != 0.0 && v.freqEnd == 0.0) v.freqEnd = v.freq * Semitones(iv.bend);
                    v.gain *= track.gain * note.velocity;
                    RenderVoice(v, beat * secondsPerBeat, gate, clip.rate, Mix(seed, ++count), out);
                }
            }
        }
    }
}
}  // namespace

std::vector<ClipRecipe> LoadRecipes(const json& doc, std::vector<std::string>& errors) {
    std::vector<ClipRecipe> clips;
    if (!doc.is_object()) {
        errors.push_back("recipes: the document must be an object with \"instruments\" and \"clips\"");
        return clips;
    }
    Fields top(doc, "recipes", errors);
    std::map<std::string, Instrument> instruments;
    if (const json* list = top.Child("instruments", json::value_t::object))
        for (const auto& [name, node] : list->items())
            instruments[name] = ReadInstrument(node, "instrument \"" + name + "\"", errors);
    std::set<std::string> names;
    if (const json* list = top.Child("clips", json::value_t::array)) {
        for (size_t i = 0; i < list->size(); ++i) {
            auto clip = ReadClip((*list)[i], i, instruments, errors);
            if (!clip) continue;
            // Only clips that loaded claim a name, so a rejected clip does not block a later one
            // that uses the same name.
            if (!names.insert(clip->name).second) {
                errors.push_back("clip \"" + clip->name + "\": the name is used twice; the later one is left out");
                continue;
            }
            clips.push_back(std::move(*clip));
        }
    } else {
        top.Fail("needs a \"clips\" list");
    }
    top.Finish();
    return clips;
}

std::optional<Rendered> RenderClip(const ClipRecipe& clip, std::string& error) {
    Rendered out;
    out.name = clip.name;
    out.rate = clip.rate;
    out.loop = clip.loop;
    const uint32_t seed = Hash(clip.name);
    for (size_t i = 0; i < clip.layers.size(); ++i)
        RenderLayer(clip.layers[i], clip.rate, Mix(seed, static_cast<uint32_t>(i)), out.samples);
    // The offset of 1000 keeps the indices mixed into track seeds apart from those of layers as
    // long as a clip has no more than 1000 layers.
    for (size_t i = 0; i < clip.tracks.size(); ++i)
        RenderTrack(clip.tracks[i], clip, Mix(seed, static_cast<uint32_t>(1000 + i)), out.samples);

    // Echo and reverb lengthen the buffer, so they must run before FoldLoop, which wraps their
    // tails into the start. Echo comes first, so its repeats get reverb too. Scaling waits until
    // after the fold, because the added tails change the peak.
    ApplyEcho(out.samples, clip.rate, clip.echo);
    ApplyReverb(out.samples, clip.rate, clip.reverb);
    RemoveDc(out.samples, clip.rate);
    // Length in samples: 8 seconds at 44100 Hz are 352800. It is 0 for a one-shot without a set
    // length, while ReadClip refuses a loop without one.
    const size_t fixed = static_cast<size_t>(std::llround(clip.seconds * clip.rate));
    if (clip.loop) FoldLoop(out.samples, fixed);
    if (!Normalize(out.samples, clip.peak)) {
        error = "clip \"" + clip.name + "\" renders only silence";
        return std::nullopt;
    }
    if (clip.loop) {
        FadeEdges(out.samples, clip.rate, clip.edgeFade, clip.edgeFade);
    } else {
        // Below -66 dB is silence in a phone speaker; a short fade keeps the cut from clicking.
        TrimTail(out.samples, 0.0005f);
        // Runs after trimming, and both cuts a longer clip and pads a shorter one with silence;
        // the fade follows so that it falls on the final end.
        if (fixed > 0) out.samples.resize(fixed, 0.0f);
        FadeEdges(out.samples, clip.rate, 0.0, 0.004);
    }
    // The mixdown must leave its headroom whatever the steps above did.
    if (const float peak = Peak(out.samples); peak > kMaxPeak + 1e-6) {
        error = "clip \"" + clip.name + "\" peaks at " + std::to_string(20 * std::log10(peak)) + " dBFS, above -1 dBFS";
        return std::nullopt;
    }
    return out;
}

}  // namespace synth
