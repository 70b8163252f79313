/*
 * Renders one voice by adding its samples into a shared buffer. RenderVoice works out the pitch
 * sweep, oscillator, filters, drive and level sample by sample; Envelope::Level shapes the
 * loudness from the time and the held length (the gate). Oscillator phase, filter state and noise
 * state carry over from sample to sample within one call and start afresh in the next, so voices
 * do not affect one another.
 */
#include "synth/Voice.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// Sweeps are even in pitch (exponential) when both ends are above zero.
double Sweep(double from, double to, double u, bool linear) {
    if (from == to) return from;
    // A ratio needs both ends above zero, so a sweep touching 0 runs straight. Halfway from 440 to
    // 880 the straight path gives 660 and the exponential one about 622.
    if (linear || from <= 0.0 || to <= 0.0) return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

// Softens the jump of a naive saw or square so high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
    // `t` is the phase, 0 to 1, and `dt` the phase step per sample. The correction is nonzero only
    // within one step of the wrap; at phase 0 it is -1, which lifts a saw from -1 to 0, the middle
    // of its jump.
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// xorshift32: fixed and portable, unlike the standard distributions.
double NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int32_t>(state) / 2147483648.0;
}

// Two-pole state-variable filter (trapezoidal); stable under fast cutoff sweeps.
struct Svf {
    double ic1 = 0.0, ic2 = 0.0;
    double lastCutoff = -1.0, k = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    void Step(double x, double cutoff, double q, int rate, double& low, double& high) {
        // The upper limit keeps the tangent below short of its pole at half the sample rate.
        cutoff = std::clamp(cutoff, 10.0, 0.45 * rate);
        // Coefficients are worked out anew only when the cutoff moves, so a change of `q` alone
        // goes unnoticed; RenderVoice passes a constant one.
        if (cutoff != lastCutoff) {
            lastCutoff = cutoff;
            const double g = std::tan(kTwoPi * 0.5 * cutoff / rate);
            k = 1.0 / std::max(q, 0.1);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        low = v2;
        high = x - k * v1 - v2;
    }
};
}  // namespace

double Envelope::Level(double t, double gate) const {
    auto held = [this](double u) {
        // Attack and decay times of 0 fail these tests, so nothing is divided by zero.
        if (u < attack) return u / attack;
        u -= std::max(attack, 0.0);
        if (u < decay) return sustain + (1.0 - sustain) * std::pow(1.0 - u / decay, curve);
        return sustain;
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double after = t - gate;
    if (release <= 0.0 || after >= release) return 0.0;
    // Falls from the level reached at the gate: with an attack of 0.1 and a gate of 0.05 the
    // release starts at 0.5, without a jump.
    return held(gate) * std::pow(1.0 - after / release, curve);
}

void RenderVoice(const Voice& v, double start, double gate, int rate, uint32_t seed, std::vector<float>& out) {
    if (rate <= 0 || gate <= 0.0) return;
    // A struck note (no sustain) rings out its decay however short the note is written.
    if (v.env.sustain <= 0.0) gate = std::max(gate, std::max(v.env.attack, 0.0) + v.env.decay);
    const double total = gate + std::max(v.env.release, 0.0);
    const size_t first = static_cast<size_t>(std::llround(std::max(start, 0.0) * rate));
    const size_t count = static_cast<size_t>(std::ceil(total * rate));
    if (out.size() < first + count) out.resize(first + count, 0.0f);

    const double sweep = v.sweepTime > 0.0 ? v.sweepTime : gate;
    const double freqEnd = v.freqEnd > 0.0 ? v.freqEnd : v.freq;
    const double lowpassEnd = v.lowpassEnd > 0.0 ? v.lowpassEnd : v.lowpass;
    const double fmEnd = v.fmIndexEnd >= 0.0 ? v.fmIndexEnd : v.fmIndex;
    // Scales the driven signal so that an input of 1 still comes out as 1.
    const double driveNorm = v.drive > 0.0 ? std::tanh(v.drive) : 1.0;

    Svf lowFilter, highFilter;
    uint32_t noise = seed != 0 ? seed : 0x9e3779b9u;
    double phase = 0.0, modPhase = 0.0, held = NextNoise(noise);

    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = std::min(t / sweep, 1.0);
        double f = Sweep(v.freq, freqEnd, u, v.sweepLinear);
        if (v.vibratoDepth != 0.0 && v.vibratoRate > 0.0)
            f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoRate * t));
        const double dt = std::max(f, 0.0) / rate;

        double s = 0.0;
        switch (v.wave) {
            case Wave::Sine: {
                double mod = 0.0;
                if (v.fmRatio > 0.0) {
                    mod = Sweep(v.fmIndex, fmEnd, u, true) * std::sin(kTwoPi * modPhase);
                    modPhase += dt * v.fmRatio;
                    modPhase -= std::floor(modPhase);
                }
                s = std::sin(kTwoPi * phase + mod);
                break;
            }
            case Wave::Square: {
                s = phase < v.duty ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                // The falling edge lies at phase `duty`, so the phase is shifted to put that edge
                // at 0.
                s -= PolyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
                break;
            }
            case Wave::Saw: s = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Wave::Triangle:
                s = phase < 0.25 ? 4.0 * phase : (phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0);
                break;
            case Wave::Noise:
                if (f <= 0.0) {
                    s = NextNoise(noise);
                } else {
                    // Keeps one value per cycle: at 441 Hz and a rate of 44100 a new one comes
                    // about every 100 samples.
                    if (phase + dt >= 1.0) held = NextNoise(noise);
                    s = held;
                }
                break;
        }
        phase += dt;
        phase -= std::floor(phase);

        double low = 0.0, high = 0.0;
        if (v.lowpass > 0.0) {
            lowFilter.Step(s, Sweep(v.lowpass, lowpassEnd, u, v.sweepLinear), v.resonance, rate, low, high);
            s = low;
        }
        if (v.highpass > 0.0) {
            highFilter.Step(s, v.highpass, v.resonance, rate, low, high);
            s = high;
        }
        if (v.drive > 0.0) s = std::tanh(v.drive * s) / driveNorm;

        double level = v.env.Level(t, gate) * v.gain;
        // Swings between full level and 1 minus the depth, starting at full: a depth of 0.4 dips
        // to 0.6.
        if (v.tremoloDepth > 0.0 && v.tremoloRate > 0.0)
            level *= 1.0 - v.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * v.tremoloRate * t));
        out[first + i] += static_cast<float>(s * level);
    }
}

}  // namespace synth
