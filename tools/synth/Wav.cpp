/*
 * Builds the whole WAV in memory, a 44-byte header followed by little-endian 16-bit samples, then
 * writes it out in one call. The header sizes are worked out from the sample count up front, so
 * the sample loop must append exactly two bytes per sample.
 */
#include "synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {
namespace {
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, static_cast<uint32_t>(rate));
    // Bytes per second: one channel of two bytes, so a rate of 44100 gives 88200.
    Put32(bytes, static_cast<uint32_t>(rate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (float s : samples) {
        // 0.5 scales to 16383.5 and rounds to 16384; 1.7 is clamped first and gives 32767, which
        // still fits int16_t.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(bytes, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xffff);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Tested after close, because buffered bytes may only reach the disk then; a failed open ends
    // up here too.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace synth
