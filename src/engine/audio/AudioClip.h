#pragma once
// A sound as decoded PCM: signed 16-bit samples, interleaved by channel, at the clip's own rate.
// Clips are shared and immutable once loaded; backends cache their own copy per clip.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int channels = 1;   // 1 (mono) or 2 (stereo)
    int frequency = 0;  // sample frames per second
    std::vector<int16_t> samples;

    int SampleFrames() const {
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    // Seconds at pitch 1.
    double Length() const {
        return frequency > 0 ? static_cast<double>(SampleFrames()) / frequency : 0.0;
    }

    // Decodes a RIFF/WAVE file holding 16-bit PCM, mono or stereo, at any rate. Unknown chunks
    // are skipped. On malformed or unsupported data returns nullptr and, when given, sets
    // `error` to a one-line reason.
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path,
                                              std::string* error = nullptr);
};

}  // namespace engine
