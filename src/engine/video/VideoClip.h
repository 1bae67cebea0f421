#pragma once
// A short silent video as a frame sequence of our own format: the frames laid out on one sheet
// image, left to right and then top to bottom, played at a fixed rate. On disk a clip is a JSON
// description beside its sheet (PNG or JPEG):
//
//   {"sheet": "promo1.png", "frameWidth": 160, "frameHeight": 90, "frameCount": 24,
//    "frameRate": 12}
//
// "sheet" is a file name in the description's folder (no folders, no "..").
//
// A clip made in code can leave its sheet to be painted when it is first drawn (Painted): its
// sheet is a painted texture (Texture::Painted), so a screen that offers several clips and shows
// one of them pays only for the one a host draws, and a host that draws nothing pays for none.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct VideoClip {
    std::string name;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 0;
    float frameRate = 12;
    // The sheet's size, known before a painted sheet is painted.
    int sheetWidth = 0;
    int sheetHeight = 0;

    // The sheet image (a painted clip's is painted when it is first drawn or read).
    std::shared_ptr<const Texture> Sheet() const { return sheet_; }

    int Columns() const { return frameWidth > 0 ? sheetWidth / frameWidth : 0; }
    // Seconds for one pass through the frames.
    double Length() const {
        return frameRate > 0 ? frameCount / static_cast<double>(frameRate) : 0;
    }
    // The frame's part of the sheet as a UV rectangle (origin at the bottom left).
    Rect FrameUv(int frame) const;

    // A clip over a sheet already in memory; nullptr when the sizes do not fit the sheet.
    static std::shared_ptr<VideoClip> FromSheet(std::string name,
                                                std::shared_ptr<const Texture> sheet,
                                                int frameWidth, int frameHeight, int frameCount,
                                                float frameRate, std::string* error = nullptr);
    // A clip whose sheetWidth x sheetHeight sheet `paint` makes when the sheet is first drawn
    // or its pixels first read; nullptr when the sizes do not fit. A painted image of another
    // size is replaced by a blank sheet (and logged), so that the frame rectangles stay true.
    // The sheet is GPU-only: a drawing host frees its pixels once they are uploaded.
    static std::shared_ptr<VideoClip> Painted(std::string name, int sheetWidth, int sheetHeight,
                                              int frameWidth, int frameHeight, int frameCount,
                                              float frameRate, std::function<Texture()> paint,
                                              std::string* error = nullptr);
    // Reads a description file and its sheet; nullptr with a one-line reason on any fault.
    static std::shared_ptr<VideoClip> Load(const std::filesystem::path& description,
                                           std::string* error = nullptr);
    // The clip of a resource path ("HouseAds/promo1" finds HouseAds/promo1.json).
    static std::shared_ptr<VideoClip> LoadResource(std::string_view path,
                                                   std::string* error = nullptr);

private:
    std::shared_ptr<const Texture> sheet_;
};

}  // namespace engine
