#pragma once
// One synthesized note: an oscillator with pitch sweep, vibrato, FM, filters, drive, tremolo and
// an ADSR envelope, added into a mono float buffer. The same voice and seed give the same samples.
#include <cstdint>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    double attack = 0.002;  // seconds from silence to full
    double decay = 0.2;     // seconds from full down to the sustain level
    double sustain = 0.0;   // level held while the note is held
    double release = 0.05;  // seconds from the held level to silence once the note is let go
    double curve = 2.0;     // shape of decay and release: 1 is linear, higher drops faster at first

    // Level at `t` seconds after the note began, for a note held `gate` seconds.
    double Level(double t, double gate) const;
};

struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440.0;       // Hz at the start; for noise, 0 is white and above 0 a stepped noise
    double freqEnd = 0.0;      // Hz reached at the end of the sweep; 0 keeps `freq`
    double sweepTime = 0.0;    // seconds the sweep (pitch, filter, FM) takes; 0 = the held time
    bool sweepLinear = false;  // sweeps are even in pitch unless set
    double duty = 0.5;         // square: fraction of the period spent high
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // semitones
    double tremoloRate = 0.0;  // Hz
    double tremoloDepth = 0.0; // 0..1 of the level
    double fmRatio = 0.0;      // sine modulator at freq * ratio; 0 = no FM
    double fmIndex = 0.0;      // modulation depth in radians at the start
    double fmIndexEnd = -1.0;  // depth at the end of the sweep; below 0 keeps `fmIndex`
    double lowpass = 0.0;      // Hz, 0 = off
    double lowpassEnd = 0.0;   // Hz reached at the end of the sweep; 0 keeps `lowpass`
    double highpass = 0.0;     // Hz, 0 = off
    double resonance = 0.707;  // Q of both filters
    double drive = 0.0;        // soft saturation, 0 = clean
    double gain = 1.0;
    Envelope env;
};

// Adds `v`, held for `gate` seconds, into `out` from `start` seconds on; grows `out` to fit the release.
// Without sustain the note is held at least through its attack and decay, like a struck bar.
void RenderVoice(const Voice& v, double start, double gate, int rate, uint32_t seed, std::vector<float>& out);

}  // namespace synth
