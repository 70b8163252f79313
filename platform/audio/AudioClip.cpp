/*
 * Makes clips from WAV or Ogg Vorbis bytes by reading their headers, without decoding any sound.
 * Load looks in the cache, finds the file and hands its bytes to Make, which picks a parser and
 * fills the clip from the Format it returns. Load then drops the samples of long PCM clips,
 * leaving them to be read from the file during play. Failures are cached as null, and each clip
 * made gets a serial that back-ends can key their own data by.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/data/Resources.h"

namespace {
// Filled by one of the parsers; pcm keeps size 0 unless the samples can be played as they lie in
// the file.
struct Format {
    float length = 0;
    int frequency = 0;
    int channels = 0;
    AudioClip::Pcm pcm;
};

// Little-endian whatever the machine: 44 AC 00 00 in hex gives 44100. The top byte is widened to
// unsigned first, so that shifting it cannot overflow a signed int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// RIFF/WAVE: the "fmt " chunk says how many bytes a second takes, "data" how many there are.
bool ParseWav(const std::vector<unsigned char>& b, Format& f, std::string& why) {
    const size_t n = b.size();
    if (n < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0, tag = 0, bits = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= n;) {
        const unsigned char* chunk = b.data() + at;
        const size_t size = U32(chunk + 4);
        const size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Leaving the loop here ends in the "no format chunk" message below.
            if (size < 16 || body + 16 > n) break;
            tag = U16(b.data() + body);
            f.channels = U16(b.data() + body + 2);
            f.frequency = static_cast<int>(U32(b.data() + body + 4));
            byteRate = U32(b.data() + body + 8);
            blockAlign = U16(b.data() + body + 12);
            bits = U16(b.data() + body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without the byte rate the length cannot be worked out, so the format has to come
            // before the data.
            if (!haveFormat) break;
            if (f.channels <= 0 || f.frequency <= 0 || byteRate == 0 || blockAlign == 0) {
                why = "its format chunk is damaged";
                return false;
            }
            // A cut-off file plays what it has.
            const size_t bytes = std::min(size, n - body) / blockAlign * blockAlign;
            // At 88200 bytes a second, 176400 bytes last 2 seconds. The count is already cut to
            // whole frames: 1001 bytes with a blockAlign of 4 count as 1000.
            f.length = static_cast<float>(double(bytes) / byteRate);
            // Plain 8- or 16-bit PCM can be played from the file's own bytes.
            if (tag == 1 && (bits == 8 || bits == 16) && blockAlign == f.channels * bits / 8)
                f.pcm = {body, bytes, bits};
            return true;
        }
        // Chunks of other kinds are skipped the same way; one of 5 bytes moves on by 8 + 5 + 1 =
        // 14.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    why = haveFormat ? "it has no sound data" : "it has no format chunk";
    return false;
}

// Ogg Vorbis: the rate is in the identification header, the sample count in the
// granule position of the last page.
bool ParseOgg(const std::vector<unsigned char>& b, Format& f, std::string& why) {
    const size_t n = b.size();
    // The minimum size also keeps n - 27 in the backward search from wrapping below zero.
    if (n < 28 || std::memcmp(b.data(), "OggS", 4) != 0) {
        why = "not an Ogg file";
        return false;
    }
    const unsigned char* id = nullptr;
    // The packet is looked for only near the start, and the bound of 16 keeps the channel count
    // and rate read below inside the buffer.
    for (size_t i = 0; i + 16 <= n && i < 512; ++i)
        if (b[i] == 1 && std::memcmp(b.data() + i + 1, "vorbis", 6) == 0) {
            id = b.data() + i;
            break;
        }
    if (!id) {
        why = "not an Ogg Vorbis stream";
        return false;
    }
    f.channels = id[11];
    f.frequency = static_cast<int>(U32(id + 12));
    int64_t granule = -1;
    // Goes backwards from the last place where a whole 27-byte page header fits, so the first
    // usable page found is the last in the file.
    for (size_t i = n - 27 + 1; i-- > 0;)
        if (std::memcmp(b.data() + i, "OggS", 4) == 0 && b[i + 4] == 0) {
            granule = static_cast<int64_t>(U32(b.data() + i + 6) | (uint64_t(U32(b.data() + i + 10)) << 32));
            // A page on which no packet ends carries -1, so the search goes on to an earlier one.
            if (granule >= 0) break;
        }
    if (f.channels <= 0 || f.frequency <= 0 || granule < 0) {
        why = "its Vorbis header is damaged";
        return false;
    }
    // The granule position counts samples per channel, so 96000 at 48000 Hz is 2 seconds whatever
    // the channel count.
    f.length = static_cast<float>(double(granule) / f.frequency);
    return true;
}

struct Cache {
    std::unordered_map<std::string, AudioClipRef> clips;  // null: known missing
    // ClearCache leaves this alone, so clips loaded afterwards do not share a serial with clips
    // still held elsewhere.
    uint64_t nextSerial = 1;
};
Cache& C() {
    static Cache* c = new Cache;  // clips may outlive static teardown in other objects
    return *c;
}

// Only a dot in the last part of the path counts: "a.b/click" has no extension.
bool HasExtension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}
}  // namespace

// Not cached: every call makes a separate clip, even under a name already used.
AudioClipRef AudioClip::FromBytes(const std::string& name, std::vector<unsigned char> bytes) {
    return Make(name, std::move(bytes));
}

std::shared_ptr<AudioClip> AudioClip::Make(const std::string& name, std::vector<unsigned char> bytes) {
    Format f;
    std::string why;
    // The content decides, not the file's extension.
    const bool isOgg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (!(isOgg ? ParseOgg(bytes, f, why) : ParseWav(bytes, f, why))) {
        Log::Error("audio clip " + name + ": " + why + "; it will not play");
        return nullptr;
    }
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = name;
    clip->bytes_ = std::move(bytes);
    clip->length_ = f.length;
    clip->frequency_ = f.frequency;
    clip->channels_ = f.channels;
    clip->pcm_ = f.pcm;
    clip->serial_ = C().nextSerial++;
    return clip;
}

AudioClipRef AudioClip::Load(const std::string& name) {
    auto& cache = C().clips;
    // A remembered miss is returned here as null, without a second error line.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::vector<std::string> files;
    if (HasExtension(name)) files = {name};
    else files = {name + ".wav", name + ".ogg"};
    AudioClipRef clip;
    bool found = false;
    for (const std::string& file : files) {
        if (!Resources::Exists(file)) continue;
        found = true;
        auto bytes = Resources::ReadBytes(file);
        std::shared_ptr<AudioClip> made = bytes ? Make(name, std::move(*bytes)) : nullptr;
        // The channel limit matches what the mixer back-end accepts for streaming; a clip with
        // more keeps its bytes in memory.
        if (made && made->pcm_.size >= StreamFrom() && made->channels_ <= 8) {
            // Checked whole like any other; from now on only the header is kept.
            made->bytes_.resize(made->pcm_.offset);
            made->bytes_.shrink_to_fit();
            // The full file name, since name may lack the extension.
            made->streamFile_ = file;
        }
        clip = made;
        // The first file that exists settles it: if the .wav cannot be read, the .ogg is not
        // tried.
        break;
    }
    if (!found)
        Log::Error("audio clip " + name + ": no " + files.front() + (files.size() > 1 ? " or " + files.back() : "") +
                   " in the assets; it will not play");
    cache[name] = clip;
    return clip;
}

// Clips still held elsewhere live on; the others are destroyed here and released from the
// back-end.
void AudioClip::ClearCache() { C().clips.clear(); }

namespace {
size_t gStreamFrom = 256 * 1024;
}
size_t AudioClip::StreamFrom() { return gStreamFrom; }
// Affects later loads only; clips already made stay as they are.
void AudioClip::SetStreamFrom(size_t bytes) { gStreamFrom = bytes; }

// Runs before the members are destroyed, so a back-end playing straight from bytes_ lets go while
// they still exist.
AudioClip::~AudioClip() { audio_detail::ReleaseClip(serial_); }
