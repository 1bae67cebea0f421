#pragma once
// A RenderDevice without a GPU: it keeps what it is sent (uploads, releases, passes with their
// meshes, palette draws and 2D batches) and counts draw calls as the GL renderer does, one per
// mesh or palette and one per 2D batch.

#include <map>
#include <set>
#include <vector>

#include "engine/host/gl/DrawList.h"
#include "engine/host/gl/QuadBatch.h"
#include "engine/host/gl/RenderDevice.h"

namespace hosttest {

using namespace engine::gl;

class RecordingDevice : public RenderDevice {
public:
    struct PaletteDraw {
        MeshId mesh = 0;
        std::vector<PaletteSlot> palette;
        MaterialParams material;
    };
    struct Pass {
        CameraPass camera;
        std::vector<MeshDraw> meshes;
        std::vector<PaletteDraw> palettes;
        QuadBatch quads;
        std::vector<MeshId> keptDraws;
    };
    struct TextureRecord {
        int width = 0, height = 0;
        uint64_t revision = 0;
        bool distanceField = false;
        bool renderTarget = false;
        TextureOptions options;
        uint32_t firstPixel = 0;  // an uploaded picture's top left pixel, bytes R G B A high to low
    };

    // --- Resources ------------------------------------------------------------------------------
    bool HasMesh(MeshId id, uint64_t revision) const override {
        auto it = meshes.find(id);
        return it != meshes.end() && meshRevisions.at(id) == revision;
    }
    void UploadMesh(MeshId id, const MeshData& data, uint64_t revision) override {
        meshes[id] = data;
        meshRevisions[id] = revision;
        meshUploads.push_back(id);
    }
    void ReleaseMesh(MeshId id) override {
        kept.erase(id);
        keptRevisions.erase(id);
        meshes.erase(id);
        meshRevisions.erase(id);
        meshReleases.push_back(id);
    }
    bool HasTexture(TextureId id, uint64_t revision) const override {
        auto it = textures.find(id);
        return it != textures.end() && it->second.revision == revision;
    }
    void UploadTexture(TextureId id, int width, int height, const uint8_t* rgba, uint64_t revision,
                       const TextureOptions& options) override {
        const uint32_t first = rgba == nullptr ? 0
                                               : static_cast<uint32_t>(rgba[0]) << 24 |
                                                     static_cast<uint32_t>(rgba[1]) << 16 |
                                                     static_cast<uint32_t>(rgba[2]) << 8 | rgba[3];
        textures[id] = {width, height, revision, false, false, options, first};
        textureUploads.push_back(id);
    }
    void UploadDistanceField(TextureId id, int width, int height, const uint8_t*,
                             uint64_t revision) override {
        textures[id] = {width, height, revision, true, false, {}};
        textureUploads.push_back(id);
    }
    void ReleaseTexture(TextureId id) override {
        textures.erase(id);
        textureReleases.push_back(id);
    }
    void UploadQuadBatch(MeshId id, const QuadBatch& quads, uint64_t revision) override {
        kept[id] = quads;
        keptRevisions[id] = revision;
        keptUploads.push_back(id);
    }
    void UpdateQuadBatch(MeshId id, uint32_t first, std::span<const QuadVertex> vertices) override {
        auto it = kept.find(id);
        if (it == kept.end()) return;
        it->second.ReplaceVertices(first, vertices);
        keptUpdates.push_back({id, first, static_cast<uint32_t>(vertices.size())});
    }
    void CreateRenderTarget(TextureId id, int width, int height) override {
        textures[id] = {width, height, 0, false, true, {}};
    }

    // --- The frame ------------------------------------------------------------------------------
    void BeginFrame(engine::Color) override { passes.clear(); }
    void SetCamera(const CameraPass& pass) override { passes.push_back({pass, {}, {}, {}, {}}); }
    void SetLight(const LightParams& l) override { light = l; }
    void DrawMesh(MeshId mesh, const engine::Mat4& model, const MaterialParams& material,
                  int subMesh) override {
        if (!passes.empty()) passes.back().meshes.push_back({mesh, model, material, subMesh});
    }
    void DrawPalette(MeshId mesh, std::span<const PaletteSlot> palette,
                     const MaterialParams& material) override {
        if (!passes.empty())
            passes.back().palettes.push_back({mesh, {palette.begin(), palette.end()}, material});
    }
    void DrawQuads(std::span<const Quad> quads, const QuadStyle& style) override {
        if (!passes.empty()) passes.back().quads.Add(quads, style);
    }
    void DrawTriangles(std::span<const QuadVertex> vertices, std::span<const uint32_t> indices,
                       const QuadStyle& style) override {
        if (!passes.empty()) passes.back().quads.AddTriangles(vertices, indices, style);
    }
    // A kept batch's geometry joins the pass's 2D geometry as batches of its own, as the GL
    // device draws it.
    void DrawQuadBatch(MeshId id) override {
        if (passes.empty() || kept.count(id) == 0) return;
        passes.back().quads.Append(kept.at(id));
        passes.back().keptDraws.push_back(id);
    }
    void EndFrame() override {
        last = {};
        for (const Pass& p : passes) {
            ++last.passes;
            for (const MeshDraw& d : p.meshes) {
                if (meshes.count(d.mesh) == 0) {
                    ++last.missingMeshes;
                    continue;
                }
                ++last.meshes;
                ++last.drawCalls;
            }
            for (const PaletteDraw& d : p.palettes) {
                if (meshes.count(d.mesh) == 0) {
                    ++last.missingMeshes;
                    continue;
                }
                ++last.meshes;
                ++last.drawCalls;
            }
            last.quadBatches += static_cast<int>(p.quads.Batches().size());
            last.drawCalls += static_cast<int>(p.quads.Batches().size());
        }
    }
    const FrameStats& LastFrameStats() const override { return last; }
    // A render target reads back as the pixel rectangle's own coordinates: red = x, green = y
    // (of the target, from its bottom left), blue 7, alpha 200.
    std::vector<uint8_t> ReadRenderTarget(TextureId target, int x, int y, int width,
                                          int height) override {
        reads.push_back(target);
        auto it = textures.find(target);
        if (it == textures.end() || !it->second.renderTarget) return {};
        std::vector<uint8_t> out;
        for (int row = height - 1; row >= 0; --row)
            for (int col = 0; col < width; ++col)
                out.insert(out.end(),
                           {static_cast<uint8_t>(x + col), static_cast<uint8_t>(y + row), 7, 200});
        return out;
    }

    std::map<MeshId, MeshData> meshes;
    std::map<MeshId, QuadBatch> kept;
    std::map<MeshId, uint64_t> keptRevisions;
    std::vector<MeshId> keptUploads;
    struct KeptUpdate {
        MeshId id;
        uint32_t first, count;
    };
    std::vector<KeptUpdate> keptUpdates;
    std::map<MeshId, uint64_t> meshRevisions;
    std::vector<MeshId> meshUploads, meshReleases;
    std::map<TextureId, TextureRecord> textures;
    std::vector<TextureId> textureUploads, textureReleases, reads;
    std::vector<Pass> passes;
    LightParams light;
    FrameStats last;
};

}  // namespace hosttest
