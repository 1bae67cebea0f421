#include "engine/host/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/host/gl/GlApi.h"

namespace engine::gl {
namespace {

// The rows of a top-first picture in GL's order, whose first row is the bottom one (v = 0).
std::vector<uint8_t> FlipRows(const uint8_t* pixels, int width, int height, int bytesPerPixel) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[row * static_cast<size_t>(height - 1 - y)],
                    pixels + row * static_cast<size_t>(y), row);
    return flipped;
}

// Offsets into GpuVertex, passed to GL as byte offsets into the bound buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void SetMeshAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(12));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(24));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(32));
    glEnableVertexAttribArray(kAttrSlot);
    glVertexAttribPointer(kAttrSlot, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, Offset(36));
}

// The vertices of one batch start `firstVertex` into the buffer; pointing the attributes there
// lets 16-bit indices count from the batch's start without base-vertex draws (absent in GLES 3.0).
void SetQuadAttributes(size_t firstVertex) {
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    const size_t base = firstVertex * sizeof(QuadVertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, Offset(base));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(base + 12));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(base + 20));
    glEnableVertexAttribArray(kAttrMode);
    glVertexAttribPointer(kAttrMode, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, Offset(base + 24));
    glEnableVertexAttribArray(kAttrSlot);
    glVertexAttribPointer(kAttrSlot, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, Offset(base + 25));
}

void SetShaderSource(unsigned shader, const std::string& source) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
}

// False, with the compiler's log, when `shader` did not compile.
bool ShaderCompiled(unsigned shader, std::string* error) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    return false;
}

void Uniform(int location, Color c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    glUniform4fv(location, 1, v);
}
void Uniform3(int location, Color c) {
    const float v[3] = {c.r, c.g, c.b};
    glUniform3fv(location, 1, v);
}
void Uniform3(int location, Vec3 v) {
    const float a[3] = {v.x, v.y, v.z};
    glUniform3fv(location, 1, a);
}

}  // namespace

int GlRenderer::Program::Uniform(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const int location = glGetUniformLocation(id, name);
    uniforms.emplace(name, location);
    return location;
}

GlRenderer::GlRenderer(GlDialect dialect) : dialect_(dialect) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(GlDialect dialect, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(dialect));
    if (!r->Init(error)) return nullptr;
    return r;
}

void GlRenderer::StartProgram(Program& program, const std::string& vs, const std::string& fs) {
    program.vertexShader = glCreateShader(GL_VERTEX_SHADER);
    program.fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    SetShaderSource(program.vertexShader, vs);
    SetShaderSource(program.fragmentShader, fs);
    program.id = glCreateProgram();
    glAttachShader(program.id, program.vertexShader);
    glAttachShader(program.id, program.fragmentShader);
    glBindAttribLocation(program.id, kAttrPosition, "aPosition");
    glBindAttribLocation(program.id, kAttrNormal, "aNormal");
    glBindAttribLocation(program.id, kAttrUv, "aUv");
    glBindAttribLocation(program.id, kAttrColor, "aColor");
    glBindAttribLocation(program.id, kAttrMode, "aMode");
    glBindAttribLocation(program.id, kAttrSlot, "aSlot");
    glLinkProgram(program.id);
}

bool GlRenderer::FinishProgram(Program& program, std::string* error) {
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    // A shader that did not compile is the reason to tell, else the linker's.
    if (!ok && ShaderCompiled(program.vertexShader, error) &&
        ShaderCompiled(program.fragmentShader, error)) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link failed: ") + log;
    }
    glDeleteShader(program.vertexShader);
    glDeleteShader(program.fragmentShader);
    program.vertexShader = program.fragmentShader = 0;
    if (!ok) return false;
    glUseProgram(program.id);
    glUniform1i(program.Uniform("uTexture"), 0);
    for (int slot = 0; slot < QuadBatch::kTextureSlots; ++slot)
        glUniform1i(program.Uniform(("uTexture" + std::to_string(slot)).c_str()), slot);
    return true;
}

