/*
 * Shapes a finished clip, held as one channel of float samples, in place. Echo and reverb lengthen
 * the buffer to make room for their tails; folding wraps such a tail back onto the start of a
 * loop, while trimming cuts the quiet end off. The functions share no state, so the caller's order
 * decides the result: a level set by normalizing holds only until a later step changes the
 * samples. The headroom check works on recorded peaks alone, not on samples.
 */
#include "synth/Mixdown.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {
// Repeats until a tail falls below -60 dB, capped so a feedback near 1 stays finite.
size_t TailRepeats(double feedback) {
    if (feedback <= 0.0) return 1;
    if (feedback >= 0.999) return 40;
    // Solves feedback^n = 0.001 for n, plus one repeat to spare: 0.5 gives 10 + 1 = 11, while 0.9
    // would need 67 and is held to 40.
    return std::min<size_t>(40, static_cast<size_t>(std::ceil(std::log(0.001) / std::log(feedback))) + 1);
}

// Freeverb's tuning, given at 44.1 kHz and scaled to the clip's rate.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpasses[] = {556, 441, 341, 225};
}  // namespace

void ApplyEcho(std::vector<float>& samples, int rate, const Echo& echo) {
    if (echo.time <= 0.0 || echo.mix <= 0.0 || rate <= 0) return;
    // At least one sample, since with a delay of 0 the loop below would read wet[i] before it is
    // written. A time of 0.25 s at 44100 Hz is 11025 samples.
    const size_t delay = std::max<size_t>(1, static_cast<size_t>(std::llround(echo.time * rate)));
    const size_t dry = samples.size();
    samples.resize(dry + delay * TailRepeats(echo.feedback), 0.0f);
    std::vector<float> wet(samples.size(), 0.0f);
    // Must run forwards, because each repeat is built from the one before it. With feedback 0.5
    // and mix 0.4 a click comes back at 0.4, 0.2, 0.1 and so on.
    for (size_t i = delay; i < samples.size(); ++i) {
        const float in = i - delay < dry ? samples[i - delay] : 0.0f;
        wet[i] = in + static_cast<float>(echo.feedback) * wet[i - delay];
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += static_cast<float>(echo.mix) * wet[i];
}

void ApplyReverb(std::vector<float>& samples, int rate, const Reverb& reverb) {
    if (reverb.mix <= 0.0 || rate <= 0) return;
    const double scale = rate / 44100.0;
    // Maps size 0..1 to 0.7..0.98, which stays below 1 so that the combs die away.
    const double feedback = 0.7 + 0.28 * std::clamp(reverb.size, 0.0, 1.0);
    const double damp = std::clamp(reverb.damp, 0.0, 1.0);
    // The last comb is the longest, so its repeats set the tail: size 0 needs 21 of them, 33957
    // samples at 44.1 kHz.
    const size_t longest = static_cast<size_t>(kCombs[7] * scale);
    const size_t dry = samples.size();
    samples.resize(dry + longest * TailRepeats(feedback), 0.0f);

    std::vector<float> wet(samples.size(), 0.0f);
    for (int length : kCombs) {
        std::vector<float> line(std::max<size_t>(1, static_cast<size_t>(length * scale)), 0.0f);
        double store = 0.0;
        size_t at = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const float out = line[at];
            // A low-pass inside the feedback path, so highs fade faster than lows. Damp 0 leaves
            // the signal as it is; damp 1 keeps store at 0, so each comb sounds once.
            store = out * (1.0 - damp) + store * damp;
            const double in = i < dry ? samples[i] * 0.015 : 0.0;
            line[at] = static_cast<float>(in + store * feedback);
            wet[i] += out;
            if (++at == line.size()) at = 0;
        }
    }
    // The combs run side by side and add up in wet; these run in series, each reworking the
    // previous one's output.
    for (int length : kAllpasses) {
        std::vector<float> line(std::max<size_t>(1, static_cast<size_t>(length * scale)), 0.0f);
        size_t at = 0;
        for (float& w : wet) {
            const float delayed = line[at];
            const float in = w;
            w = delayed - in;
            line[at] = in + delayed * 0.5f;
            if (++at == line.size()) at = 0;
        }
    }
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += static_cast<float>(3.0 * reverb.mix) * wet[i];
}

