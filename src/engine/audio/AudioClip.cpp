#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

std::shared_ptr<AudioClip> Fail(std::string* error, const std::string& name, const char* why) {
    if (error) *error = name + ": " + why;
    return nullptr;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name,
                                              std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, name, "not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    // Chunks are walked by their declared sizes, each checked against what is left, so a lying
    // size can neither read past the buffer nor loop forever.
    size_t pos = 12;
    while (bytes.size() - pos >= 8) {
        const uint8_t* header = bytes.data() + pos;
        const uint32_t size = ReadU32(header + 4);
        const size_t left = bytes.size() - pos - 8;
        const uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16 || size > left) return Fail(error, name, "truncated format chunk");
            format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = ReadU32(body + 4);
            blockAlign = ReadU16(body + 12);
            bits = ReadU16(body + 14);
            if (format == kFormatExtensible && size >= 26) format = ReadU16(body + 24);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Writers that stream sometimes leave the size unset; take what the file holds.
            data = body;
            dataSize = size > left ? left : size;
            if (haveFormat) break;
        }
        const size_t advance = 8 + static_cast<size_t>(size) + (size & 1u);
        if (advance > bytes.size() - pos) break;
        pos += advance;
    }

    if (!haveFormat) return Fail(error, name, "no format chunk");
    if (format != kFormatPcm) return Fail(error, name, "not PCM");
    if (bits != 16) return Fail(error, name, "only 16-bit samples are supported");
    if (channels != 1 && channels != 2) return Fail(error, name, "only mono or stereo");
    if (rate == 0 || rate > 384000) return Fail(error, name, "bad sample rate");
    if (blockAlign != channels * 2) return Fail(error, name, "bad block alignment");
    if (data == nullptr) return Fail(error, name, "no data chunk");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    const size_t frames = dataSize / blockAlign;
    clip->samples.resize(frames * channels);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path,
                                              std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path.string() + ": cannot open";
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return FromWav(bytes, path.stem().string(), error);
}

}  // namespace engine
