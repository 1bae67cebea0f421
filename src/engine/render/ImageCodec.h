#pragma once
// Encoding textures as PNG, JPEG and OpenEXR files, and decoding PNG and JPEG files into
// textures. An RGB24 texture is written without its alpha channel (JPEG never has one).
//
// The EXR writer is our own: a single-part scanline file, uncompressed, half-float channels
// (A, B, G, R, or B, G, R without alpha), each value the stored byte / 255.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Each returns the file's bytes, or nothing for a texture that is not valid (see
// Texture::IsValid; a painted texture is painted first).
std::vector<uint8_t> EncodeToPNG(const Texture& texture);
// `quality` from 1 (smallest) to 100 (best); values outside are clamped.
std::vector<uint8_t> EncodeToJPG(const Texture& texture, int quality = 75);
std::vector<uint8_t> EncodeToEXR(const Texture& texture);
// An icon file (.ico, as browsers ask for /favicon.ico) holding each picture as a PNG, in the
// order given; nothing when there are none, or one is not valid or is wider or taller than 256.
std::vector<uint8_t> EncodeToICO(std::span<const Texture> pictures);

// A PNG or JPEG image as an RGBA texture (RGB24 when the file has no alpha); nothing when the
// bytes are not an image that can be read.
std::optional<Texture> DecodeImage(std::span<const uint8_t> bytes);

}  // namespace engine
