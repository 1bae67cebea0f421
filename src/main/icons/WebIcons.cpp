// tumblerden_icons: writes the web page's icons into a folder at build time, painted by the
// game's own UI painter from the shop sign: the home-screen icons the web app manifest names
// (192 and 512 pixels, and a maskable 512), the icon a phone's home screen takes from an
// apple-touch-icon link (180, full-bleed: the phone rounds its corners) and favicon.ico
// (16, 32 and 48 pixels).
// Usage: tumblerden_icons FOLDER

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/ui/UiArt.h"
#include "engine/render/ImageCodec.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        std::fprintf(stderr, "tumblerden_icons: cannot encode %s\n", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "tumblerden_icons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tumblerden_icons FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Png {
        const char* name;
        int size;
        bool maskable;
    };
    const Png pngs[] = {{"icon-192.png", 192, false},
                        {"icon-512.png", 512, false},
                        {"icon-maskable-512.png", 512, true},
                        {"apple-touch-icon.png", 180, true}};
    bool ok = true;
    for (const Png& png : pngs)
        ok = Write(folder + "/" + png.name,
                   engine::EncodeToPNG(content::art::AppIcon(png.size, png.maskable))) &&
             ok;
    const std::vector<engine::Texture> favicon{content::art::AppIcon(16, false),
                                               content::art::AppIcon(32, false),
                                               content::art::AppIcon(48, false)};
    ok = Write(folder + "/favicon.ico", engine::EncodeToICO(favicon)) && ok;
    return ok ? 0 : 1;
}
