#pragma once
// The GLSL of the GPU layer, written once in the common subset of GLSL 3.30 and GLSL ES 3.00;
// a dialect header makes it one or the other.
//   mesh:   lit (one directional light, ambient, wrapped Lambert, rim, emission) or unlit,
//           vertex colour, texture, alpha
//   quad:   2D geometry for sprites, particles and UI: plain colour, texture times colour, or
//           text from a glyph atlas's signed distance field, chosen per vertex
//   downsample: a render target averaged down into the viewport, colours weighted by alpha

#include <string>

namespace engine::gl {

enum class GlDialect { Desktop330, Es300 };

// Attribute slots, bound by name before linking so both dialects agree.
enum AttributeSlot : unsigned {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrColor = 3,
    kAttrMode = 4,
    kAttrSlot = 5,
};

enum class ShaderStage { Vertex, Fragment };

std::string MeshShaderSource(GlDialect dialect, ShaderStage stage);
std::string QuadShaderSource(GlDialect dialect, ShaderStage stage);
std::string DownsampleShaderSource(GlDialect dialect, ShaderStage stage);
// "#version 330 core" or "#version 300 es" with default precisions.
std::string DialectHeader(GlDialect dialect, ShaderStage stage);

}  // namespace engine::gl