bool GlRenderer::Init(std::string* error) {
    // Both programs are compiled and linked before either outcome is asked for: each question
    // waits for the GPU process, which meanwhile works through all four shaders at once.
    StartProgram(mesh_, MeshShaderSource(dialect_, ShaderStage::Vertex),
                 MeshShaderSource(dialect_, ShaderStage::Fragment));
    StartProgram(quad_, QuadShaderSource(dialect_, ShaderStage::Vertex),
                 QuadShaderSource(dialect_, ShaderStage::Fragment));
    if (!FinishProgram(mesh_, error)) return false;
    const unsigned block = glGetUniformBlockIndex(mesh_.id, "Palette");
    if (block == GL_INVALID_INDEX) {
        if (error) *error = "the mesh shader has no palette block";
        return false;
    }
    glUniformBlockBinding(mesh_.id, block, kPaletteBinding);
    // WebGL refuses any draw whose program's uniform block has no buffer bound, even a plain
    // draw that never reads it: an empty palette is bound until the first palette draw.
    glGenBuffers(1, &emptyPalette_);
    glBindBuffer(GL_UNIFORM_BUFFER, emptyPalette_);
    const std::vector<uint8_t> zeros(kPaletteSlots * (kPalettePlacementBytes + kPaletteLookBytes));
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, kPaletteBinding, emptyPalette_);
    if (!FinishProgram(quad_, error)) return false;

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBindVertexArray(0);

    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.palette != 0) glDeleteBuffers(1, &m.palette);
    }
    for (auto& [id, k] : keptQuads_) {
        glDeleteVertexArrays(1, &k.vao);
        glDeleteBuffers(1, &k.vbo);
        glDeleteBuffers(1, &k.ibo);
    }
    for (auto& [id, t] : textures_) DestroyTexture(t);
    DestroyTexture(backbuffer_);
    glDeleteBuffers(1, &emptyPalette_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteTextures(1, &whiteTexture_);
    for (Program* p : {&mesh_, &quad_}) {
        // (Shaders are left only when Init stopped before finishing a program.)
        if (p->vertexShader != 0) glDeleteShader(p->vertexShader);
        if (p->fragmentShader != 0) glDeleteShader(p->fragmentShader);
        glDeleteProgram(p->id);
    }
}

std::string GlRenderer::DriverDescription() const {
    auto str = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return str(GL_VERSION) + " | " + str(GL_RENDERER);
}

// --- Resources --------------------------------------------------------------------------------

bool GlRenderer::HasMesh(MeshId id, uint64_t revision) const {
    auto it = meshes_.find(id);
    return it != meshes_.end() && it->second.revision == revision;
}

