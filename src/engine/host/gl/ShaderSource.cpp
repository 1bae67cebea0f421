#include "engine/host/gl/ShaderSource.h"

#include "engine/canvas/Font.h"
#include "engine/host/gl/GpuTypes.h"

namespace engine::gl {
namespace {

const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in float aSlot;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform float uPaletted;
layout(std140) uniform Palette {
    vec4 uPlacements[kPaletteSlots * 3];
    vec4 uLooks[kPaletteSlots * 2];
};
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out float vLit;
void main() {
    vec4 world;
    vec3 normal;
    vec4 tint = vec4(1.0);
    vEmission = vec3(0.0);
    vLit = 1.0;
    if (uPaletted > 0.5) {
        // The slot's rows of the model matrix and its tint; the normals go through the
        // cofactor matrix of the rows' 3x3 part (the inverse transpose times the determinant),
        // its sign turned back for a mirroring placement.
        int slot = int(aSlot + 0.5);
        vec4 r0 = uPlacements[slot * 3];
        vec4 r1 = uPlacements[slot * 3 + 1];
        vec4 r2 = uPlacements[slot * 3 + 2];
        vec4 p = vec4(aPosition, 1.0);
        world = vec4(dot(r0, p), dot(r1, p), dot(r2, p), 1.0);
        vec3 c0 = vec3(r0.x, r1.x, r2.x);
        vec3 c1 = vec3(r0.y, r1.y, r2.y);
        vec3 c2 = vec3(r0.z, r1.z, r2.z);
        mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
        normal = cofactor * aNormal * (dot(c0, cross(c1, c2)) < 0.0 ? -1.0 : 1.0);
        tint = uLooks[slot * 2];
        vEmission = uLooks[slot * 2 + 1].rgb;
        vLit = uLooks[slot * 2 + 1].a;
    } else {
        world = uModel * vec4(aPosition, 1.0);
        normal = uNormalMatrix * aNormal;
    }
    vWorldPosition = world.xyz;
    vNormal = normal;
    vUv = aUv;
    vColor = aColor * tint;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in float vLit;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uWrap;
uniform vec4 uRim;
uniform float uRimPower;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = dot(n, -uLightDirection);
    float diffuse = clamp((facing + uWrap) / (1.0 + uWrap), 0.0, 1.0);
    vec3 toEye = uOrthographic > 0.5 ? -uCameraForward : normalize(uCameraPosition - vWorldPosition);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), uRimPower) * uRim.a;
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uRim.rgb * rim * (0.4 + 0.6 * diffuse);
    fragColor = vec4(mix(base.rgb, lit, uLit * vLit) + uEmission + vEmission, base.a);
}
)";

const char* kQuadVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in float aMode;
in float aSlot;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
flat out float vSlot;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    vSlot = aSlot;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Modes: 0 plain colour, 1 image texture, 2 distance-field text, each from the batch's texture
// slot the vertex names. Samplers in an array can only be indexed by constants, so the slot is
// picked by a chain of branches, each sampling with explicit gradients (implicit ones inside a
// branch are undefined). The text edge is antialiased over about one screen pixel, whatever the
// scale, and pushed out a quarter of a pixel so that thin stems of small text survive
// (Font::Coverage computes the same). How fast the distance changes on screen is taken from the
// atlas texels a screen pixel spans, the field rising by a fixed step per texel, not from the
// sampled distance's own derivative: across a stem one or two pixels wide that derivative is the
// difference of two samples on either side of the ridge, near zero when they lie evenly about
// it, which would turn the edge hard exactly where the stem needs its soft coverage.
const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
flat in float vSlot;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform sampler2D uTexture4;
uniform sampler2D uTexture5;
uniform sampler2D uTexture6;
uniform sampler2D uTexture7;
out vec4 fragColor;
vec4 Sample(int slot, vec2 uv, vec2 dx, vec2 dy) {
    if (slot == 0) return textureGrad(uTexture0, uv, dx, dy);
    if (slot == 1) return textureGrad(uTexture1, uv, dx, dy);
    if (slot == 2) return textureGrad(uTexture2, uv, dx, dy);
    if (slot == 3) return textureGrad(uTexture3, uv, dx, dy);
    if (slot == 4) return textureGrad(uTexture4, uv, dx, dy);
    if (slot == 5) return textureGrad(uTexture5, uv, dx, dy);
    if (slot == 6) return textureGrad(uTexture6, uv, dx, dy);
    return textureGrad(uTexture7, uv, dx, dy);
}
vec2 Size(int slot) {
    if (slot == 0) return vec2(textureSize(uTexture0, 0));
    if (slot == 1) return vec2(textureSize(uTexture1, 0));
    if (slot == 2) return vec2(textureSize(uTexture2, 0));
    if (slot == 3) return vec2(textureSize(uTexture3, 0));
    if (slot == 4) return vec2(textureSize(uTexture4, 0));
    if (slot == 5) return vec2(textureSize(uTexture5, 0));
    if (slot == 6) return vec2(textureSize(uTexture6, 0));
    return vec2(textureSize(uTexture7, 0));
}
void main() {
    int slot = int(vSlot + 0.5);
    vec2 dx = dFdx(vUv), dy = dFdy(vUv);
    vec4 sampled = Sample(slot, vUv, dx, dy);
    float d = sampled.r;
    vec2 size = Size(slot);
    float texels = 0.5 * (length(dx * size) + length(dy * size));
    float g = max(texels * kSdfPerTexel, 1e-4);
    float edge = kSdfEdge - kSdfDarkening * g;
    float w = g * kSdfSmoothing;
    float coverage = smoothstep(edge - w, edge + w, d);
    if (vMode < 0.5) {
        fragColor = vColor;
    } else if (vMode < 1.5) {
        fragColor = sampled * vColor;
    } else {
        fragColor = vec4(vColor.rgb, vColor.a * coverage);
    }
}
)";

}  // namespace

std::string DialectHeader(GlDialect dialect, ShaderStage stage) {
    if (dialect == GlDialect::Desktop330) return "#version 330 core\n";
    std::string h = "#version 300 es\n";
    h += stage == ShaderStage::Fragment ? "precision mediump float;\n" : "precision highp float;\n";
    return h;
}

std::string MeshShaderSource(GlDialect dialect, ShaderStage stage) {
    if (stage == ShaderStage::Fragment) return DialectHeader(dialect, stage) + kMeshFragment;
    const std::string palette =
        "const int kPaletteSlots = " + std::to_string(kPaletteSlots) + ";\n";
    return DialectHeader(dialect, stage) + palette + kMeshVertex;
}

std::string QuadShaderSource(GlDialect dialect, ShaderStage stage) {
    if (stage == ShaderStage::Vertex) return DialectHeader(dialect, stage) + kQuadVertex;
    // The atlas stores the outline at Font::kSdfOnEdge of 255.
    const std::string edge =
        "const float kSdfEdge = " + std::to_string(Font::kSdfOnEdge) + ".0 / 255.0;\n" +
        "const float kSdfSmoothing = " + std::to_string(Font::kSdfSmoothing) + ";\n" +
        "const float kSdfDarkening = " + std::to_string(Font::kSdfDarkening) + ";\n" +
        "const float kSdfPerTexel = " + std::to_string(Font::kSdfPixelDistScale) + " / 255.0;\n";
    return DialectHeader(dialect, stage) + edge + kQuadFragment;
}

}  // namespace engine::gl
