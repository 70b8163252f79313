#pragma once
// Writes mono 16-bit PCM WAV files, the one format every platform's mixer reads.
#include <string>
#include <vector>

namespace synth {

// Samples are clamped to full scale. False, with `error` naming the file, when it cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error);

}  // namespace synth