void RemoveDc(std::vector<float>& samples, int rate) {
    if (rate <= 0) return;
    // Pole of a one-pole high-pass with its corner near 20 Hz; at 44100 Hz it is about 0.99715.
    const double r = 1.0 - 6.283185307179586 * 20.0 / rate;
    double lastIn = 0.0, lastOut = 0.0;
    for (float& s : samples) {
        const double out = s - lastIn + r * lastOut;
        lastIn = s;
        lastOut = out;
        s = static_cast<float>(out);
    }
}

void FoldLoop(std::vector<float>& samples, size_t length) {
    if (length == 0) return;
    if (samples.size() < length) {
        samples.resize(length, 0.0f);
        return;
    }
    // With length 4 and 10 samples, indexes 4 to 9 land on 0, 1, 2, 3, 0, 1, so a tail longer than
    // the loop wraps repeatedly.
    for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
}

void FadeEdges(std::vector<float>& samples, int rate, double fadeIn, double fadeOut) {
    const size_t n = samples.size();
    // Capped at the clip's length. A zero-length fade skips its loop, and with it the division by
    // zero.
    const size_t in = std::min(n, static_cast<size_t>(std::max(fadeIn, 0.0) * rate));
    const size_t out = std::min(n, static_cast<size_t>(std::max(fadeOut, 0.0) * rate));
    // Raised-cosine ramps: no corner for the ear to hear.
    for (size_t i = 0; i < in; ++i)
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * i / in));
    // Counts back from the end, so the very last sample becomes 0.
    for (size_t i = 0; i < out; ++i)
        samples[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(3.141592653589793 * i / out));
}

// Stops at the last sample that reaches the threshold, so quiet gaps inside the clip survive; a
// clip that is quiet throughout ends up empty.
void TrimTail(std::vector<float>& samples, float threshold) {
    size_t end = samples.size();
    while (end > 0 && std::fabs(samples[end - 1]) < threshold) --end;
    samples.resize(end);
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

bool Normalize(std::vector<float>& samples, double peak) {
    const float now = Peak(samples);
    // A silent or empty clip is left untouched, as the gain would be a division by almost zero.
    if (now <= 1e-9f) return false;
    const float gain = static_cast<float>(peak / now);
    for (float& s : samples) s *= gain;
    return true;
}

std::string CheckMixHeadroom(const std::vector<ClipPeak>& clips) {
    const ClipPeak* music = nullptr;
    const ClipPeak* effect = nullptr;
    for (const ClipPeak& c : clips) {
        const bool isMusic = c.name.rfind("music_", 0) == 0;
        // A reference to the pointer, so the assignment below updates whichever of the two slots
        // fits this clip. Looping clips that are not music are passed over.
        const ClipPeak*& loudest = isMusic ? music : effect;
        if ((isMusic || !c.loop) && (!loudest || c.peak > loudest->peak)) loudest = &c;
    }
    // Assumes the worst case, both peaks falling on the same instant: 0.6 and 0.4 sum to 1.0,
    // which is 0 dBFS. An empty string means the pair fits or one kind is absent.
    if (!music || !effect || music->peak + effect->peak <= kMaxPeak + 1e-6) return {};
    return "music \"" + music->name + "\" (peak " + std::to_string(music->peak) + ") and effect \"" + effect->name +
           "\" (peak " + std::to_string(effect->peak) + ") sum to " +
           std::to_string(20 * std::log10(music->peak + effect->peak)) + " dBFS in the game's mix, above -1 dBFS";
}

}  // namespace synth