void GlRenderer::UploadMesh(MeshId id, const MeshData& data, uint64_t revision) {
    GpuMesh& m = meshes_[id];
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(GpuVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    SetMeshAttributes();
    glBindVertexArray(0);
    m.parts = data.subMeshes;
    if (m.parts.empty()) m.parts.push_back({0, static_cast<uint32_t>(data.indices.size())});
    // A range past the end of the indices would make the GPU read beyond the buffer.
    const auto total = static_cast<uint32_t>(data.indices.size());
    for (IndexRange& r : m.parts) {
        r.first = std::min(r.first, total);
        r.count = std::min(r.count, total - r.first);
    }
    m.revision = revision;
    ++current_.meshUploads;
    current_.uploadBytes +=
        data.vertices.size() * sizeof(GpuVertex) + data.indices.size() * sizeof(uint32_t);
}

void GlRenderer::SyncPalette(GpuMesh& mesh, std::span<const PaletteSlot> palette) {
    constexpr size_t kPlacements = kPaletteSlots * kPalettePlacementBytes;
    if (mesh.palette == 0) {
        glGenBuffers(1, &mesh.palette);
        glBindBuffer(GL_UNIFORM_BUFFER, mesh.palette);
        glBufferData(GL_UNIFORM_BUFFER,
                     static_cast<GLsizeiptr>(kPlacements + kPaletteSlots * kPaletteLookBytes),
                     nullptr, GL_DYNAMIC_DRAW);
        mesh.sent.clear();
        mesh.sent.reserve(kPaletteSlots);
    }
    const PaletteChange change = PaletteChange::Between(mesh.sent, palette);
    if (change.Bytes() == 0) return;
    glBindBuffer(GL_UNIFORM_BUFFER, mesh.palette);
    // Only the runs that changed, laid out as the shader's block reads them.
    paletteScratch_.clear();
    for (uint32_t i = change.placementsFirst; i < change.placementsFirst + change.placementsCount;
         ++i)
        paletteScratch_.insert(paletteScratch_.end(), palette[i].rows, palette[i].rows + 3);
    if (change.placementsCount > 0)
        glBufferSubData(GL_UNIFORM_BUFFER,
                        static_cast<GLintptr>(change.placementsFirst * kPalettePlacementBytes),
                        static_cast<GLsizeiptr>(change.placementsCount * kPalettePlacementBytes),
                        paletteScratch_.data());
    paletteScratch_.clear();
    for (uint32_t i = change.looksFirst; i < change.looksFirst + change.looksCount; ++i) {
        const PaletteSlot& s = palette[i];
        paletteScratch_.push_back({s.tint.r, s.tint.g, s.tint.b, s.tint.a});
        paletteScratch_.push_back({s.emission, s.lit});
    }
    if (change.looksCount > 0)
        glBufferSubData(GL_UNIFORM_BUFFER,
                        static_cast<GLintptr>(kPlacements + change.looksFirst * kPaletteLookBytes),
                        static_cast<GLsizeiptr>(change.looksCount * kPaletteLookBytes),
                        paletteScratch_.data());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    mesh.sent.assign(palette.begin(), palette.end());
    current_.uploadBytes += change.Bytes();
}

void GlRenderer::ReleaseMesh(MeshId id) {
    ReleaseKeptQuads(id);
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    if (it->second.palette != 0) glDeleteBuffers(1, &it->second.palette);
    meshes_.erase(it);
}

void GlRenderer::ReleaseKeptQuads(MeshId id) {
    auto it = keptQuads_.find(id);
    if (it == keptQuads_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    keptQuads_.erase(it);
}

bool GlRenderer::HasTexture(TextureId id, uint64_t revision) const {
    auto it = textures_.find(id);
    return it != textures_.end() && it->second.revision == revision;
}

void GlRenderer::UploadTexture(TextureId id, int width, int height, const uint8_t* rgba,
                               uint64_t revision, const TextureOptions& options) {
    if (id == 0 || id == kScaledDrawing || width <= 0 || height <= 0 || rgba == nullptr) return;
    GpuTexture& t = PrepareTexture(id);
    const std::vector<uint8_t> flipped = FlipRows(rgba, width, height, 4);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    const GLint mag = options.linear ? GL_LINEAR : GL_NEAREST;
    GLint min = mag;
    if (options.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = options.linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.width = width;
    t.height = height;
    t.revision = revision;
    ++current_.textureUploads;
    current_.uploadBytes += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

GlRenderer::GpuTexture& GlRenderer::PrepareTexture(TextureId id) {
    GpuTexture& t = textures_[id];
    if (t.framebuffer != 0) DestroyTexture(t);
    if (t.texture == 0) glGenTextures(1, &t.texture);
    return t;
}

void GlRenderer::UploadDistanceField(TextureId id, int width, int height, const uint8_t* values,
                                     uint64_t revision) {
    if (id == 0 || id == kScaledDrawing || width <= 0 || height <= 0 || values == nullptr) return;
    GpuTexture& t = PrepareTexture(id);
    const std::vector<uint8_t> flipped = FlipRows(values, width, height, 1);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 flipped.data());
    // Linear filtering is what turns the distance field into smooth edges at any scale.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.width = width;
    t.height = height;
    t.revision = revision;
    ++current_.textureUploads;
    current_.uploadBytes += static_cast<size_t>(width) * static_cast<size_t>(height);
}

void GlRenderer::DestroyTexture(GpuTexture& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t = GpuTexture{};
}

void GlRenderer::ReleaseTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    DestroyTexture(it->second);
    textures_.erase(it);
}

namespace {

bool MakeTarget(unsigned& texture, unsigned& framebuffer, unsigned& depth, int w, int h) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

void GlRenderer::CreateRenderTarget(TextureId id, int width, int height) {
    if (id == 0 || id == kScaledDrawing) return;
    width = std::max(1, width);
    height = std::max(1, height);
    GpuTexture& t = textures_[id];
    if (t.framebuffer != 0 && t.width == width && t.height == height) return;
    DestroyTexture(t);
    MakeTarget(t.texture, t.framebuffer, t.depth, width, height);
    t.width = width;
    t.height = height;
}

bool GlRenderer::IsRenderTarget(TextureId id) const {
    auto it = textures_.find(id);
    return it != textures_.end() && it->second.framebuffer != 0;
}

// --- Frame -------------------------------------------------------------------------------------

void GlRenderer::SetSurface(int framebufferWidth, int framebufferHeight, int drawingWidth,
                            int drawingHeight, int stageX, int stageY, int stageWidth,
                            int stageHeight) {
    fbWidth_ = std::max(1, framebufferWidth);
    fbHeight_ = std::max(1, framebufferHeight);
    if (stageWidth <= 0 || stageHeight <= 0) {
        stageX = stageY = 0;
        stageWidth = fbWidth_;
        stageHeight = fbHeight_;
    }
    stageWidth_ = std::clamp(stageWidth, 1, fbWidth_);
    stageHeight_ = std::clamp(stageHeight, 1, fbHeight_);
    stageX_ = std::clamp(stageX, 0, fbWidth_ - stageWidth_);
    stageY_ = std::clamp(stageY, 0, fbHeight_ - stageHeight_);
    drawWidth_ = std::clamp(drawingWidth, 1, stageWidth_);
    drawHeight_ = std::clamp(drawingHeight, 1, stageHeight_);
}

void GlRenderer::EnsureBackbuffer() {
    const bool scaled = drawWidth_ != stageWidth_ || drawHeight_ != stageHeight_;
    if (!scaled) {
        if (backbuffer_.framebuffer) DestroyTexture(backbuffer_);
        return;
    }
    if (backbuffer_.framebuffer && backbuffer_.width == drawWidth_ &&
        backbuffer_.height == drawHeight_)
        return;
    DestroyTexture(backbuffer_);
    MakeTarget(backbuffer_.texture, backbuffer_.framebuffer, backbuffer_.depth, drawWidth_,
               drawHeight_);
    backbuffer_.width = drawWidth_;
    backbuffer_.height = drawHeight_;
}

void GlRenderer::BindTarget(TextureId target) {
    originX_ = originY_ = 0;
    pixelScaleX_ = pixelScaleY_ = 1;
    if (target != 0) {
        auto it = textures_.find(target);
        if (it != textures_.end() && it->second.framebuffer != 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
            return;
        }
    }
    if (backbuffer_.framebuffer != 0 && !scaledUp_) {
        glBindFramebuffer(GL_FRAMEBUFFER, backbuffer_.framebuffer);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    originX_ = stageX_;
    originY_ = stageY_;
    pixelScaleX_ = static_cast<float>(stageWidth_) / static_cast<float>(drawWidth_);
    pixelScaleY_ = static_cast<float>(stageHeight_) / static_cast<float>(drawHeight_);
}

void GlRenderer::BeginFrame(Color clearColor) {
    // What was uploaded since the last frame ended belongs to this frame.
    FrameStats fresh;
    fresh.meshUploads = current_.meshUploads;
    fresh.textureUploads = current_.textureUploads;
    fresh.uploadBytes = current_.uploadBytes;
    current_ = fresh;
    drawList_.Clear();
    quads_.Clear();
    passOpen_ = false;
    inFrame_ = true;
    scaledUp_ = false;
    EnsureBackbuffer();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const bool surround = stageWidth_ != fbWidth_ || stageHeight_ != fbHeight_;
    if (surround) {
        // The surround's ground; DrawSurround shades it at the end of the frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, fbWidth_, fbHeight_);
        glClearColor(kSurround.r, kSurround.g, kSurround.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    BindTarget(0);
    glViewport(originX_, originY_, drawWidth_, drawHeight_);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    if (originX_ != 0 || originY_ != 0 || surround) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(originX_, originY_, drawWidth_, drawHeight_);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::SetCamera(const CameraPass& pass) {
    FlushPass();
    if (pass.target == 0 && pass.fullResolution && backbuffer_.framebuffer != 0 && !scaledUp_)
        ScaleUpDrawing();
    pass_ = pass;
    passOpen_ = true;
    ++current_.passes;

    BindTarget(pass.target);
    // The viewport in drawing pixels, stretched to the stage when drawing straight into it.
    const int x = originX_ + static_cast<int>(std::lround(pass.viewport.x * pixelScaleX_));
    const int y = originY_ + static_cast<int>(std::lround(pass.viewport.y * pixelScaleY_));
    const int w = std::max(0, static_cast<int>(std::lround(pass.viewport.width * pixelScaleX_)));
    const int h = std::max(0, static_cast<int>(std::lround(pass.viewport.height * pixelScaleY_)));
    glViewport(x, y, w, h);
    if (pass.clear != ClearMode::Nothing) {
        // A camera clears only its own viewport, as a viewport rectangle promises.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glDepthMask(GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (pass.clear == ClearMode::ColorAndDepth) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b,
                         pass.clearColor.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlRenderer::DrawMesh(MeshId mesh, const Mat4& model, const MaterialParams& material,
                          int subMesh) {
    if (!passOpen_) return;
    drawList_.Add(mesh, model, material, subMesh);
}

void GlRenderer::DrawPalette(MeshId mesh, std::span<const PaletteSlot> palette,
                             const MaterialParams& material) {
    if (!passOpen_ || palette.empty()) return;
    drawList_.AddPalette(mesh, palette.first(std::min<size_t>(palette.size(), kPaletteSlots)),
                         material);
}

void GlRenderer::DrawQuads(std::span<const Quad> quads, const QuadStyle& style) {
    if (!passOpen_) return;
    quads_.Add(quads, style);
}

void GlRenderer::DrawTriangles(std::span<const QuadVertex> vertices,
                               std::span<const uint32_t> indices, const QuadStyle& style) {
    if (!passOpen_) return;
    quads_.AddTriangles(vertices, indices, style);
}

void GlRenderer::BindTexture(unsigned unit, TextureId id) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (id == kScaledDrawing) {
        glBindTexture(GL_TEXTURE_2D, backbuffer_.texture);
        return;
    }
    auto it = textures_.find(id);
    glBindTexture(GL_TEXTURE_2D, it != textures_.end() && it->second.texture != 0
                                     ? it->second.texture
                                     : whiteTexture_);
}

void GlRenderer::FlushPass() {
    if (!passOpen_) return;
    DrawMeshes();
    DrawQuadBatches();
    drawList_.Clear();
    quads_.Clear();
    kept_.clear();
    passOpen_ = false;
}

void GlRenderer::DrawMeshes() {
    if (drawList_.Empty()) return;
    glUseProgram(mesh_.id);
    glUniformMatrix4fv(mesh_.Uniform("uViewProjection"), 1, GL_FALSE, pass_.viewProjection.Data());
    Uniform3(mesh_.Uniform("uLightDirection"), light_.direction.Normalized());
    Uniform3(mesh_.Uniform("uLightColor"), light_.color);
    Uniform3(mesh_.Uniform("uAmbient"), light_.ambient);
    glUniform1f(mesh_.Uniform("uWrap"), light_.wrap);
    Uniform(mesh_.Uniform("uRim"), light_.rimColor.WithAlpha(light_.rimStrength));
    glUniform1f(mesh_.Uniform("uRimPower"), light_.rimPower);
    Uniform3(mesh_.Uniform("uCameraPosition"), pass_.cameraPosition);
    Uniform3(mesh_.Uniform("uCameraForward"), pass_.cameraForward.Normalized());
    glUniform1f(mesh_.Uniform("uOrthographic"), pass_.orthographic ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    bool blending = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    bool paletted = false;
    glUniform1f(mesh_.Uniform("uPaletted"), 0.0f);
    // A palette's buffer may have gone since the last pass (deleting it unbinds it).
    glBindBufferBase(GL_UNIFORM_BUFFER, kPaletteBinding, emptyPalette_);

    for (uint32_t index : drawList_.Order(pass_.viewProjection)) {
        const MeshDraw& d = drawList_.At(index);
        auto it = meshes_.find(d.mesh);
        GpuMesh* gpu = it != meshes_.end() ? &it->second : nullptr;
        if (gpu == nullptr || d.subMesh < 0 ||
            static_cast<size_t>(d.subMesh) >= gpu->parts.size()) {
            ++current_.missingMeshes;
            continue;
        }
        const IndexRange part = gpu->parts[static_cast<size_t>(d.subMesh)];
        if (part.count == 0) continue;
        const MaterialParams& m = d.material;
        if (m.transparent != blending) {
            blending = m.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // A mirroring model matrix (an odd number of negative scales) turns front faces around.
        const float det3 =
            d.model.m[0][0] *
                (d.model.m[1][1] * d.model.m[2][2] - d.model.m[2][1] * d.model.m[1][2]) -
            d.model.m[1][0] *
                (d.model.m[0][1] * d.model.m[2][2] - d.model.m[2][1] * d.model.m[0][2]) +
            d.model.m[2][0] *
                (d.model.m[0][1] * d.model.m[1][2] - d.model.m[1][1] * d.model.m[0][2]);
        glFrontFace(det3 < 0 ? GL_CW : GL_CCW);

        if (d.paletteCount > 0) {
            // A palette's buffer holds its parts' faces already wound for the GPU layer.
            if (!paletted) glUniform1f(mesh_.Uniform("uPaletted"), 1.0f);
            paletted = true;
            SyncPalette(*gpu, drawList_.Palette(d));
            glBindBufferBase(GL_UNIFORM_BUFFER, kPaletteBinding, gpu->palette);
        } else {
            if (paletted) glUniform1f(mesh_.Uniform("uPaletted"), 0.0f);
            paletted = false;
            const Mat4 normal = d.model.Inverse().Transposed();
            const float n3[9] = {normal.m[0][0], normal.m[0][1], normal.m[0][2],
                                 normal.m[1][0], normal.m[1][1], normal.m[1][2],
                                 normal.m[2][0], normal.m[2][1], normal.m[2][2]};
            glUniformMatrix4fv(mesh_.Uniform("uModel"), 1, GL_FALSE, d.model.Data());
            glUniformMatrix3fv(mesh_.Uniform("uNormalMatrix"), 1, GL_FALSE, n3);
        }
        Uniform(mesh_.Uniform("uColor"), m.color);
        glUniform1f(mesh_.Uniform("uLit"), m.lit ? 1.0f : 0.0f);
        Uniform3(mesh_.Uniform("uEmission"), m.emission ? m.emissionColor : Color::Black());
        BindTexture(0, m.texture);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.count), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(part.first) * sizeof(uint32_t)));
        ++current_.drawCalls;
        ++current_.meshes;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawQuadBatches() {
    if (quads_.Empty() && kept_.empty()) return;
    glUseProgram(quad_.id);
    glUniformMatrix4fv(quad_.Uniform("uViewProjection"), 1, GL_FALSE, pass_.viewProjection.Data());
    if (pass_.quadsDepthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    if (!quads_.Empty()) {
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        const auto& vertices = quads_.Vertices();
        const auto& indices = quads_.Indices();
        const size_t vertexBytes = vertices.size() * sizeof(QuadVertex);
        const size_t indexBytes = indices.size() * sizeof(uint16_t);
        // Orphaning the buffers each pass lets the driver keep drawing from the previous contents.
        quadVboBytes_ = std::max(vertexBytes, quadVboBytes_);
        quadIboBytes_ = std::max(indexBytes, quadIboBytes_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVboBytes_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIboBytes_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        indices.data());
        current_.uploadBytes += vertexBytes + indexBytes;
    }
    bool scissor = false;
    auto draw = [&](const QuadBatch::Batch& b) {
        if (b.indexCount == 0) return;
        if (b.clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            const int x0 = originX_ + static_cast<int>(std::floor(b.clip.x * pixelScaleX_));
            const int y0 = originY_ + static_cast<int>(std::floor(b.clip.y * pixelScaleY_));
            const int x1 = originX_ + static_cast<int>(std::ceil(b.clip.XMax() * pixelScaleX_));
            const int y1 = originY_ + static_cast<int>(std::ceil(b.clip.YMax() * pixelScaleY_));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        for (int slot = 0; slot < std::max(1, b.textureCount); ++slot)
            BindTexture(static_cast<unsigned>(slot), b.textures[slot]);
        SetQuadAttributes(b.firstVertex);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT,
                       Offset(static_cast<size_t>(b.firstIndex) * sizeof(uint16_t)));
        ++current_.drawCalls;
        ++current_.quadBatches;
    };
    // The streamed batches up to each kept one, the kept one from its own buffers, the rest.
    const auto& streamed = quads_.Batches();
    size_t next = 0;
    auto drawStreamed = [&](size_t end) {
        if (next >= end) return;
        glBindVertexArray(quadVao_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        for (; next < end; ++next) draw(streamed[next]);
    };
    for (const KeptDraw& k : kept_) {
        drawStreamed(std::min(k.streamedBefore, streamed.size()));
        auto it = keptQuads_.find(k.id);
        if (it == keptQuads_.end()) continue;
        glBindVertexArray(it->second.vao);
        glBindBuffer(GL_ARRAY_BUFFER, it->second.vbo);
        for (const QuadBatch::Batch& b : it->second.batches) draw(b);
        current_.quads += static_cast<int>(it->second.triangles / 2);
    }
    drawStreamed(streamed.size());
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    current_.quads += static_cast<int>(quads_.TriangleCount() / 2);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::UploadQuadBatch(MeshId id, const QuadBatch& quads, uint64_t revision) {
    KeptQuads& k = keptQuads_[id];
    if (k.vao == 0) {
        glGenVertexArrays(1, &k.vao);
        glGenBuffers(1, &k.vbo);
        glGenBuffers(1, &k.ibo);
        glBindVertexArray(k.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, k.ibo);
        glBindVertexArray(0);
    }
    const size_t vertexBytes = quads.Vertices().size() * sizeof(QuadVertex);
    const size_t indexBytes = quads.Indices().size() * sizeof(uint16_t);
    glBindVertexArray(k.vao);
    glBindBuffer(GL_ARRAY_BUFFER, k.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), quads.Vertices().data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes),
                 quads.Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    k.batches = quads.Batches();
    k.modes.resize(quads.Vertices().size() * 2);
    for (size_t i = 0; i < quads.Vertices().size(); ++i) {
        k.modes[i * 2] = quads.Vertices()[i].mode;
        k.modes[i * 2 + 1] = quads.Vertices()[i].slot;
    }
    k.triangles = quads.TriangleCount();
    k.revision = revision;
    current_.uploadBytes += vertexBytes + indexBytes;
}

void GlRenderer::UpdateQuadBatch(MeshId id, uint32_t first, std::span<const QuadVertex> vertices) {
    auto it = keptQuads_.find(id);
    if (it == keptQuads_.end()) return;
    KeptQuads& k = it->second;
    const size_t held = k.modes.size() / 2;
    if (first >= held) return;
    const size_t n = std::min(vertices.size(), held - first);
    updateScratch_.assign(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < n; ++i) {
        updateScratch_[i].mode = k.modes[(first + i) * 2];
        updateScratch_[i].slot = k.modes[(first + i) * 2 + 1];
    }
    glBindBuffer(GL_ARRAY_BUFFER, k.vbo);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(QuadVertex)),
                    static_cast<GLsizeiptr>(n * sizeof(QuadVertex)), updateScratch_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    current_.uploadBytes += n * sizeof(QuadVertex);
}

void GlRenderer::DrawQuadBatch(MeshId id) {
    if (!passOpen_ || keptQuads_.count(id) == 0) return;
    kept_.push_back({id, quads_.Batches().size()});
    quads_.Break();
}

void GlRenderer::ScaleUpDrawing() {
    // The lowered resolution is scaled up with a textured quad rather than a framebuffer blit,
    // which GLES forbids into a multisampled window.
    scaledUp_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    originX_ = originY_ = 0;
    pixelScaleX_ = pixelScaleY_ = 1;
    glViewport(stageX_, stageY_, stageWidth_, stageHeight_);
    pass_ = CameraPass{};  // identity projection: the quad's corners are in clip space
    quads_.Add(Quad::FromRect({-1, -1, 2, 2}, Color::White()), QuadStyle::Textured(kScaledDrawing));
    DrawQuadBatches();
    quads_.Clear();
}

void GlRenderer::EndFrame() {
    if (!inFrame_) return;
    FlushPass();
    if (backbuffer_.framebuffer != 0 && !scaledUp_) ScaleUpDrawing();
    if (stageWidth_ != fbWidth_ || stageHeight_ != fbHeight_) DrawSurround();
    inFrame_ = false;
    last_ = current_;
    current_ = FrameStats{};
}

void GlRenderer::DrawSurround() {
    // The bands beside the stage: the ground darkens towards the window's edges and the floor,
    // and the stage throws a soft shadow onto it, so the game reads as a lit board on a table.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    originX_ = originY_ = 0;
    glViewport(0, 0, fbWidth_, fbHeight_);
    pass_ = CameraPass{};
    auto clipX = [this](float px) { return px / static_cast<float>(fbWidth_) * 2 - 1; };
    auto rgba = [](Color c, float a, QuadVertex& v) {
        v.r = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        v.g = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        v.b = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        v.a = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    };
    std::vector<QuadVertex> vertices;
    std::vector<uint32_t> indices;
    // A rectangle in framebuffer x and clip y whose four corners carry their own colours
    // (inner edge, outer edge; top, bottom).
    auto band = [&](float x0, float x1, Color c00, float a00, Color c10, float a10, Color c01,
                    float a01, Color c11, float a11) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const float xs[2] = {clipX(x0), clipX(x1)};
        const Color cs[4] = {c00, c10, c01, c11};
        const float as[4] = {a00, a10, a01, a11};
        for (int i = 0; i < 4; ++i) {
            QuadVertex v{};
            v.x = xs[i % 2];
            v.y = i < 2 ? 1.0f : -1.0f;
            rgba(cs[i], as[i], v);
            vertices.push_back(v);
        }
        for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u}) indices.push_back(base + i);
    };
    const float left = static_cast<float>(stageX_);
    const float right = static_cast<float>(stageX_ + stageWidth_);
    const float w = static_cast<float>(fbWidth_);
    const Color top = kSurround * 1.35f, bottom = kSurround * 0.7f, edge = kSurround * 0.55f;
    band(left, 0, top, 1, edge, 1, bottom, 1, edge * 0.8f, 1);
    band(right, w, top, 1, edge, 1, bottom, 1, edge * 0.8f, 1);
    const float shadow = std::max(6.0f, static_cast<float>(stageHeight_) * 0.03f);
    const Color black = Color::Black();
    band(left, left - shadow, black, 0.45f, black, 0, black, 0.45f, black, 0);
    band(right, right + shadow, black, 0.45f, black, 0, black, 0.45f, black, 0);
    quads_.AddTriangles(vertices, indices, QuadStyle{});
    DrawQuadBatches();
    quads_.Clear();
}

std::vector<uint8_t> GlRenderer::ReadRenderTarget(TextureId target, int x, int y, int width,
                                                  int height) {
    auto it = textures_.find(target);
    if (it == textures_.end() || it->second.framebuffer == 0 || width <= 0 || height <= 0)
        return {};
    const GpuTexture& t = it->second;
    // Only what lies inside the target is read; the rest stays clear.
    const int x0 = std::clamp(x, 0, t.width), y0 = std::clamp(y, 0, t.height);
    const int x1 = std::clamp(x + width, 0, t.width), y1 = std::clamp(y + height, 0, t.height);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> topDown(row * static_cast<size_t>(height), 0);
    if (x1 <= x0 || y1 <= y0) return topDown;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(x1 - x0) * 4 * static_cast<size_t>(y1 - y0));
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const size_t readRow = static_cast<size_t>(x1 - x0) * 4;
    for (int ry = 0; ry < y1 - y0; ++ry) {
        const int outY = height - 1 - (y0 - y + ry);  // rows from the top of the asked rectangle
        std::memcpy(&topDown[static_cast<size_t>(outY) * row + static_cast<size_t>(x0 - x) * 4],
                    &bottomUp[static_cast<size_t>(ry) * readRow], readRow);
    }
    return topDown;
}

std::vector<uint8_t> GlRenderer::ReadFramebuffer(int& width, int& height) const {
    width = fbWidth_;
    height = fbHeight_;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[row * static_cast<size_t>(y)],
                    &bottomUp[row * static_cast<size_t>(height - 1 - y)], row);
    return topDown;
}

}  // namespace engine::gl
