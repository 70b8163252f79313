#pragma once
// A sound loaded by name from the assets ("Sounds/click" finds Sounds/click.wav, else
// Sounds/click.ogg). Clips are shared and cached by name; a clip that cannot be found
// or read is null, with one error line naming it, and playing null is silent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip {
public:
    // Null when no file is there or it is not a WAV or Ogg Vorbis sound; the miss is
    // remembered, so asking again does not repeat the error.
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    // A clip from bytes already in memory; `name` is what logs and the debug view show.
    static std::shared_ptr<const AudioClip> FromBytes(const std::string& name, std::vector<unsigned char> bytes);
    // Forgets every cached clip and miss (tests that swap the assets folder).
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds of sound, from the decoded data
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // The file as read; the mixer decodes it when the clip first plays. For a clip read as
    // it plays (streamFile), only the part before the samples.
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    // The resource a long PCM clip's samples are read from as it plays (at pcm().offset in
    // that file); empty when they are in bytes(). Music loops are megabytes each.
    const std::string& streamFile() const { return streamFile_; }
    // PCM clips of at least this many bytes of samples are read as they play.
    static size_t StreamFrom();
    static void SetStreamFrom(size_t bytes);  // tests
    // Where a WAV's samples lie in bytes() when they are plain little-endian PCM of 8 or
    // 16 bits, whole frames only; size 0 for anything else.
    struct Pcm {
        size_t offset = 0;
        size_t size = 0;
        int bits = 0;
    };
    const Pcm& pcm() const { return pcm_; }
    uint64_t serial() const { return serial_; }  // never reused, unlike addresses

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> Make(const std::string& name, std::vector<unsigned char> bytes);
    std::string name_;
    std::vector<unsigned char> bytes_;
    std::string streamFile_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    Pcm pcm_;
    uint64_t serial_ = 0;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;
