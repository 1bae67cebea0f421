#include "engine/video/VideoClip.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace {

std::shared_ptr<VideoClip> Fail(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return nullptr;
}

// The checks both kinds of clip make on their sizes and rate; empty when they fit.
std::string Misfit(int sheetWidth, int sheetHeight, int frameWidth, int frameHeight, int frameCount,
                   float frameRate) {
    if (sheetWidth <= 0 || sheetHeight <= 0) return "no sheet image";
    if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > sheetWidth || frameHeight > sheetHeight)
        return "the frame size does not fit the sheet";
    const int columns = sheetWidth / frameWidth;
    const int rows = sheetHeight / frameHeight;
    if (frameCount <= 0 || frameCount > columns * rows)
        return "the sheet holds " + std::to_string(columns * rows) + " frames, not " +
               std::to_string(frameCount);
    if (!(frameRate > 0 && frameRate <= 120)) return "the frame rate is not 1 to 120";
    return {};
}

}  // namespace

Rect VideoClip::FrameUv(int frame) const {
    const int columns = Columns();
    if (columns <= 0 || sheetHeight <= 0 || frameCount <= 0) return {0, 0, 1, 1};
    frame = ((frame % frameCount) + frameCount) % frameCount;
    const float w = static_cast<float>(sheetWidth);
    const float h = static_cast<float>(sheetHeight);
    const int column = frame % columns;
    const int row = frame / columns;  // rows counted from the top of the sheet
    const float u = static_cast<float>(column * frameWidth) / w;
    const float v = 1.0f - static_cast<float>((row + 1) * frameHeight) / h;
    return {u, v, static_cast<float>(frameWidth) / w, static_cast<float>(frameHeight) / h};
}

std::shared_ptr<VideoClip> VideoClip::FromSheet(std::string name,
                                                std::shared_ptr<const Texture> sheet,
                                                int frameWidth, int frameHeight, int frameCount,
                                                float frameRate, std::string* error) {
    if (!sheet) return Fail(error, "no sheet image");
    std::string misfit =
        Misfit(sheet->width, sheet->height, frameWidth, frameHeight, frameCount, frameRate);
    if (!misfit.empty()) return Fail(error, std::move(misfit));
    auto clip = std::make_shared<VideoClip>();
    clip->name = std::move(name);
    clip->sheetWidth = sheet->width;
    clip->sheetHeight = sheet->height;
    clip->sheet_ = std::move(sheet);
    clip->frameWidth = frameWidth;
    clip->frameHeight = frameHeight;
    clip->frameCount = frameCount;
    clip->frameRate = frameRate;
    return clip;
}

std::shared_ptr<VideoClip> VideoClip::Painted(std::string name, int sheetWidth, int sheetHeight,
                                              int frameWidth, int frameHeight, int frameCount,
                                              float frameRate, std::function<Texture()> paint,
                                              std::string* error) {
    if (!paint) return Fail(error, "no painter for the sheet");
    std::string misfit =
        Misfit(sheetWidth, sheetHeight, frameWidth, frameHeight, frameCount, frameRate);
    if (!misfit.empty()) return Fail(error, std::move(misfit));
    auto clip = std::make_shared<VideoClip>();
    clip->name = std::move(name);
    clip->sheetWidth = sheetWidth;
    clip->sheetHeight = sheetHeight;
    std::shared_ptr<Texture> sheet = Texture::Painted(
        sheetWidth, sheetHeight, clip->name,
        [paint = std::move(paint), name = clip->name, sheetWidth, sheetHeight] {
            Texture image = paint();
            if (image.width == sheetWidth && image.height == sheetHeight && image.Paint())
                return std::move(image.rgba);
            LogLine() << "video clip " << name << ": painted a " << image.width << " x "
                      << image.height << " sheet for " << sheetWidth << " x " << sheetHeight;
            return Texture::Blank(sheetWidth, sheetHeight).rgba;
        });
    sheet->gpuOnly = true;
    clip->sheet_ = std::move(sheet);
    clip->frameWidth = frameWidth;
    clip->frameHeight = frameHeight;
    clip->frameCount = frameCount;
    clip->frameRate = frameRate;
    return clip;
}

std::shared_ptr<VideoClip> VideoClip::Load(const std::filesystem::path& description,
                                           std::string* error) {
    const std::optional<std::string> text = FileSystem::ReadAllText(description);
    if (!text) return Fail(error, "cannot read " + description.string());
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) return Fail(error, description.string() + " is not a JSON object");
    auto integer = [&](const char* key) -> std::optional<int> {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) return std::nullopt;
        const auto v = it->get<int64_t>();
        if (v < 0 || v > 1 << 20) return std::nullopt;
        return static_cast<int>(v);
    };
    const auto sheetName = doc.find("sheet");
    const auto w = integer("frameWidth"), h = integer("frameHeight"), n = integer("frameCount");
    const auto rate = doc.find("frameRate");
    if (sheetName == doc.end() || !sheetName->is_string() || !w || !h || !n || rate == doc.end() ||
        !rate->is_number())
        return Fail(error, description.string() +
                               " needs sheet, frameWidth, frameHeight, frameCount and frameRate");
    const std::string file = sheetName->get<std::string>();
    // The sheet lies beside the description: a plain file name only.
    if (file.empty() || file.find('/') != std::string::npos ||
        file.find('\\') != std::string::npos || file == "." || file == "..")
        return Fail(error, "the sheet must be a file name beside the description");
    const auto bytes = FileSystem::ReadAllBytes(description.parent_path() / file);
    if (!bytes) return Fail(error, "cannot read the sheet " + file);
    std::optional<Texture> image = DecodeImage(*bytes);
    if (!image) return Fail(error, "the sheet " + file + " is not a PNG or JPEG image");
    image->name = file;
    return FromSheet(description.stem().string(), std::make_shared<Texture>(std::move(*image)), *w,
                     *h, *n, rate->get<float>(), error);
}

std::shared_ptr<VideoClip> VideoClip::LoadResource(std::string_view path, std::string* error) {
    const std::optional<std::filesystem::path> file = Resources::Find(path, {".json"});
    if (!file) return Fail(error, "no clip resource " + std::string(path));
    return Load(*file, error);
}

}  // namespace engine
