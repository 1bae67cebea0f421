#include "engine/host/gl/ShaderSource.h"

#include "engine/canvas/Font.h"

namespace engine::gl {
namespace {

const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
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
    fragColor = vec4(mix(base.rgb, lit, uLit) + uEmission, base.a);
}
)";

const char* kQuadVertex = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in float aMode;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Modes: 0 plain colour, 1 image texture, 2 distance-field text. Both samples and the derivative
// are taken before branching: derivatives inside a branch that neighbouring pixels may skip are
// undefined. The text edge is antialiased over about one screen pixel, whatever the scale, by
// measuring how fast the distance changes on screen, and pushed out a quarter of a pixel so that
// thin stems of small text survive (Font::Coverage computes the same).
const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uTexture;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 image = texture(uTexture, vUv);
    float d = texture(uAtlas, vUv).r;
    float g = max(length(vec2(dFdx(d), dFdy(d))), 1e-4);
    float edge = kSdfEdge - kSdfDarkening * g;
    float w = g * kSdfSmoothing;
    float coverage = smoothstep(edge - w, edge + w, d);
    if (vMode < 0.5) {
        fragColor = vColor;
    } else if (vMode < 1.5) {
        fragColor = image * vColor;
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
    return DialectHeader(dialect, stage) +
           (stage == ShaderStage::Vertex ? kMeshVertex : kMeshFragment);
}

std::string QuadShaderSource(GlDialect dialect, ShaderStage stage) {
    if (stage == ShaderStage::Vertex) return DialectHeader(dialect, stage) + kQuadVertex;
    // The atlas stores the outline at Font::kSdfOnEdge of 255.
    const std::string edge =
        "const float kSdfEdge = " + std::to_string(Font::kSdfOnEdge) + ".0 / 255.0;\n" +
        "const float kSdfSmoothing = " + std::to_string(Font::kSdfSmoothing) + ";\n" +
        "const float kSdfDarkening = " + std::to_string(Font::kSdfDarkening) + ";\n";
    return DialectHeader(dialect, stage) + edge + kQuadFragment;
}

}  // namespace engine::gl
