/*
 * Turns batches of textured quads into OpenGL ES 2 draw calls, and owns the GL objects this takes:
 * a vertex buffer, a fixed index buffer, a white texture and, with its own EGL context, an
 * offscreen framebuffer. A frame runs beginFrame, drawBatch for each batch, then endFrame;
 * beginFrame binds buffers and enables attributes that drawBatch relies on. Textures and programs
 * are uploaded or built on first use through textureFor and programFor, and the resulting name is
 * stored in the object together with the context generation. Released single-level textures wait
 * in m_spares, and textureFor refills one when an upload has the same shape.
 */
#include "engine/render/GLES2Backend.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"

namespace engine {

// The handles start at the EGL "none" values, so the destructor can tell how far createHeadless
// got before it gave up.
struct GLES2Backend::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// The surfaceless platform is reached through an extension entry point that may be missing or may
// yield no display; either way the default display is tried next. The result can still be
// EGL_NO_DISPLAY, which createHeadless checks.
EGLDisplay headlessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = EGL_NO_DISPLAY;
    if (getPlatformDisplay) d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d == EGL_NO_DISPLAY) d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return d;
}

// On false, format and type are left unset, so a caller may read them only after a true result.
// textureFor draws such an image with the white texture.
bool uploadFormat(PixelFormat f, GLenum& format, GLenum& type) {
    switch (f) {
    case PixelFormat::RGBA8888: format = GL_RGBA; type = GL_UNSIGNED_BYTE; return true;
    case PixelFormat::RGB888: format = GL_RGB; type = GL_UNSIGNED_BYTE; return true;
    case PixelFormat::RGB565: format = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; return true;
    case PixelFormat::RGBA4444: format = GL_RGBA; type = GL_UNSIGNED_SHORT_4_4_4_4; return true;
    case PixelFormat::RGBA5551: format = GL_RGBA; type = GL_UNSIGNED_SHORT_5_5_5_1; return true;
    case PixelFormat::A8: format = GL_ALPHA; type = GL_UNSIGNED_BYTE; return true;
    case PixelFormat::I8: format = GL_LUMINANCE; type = GL_UNSIGNED_BYTE; return true;
    case PixelFormat::AI88: format = GL_LUMINANCE_ALPHA; type = GL_UNSIGNED_BYTE; return true;
    }
    return false;
}

// Sets the filters of whichever texture is bound to GL_TEXTURE_2D, so t's own name must be bound
// first.
void applyFilter(const Texture2D& t) {
    bool nearest = t.filter() == Texture2D::Filter::Nearest;
    GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter on a texture with one level would make it incomplete, and it would sample as
    // black; without mipmaps the minifying filter is therefore the same as the magnifying one.
    GLint min = t.hasMipmaps() ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
}

// Returns 0 on failure, with the driver's message in log and the shader object already deleted. On
// success the caller owns the shader and log is untouched.
GLuint compile(GLenum kind, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {0};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Shared by all backends and incremented before use, so the first generation is 1 and differs from
// the 0 that RenderBackend reports by default.
std::atomic<uint32_t> g_generations{0};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse it on the same line.
#define DUSKMERE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSKMERE_ASAN 1
#endif
#endif
#ifdef DUSKMERE_ASAN
// Mesa's software driver keeps thread-locals in a library it loads itself, so the main
// thread's block of them comes from malloc. The address sanitizer, when it follows
// __tls_get_addr, takes such a block that starts 16 bytes into a page for one with a
// header of an older C library, reads a size out of the allocator's own bytes, and the
// leak check at exit then scans far past the block and crashes ("Tracer caught signal
// 11"), in one program out of a few hundred heap layouts. Untracked, those blocks are
// still scanned for leaks: the leak check takes every allocation of the dynamic linker as
// a root. An ASAN_OPTIONS of the environment still overrides this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

GLES2Backend::GLES2Backend() : m_generation(++g_generations) {}

// Each early return destroys the half-built backend, and the destructor skips all GL work while
// the context is still EGL_NO_CONTEXT. The context is left current on the calling thread on
// success.
std::unique_ptr<GLES2Backend> GLES2Backend::createHeadless(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
    std::unique_ptr<GLES2Backend> b(new GLES2Backend);
    // A non-null m_egl marks the context as owned: makeCurrent, contextRecreated and the
    // destructor all branch on it.
    b->m_egl.reset(new Egl);
    Egl& e = *b->m_egl;
    e.display = headlessDisplay();
    EGLint major = 0, minor = 0;
    if (e.display == EGL_NO_DISPLAY || !eglInitialize(e.display, &major, &minor)) {
        logf(LogLevel::Error, "gles2: no EGL display (0x%x)", eglGetError());
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    // The pbuffer bit is asked for even though drawing goes to a framebuffer object, because the
    // fallback below creates a pbuffer from this same config.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(e.display, configAttribs, &config, 1, &count) || count < 1) {
        logf(LogLevel::Error, "gles2: no EGL config for GLES2 (0x%x)", eglGetError());
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    e.context = eglCreateContext(e.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (e.context == EGL_NO_CONTEXT) {
        logf(LogLevel::Error, "gles2: no GLES2 context (0x%x)", eglGetError());
        return nullptr;
    }
    // Surfaceless where the driver allows it, else a small pbuffer; drawing goes to an FBO.
    if (!eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, e.context)) {
        // The size is arbitrary as far as frames go: the surface only serves to make the context
        // current, and frames take their size from m_width and m_height.
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        e.surface = eglCreatePbufferSurface(e.display, config, pbufferAttribs);
        if (e.surface == EGL_NO_SURFACE || !eglMakeCurrent(e.display, e.surface, e.surface, e.context)) {
            logf(LogLevel::Error, "gles2: cannot make the context current (0x%x)", eglGetError());
            return nullptr;
        }
    }
    b->m_width = pixelWidth;
    b->m_height = pixelHeight;
    if (!b->initGL()) return nullptr;
    if (!b->createOffscreen()) return nullptr;
    return b;
}

// The caller's context must be current here and at every later call, since makeCurrent has no
// handles to switch with and just reports success. m_fbo stays 0, so frames go to the default
// framebuffer.
std::unique_ptr<GLES2Backend> GLES2Backend::forCurrentContext(int pixelWidth, int pixelHeight) {
    std::unique_ptr<GLES2Backend> b(new GLES2Backend);
    b->m_width = pixelWidth;
    b->m_height = pixelHeight;
    if (!b->initGL()) return nullptr;
    return b;
}

// Needs m_width and m_height set and the context current. The framebuffer stays bound afterwards.
bool GLES2Backend::createOffscreen() {
    glGenTextures(1, &m_fboTexture);
    glBindTexture(GL_TEXTURE_2D, m_fboTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_fboTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logf(LogLevel::Error, "gles2: offscreen framebuffer incomplete");
        return false;
    }
    return true;
}

bool GLES2Backend::initGL() {
    // glGetString gives null when no context is current, which makes it a cheap test before any
    // object is created.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    if (!renderer) {
        logf(LogLevel::Error, "gles2: no current GL context");
        return false;
    }
    m_rendererName = reinterpret_cast<const char*>(renderer);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    // The indices never change, so they are built once for the largest batch. Corners run bottom
    // left, bottom right, top left, top right; quad 1 has base 4 and yields the triangles 4,5,6
    // and 7,6,5, both wound the same way. The indices are 16 bits wide, so kMaxBatchQuads times 4
    // must not exceed 65536.
    std::vector<uint16_t> indices(Renderer::kMaxBatchQuads * 6);
    for (size_t q = 0; q < Renderer::kMaxBatchQuads; ++q) {
        uint16_t base = uint16_t(q * 4);
        const uint16_t six[6] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 3), uint16_t(base + 2),
                                 uint16_t(base + 1)};
        std::memcpy(&indices[q * 6], six, sizeof six);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    // Stands in wherever there is no texture to sample: multiplying by white leaves the vertex
    // colour as it is.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and this texture has one level only, so
    // without this line it would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Pixel rows are tightly packed. With GL's default alignment of 4, an RGB888 row 3 pixels wide
    // (9 bytes) would be read as 12 and the image would shear. This is context state, so it has to
    // be set again for each new context, which contextRecreated does by calling initGL.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

GLES2Backend::~GLES2Backend() {
    // Spares go first, while the context still exists. The condition holds for a caller's context
    // or a fully created own one; with a caller's context, that context must still be current when
    // the backend is destroyed.
    if (!m_egl || m_egl->context != EGL_NO_CONTEXT) dropSpares(true);
    if (m_egl && m_egl->context != EGL_NO_CONTEXT) {
        makeCurrent();
        if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
        if (m_fboTexture) glDeleteTextures(1, &m_fboTexture);
    }
    if (!m_egl || m_egl->context != EGL_NO_CONTEXT) {
        if (m_vbo) glDeleteBuffers(1, &m_vbo);
        if (m_ibo) glDeleteBuffers(1, &m_ibo);
        if (m_white) glDeleteTextures(1, &m_white);
    }
    if (m_egl && m_egl->context != EGL_NO_CONTEXT) {
        // The context is released from the thread before it is destroyed; EGL otherwise defers the
        // destruction for as long as it stays current.
        eglMakeCurrent(m_egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_egl->surface != EGL_NO_SURFACE) eglDestroySurface(m_egl->display, m_egl->surface);
        eglDestroyContext(m_egl->display, m_egl->context);
        // The display stays initialised: other backends of the process may share it.
    }
}

// Asking for the current context first avoids a needless switch, as this runs before many small
// operations. It compares contexts only, not surfaces.
bool GLES2Backend::makeCurrent() {
    if (!m_egl) return true;
    if (eglGetCurrentContext() == m_egl->context) return true;
    return eglMakeCurrent(m_egl->display, m_egl->surface, m_egl->surface, m_egl->context) == EGL_TRUE;
}

// A windowed backend only notes the new size, which the next beginFrame passes to glViewport.
// Offscreen, the texture gets new storage under the same name, so it stays attached to the
// framebuffer, but its former contents are lost.
void GLES2Backend::resize(int pixelWidth, int pixelHeight) {
    m_width = pixelWidth;
    m_height = pixelHeight;
    if (m_fbo) {
        makeCurrent();
        glBindTexture(GL_TEXTURE_2D, m_fboTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
}

// The names are dropped without glDelete calls, because in the new context the same numbers could
// belong to other objects. The new generation comes first, so whatever is uploaded from here on is
// marked with it. Only a backend with its own context gets a framebuffer again.
void GLES2Backend::contextRecreated() {
    m_generation = ++g_generations;
    // The old context's names are gone with it.
    m_spares.clear();
    m_spareBytes = 0;
    m_shapes.clear();
    m_fbo = m_fboTexture = 0;
    m_vbo = m_ibo = m_white = 0;
    makeCurrent();
    initGL();
    if (m_egl) createOffscreen();
}

bool GLES2Backend::beginFrame(float viewWidth, float viewHeight, const float clear[4]) {
    if (!makeCurrent()) {
        logf(LogLevel::Error, "gles2: context lost (0x%x)", eglGetError());
        return false;
    }
    // drawBatch divides by the view size, so an empty view is taken as 1 point.
    m_viewWidth = viewWidth > 0 ? viewWidth : 1;
    m_viewHeight = viewHeight > 0 ? viewHeight : 1;
    m_drawCalls = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    // glClear obeys the scissor rectangle, so a clip left enabled would leave part of the old
    // frame standing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // drawBatch never binds the index buffer itself, so this binding must last until endFrame.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(ShaderProgram::kAttribPosition);
    glEnableVertexAttribArray(ShaderProgram::kAttribColor);
    glEnableVertexAttribArray(ShaderProgram::kAttribTexCoord);
    return true;
}

// Returns the GL name to draw with, uploading the pixels if the texture has no name yet, and falls
// back to m_white when there is nothing to upload. It may change the GL_TEXTURE_2D binding but
// does not always leave the result bound, so drawBatch binds it afterwards.
uint32_t GLES2Backend::textureFor(Texture2D* t) {
    if (!t) return m_white;
    GLuint name = t->name();
    if (name) {
        // Filters are stored in the GL texture, so a change made after the upload is applied at
        // the next use.
        if (t->filterChanged()) {
            glBindTexture(GL_TEXTURE_2D, name);
            applyFilter(*t);
            t->clearFilterChanged();
        }
        return name;
    }
    const Image* img = t->pendingImage();
    // A texture that let its pixels go once uploaded reads or makes them again in a new context.
    if (!img && t->canReload()) {
        if (t->reload()) img = t->pendingImage();
        else t->forgetSource();  // its file is gone: drawn blank, not read again every frame
    }
    GLenum format, type;
    if (!img || !img->hasData() || !uploadFormat(img->format(), format, type)) return m_white;
    const auto& levels = img->levels();
    Shape shape{levels[0].width, levels[0].height, format, type, levels[0].size};
    // The storage of a released texture of the same shape takes the pixels: the driver neither
    // allocates, clears nor faults in new storage (a map change swaps sheets of one size).
    auto spare = m_spares.end();
    // Only single-level textures take part: mipmapped ones are never entered in m_shapes, so
    // releaseTexture deletes them outright.
    if (levels.size() == 1)
        for (auto s = m_spares.begin(); s != m_spares.end(); ++s)
            if (s->shape == shape) {
                spare = s;
                break;
            }
    if (spare != m_spares.end()) {
        name = spare->name;
        // Ownership of the name moves from the spare list to the texture, so its bytes leave the
        // total before the entry is erased.
        m_spareBytes -= spare->shape.bytes;
        m_spares.erase(spare);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, shape.width, shape.height, format, type,
                        img->data().data() + levels[0].offset);
    } else {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // ES 2 requires the internal format to equal the format, hence format is passed twice.
        // Each level is read from its own offset in the image's one block of bytes.
        for (size_t i = 0; i < levels.size(); ++i)
            glTexImage2D(GL_TEXTURE_2D, GLint(i), GLint(format), levels[i].width, levels[i].height, 0, format, type,
                         img->data().data() + levels[i].offset);
    }
    if (levels.size() == 1) m_shapes[name] = shape;
    // Plain ES 2 samples textures whose sides are not powers of two only with edge clamping; under
    // the default repeat mode they would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed for a reused spare too, which still carries the filters of its former owner.
    applyFilter(*t);
    // Comes last because the texture may let go of its pixels once uploaded, and img and levels
    // point into them.
    t->markUploaded(name, m_generation);
    return name;
}

// Returns false only for a real compile or link failure. With no context to use it returns true
// and leaves the program unbuilt, so a true result does not promise a name.
bool GLES2Backend::buildProgram(ShaderProgram& p) {
    if (!makeCurrent()) return true;  // built on first use instead
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, p.vertexSource(), log);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, p.fragmentSource(), log) : 0;
    GLuint prog = 0;
    if (vs && fs) {
        prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        // Attribute locations take effect at link time, so every binding has to come before
        // glLinkProgram. The fixed slots match those that beginFrame enables.
        glBindAttribLocation(prog, ShaderProgram::kAttribPosition, "a_position");
        glBindAttribLocation(prog, ShaderProgram::kAttribColor, "a_color");
        glBindAttribLocation(prog, ShaderProgram::kAttribTexCoord, "a_texCoord");
        for (const auto& b : p.attribBindings()) glBindAttribLocation(prog, GLuint(b.second), b.first.c_str());
        glLinkProgram(prog);
        GLint ok = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[1024] = {0};
            glGetProgramInfoLog(prog, sizeof buf - 1, nullptr, buf);
            log = buf;
            glDeleteProgram(prog);
            prog = 0;
        }
    }
    // The program keeps attached shaders alive until it is deleted itself, so they can be given up
    // here whether or not the link worked.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!prog) logf(LogLevel::Error, "gles2: shader program failed: %s", log.c_str());
    // A failure is recorded as well, so programFor can turn to the standard program instead of
    // compiling the same source for each batch.
    p.markBuilt(prog, m_generation, prog != 0);
    return prog != 0;
}

// A null or failed program, or one that fails to build now, is replaced by the standard one. A
// result of 0 means not even that is available, and drawBatch then skips the batch.
uint32_t GLES2Backend::programFor(ShaderProgram* p, int* mvp, int* sampler) {
    if (!p || p->failed()) p = ShaderProgram::positionTextureColor();
    GLuint name = p->name();
    if (!name) {
        if (!buildProgram(*p)) {
            p = ShaderProgram::positionTextureColor();
            name = p->name();
            if (!name && !buildProgram(*p)) return 0;
        }
        name = p->name();
    }
    *mvp = glGetUniformLocation(name, "u_MVPMatrix");
    *sampler = glGetUniformLocation(name, "u_texture");
    return name;
}

// State comes from the first quad alone, so all quads must share texture, program, blend and clip.
// count must not exceed Renderer::kMaxBatchQuads, the number of quads the index buffer covers.
void GLES2Backend::drawBatch(const QuadCommand* quads, size_t count) {
    if (!count) return;
    const QuadCommand& first = quads[0];
    int mvp = -1, sampler = -1;
    GLuint prog = programFor(first.program, &mvp, &sampler);
    if (!prog) return;
    glUseProgram(prog);
    // Column by column, this maps view points to GL's -1..1 range with the origin at the bottom
    // left. In a view 960 wide, x = 0 gives -1, x = 480 gives 0 and x = 960 gives 1.
    const float proj[16] = {2.f / m_viewWidth, 0, 0, 0, 0, 2.f / m_viewHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    // The location is -1 when the shader has no such active uniform, which a custom program may
    // well lack.
    if (mvp >= 0) glUniformMatrix4fv(mvp, 1, GL_FALSE, proj);
    if (sampler >= 0) glUniform1i(sampler, 0);
    // Unit 0 is selected before textureFor, since both an upload and the bind below act on the
    // active unit.
    glActiveTexture(GL_TEXTURE0);
    GLuint tex = textureFor(first.texture);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBlendFunc(first.blend.src, first.blend.dst);
    if (first.clipped) {
        // Clips are in view points while glScissor wants framebuffer pixels: 960 pixels over a 480
        // point view give a factor of 2, so a clip at x = 10 starts at pixel 20. Both have their
        // origin at the bottom left, so y needs no flip.
        float sx = float(m_width) / m_viewWidth, sy = float(m_height) / m_viewHeight;
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(std::lround(first.clip.x * sx)), GLint(std::lround(first.clip.y * sy)),
                  GLsizei(std::lround(first.clip.width * sx)), GLsizei(std::lround(first.clip.height * sy)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    static_assert(sizeof(QuadVertex) == 20, "vertex layout");
    const size_t bytes = count * 4 * sizeof(QuadVertex);
    // The member buffer keeps its capacity from batch to batch, so it is reallocated only when a
    // batch outgrows it.
    m_vertexBytes.resize(bytes);
    for (size_t i = 0; i < count; ++i) std::memcpy(&m_vertexBytes[i * 4 * sizeof(QuadVertex)], quads[i].v, sizeof quads[i].v);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Giving the whole buffer new contents lets the driver supply fresh storage rather than wait
    // for earlier draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), m_vertexBytes.data(), GL_STREAM_DRAW);
    // The offsets follow QuadVertex: position at 0, colour at 8, texture coordinate at 12, 20
    // bytes in all. Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(ShaderProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    glVertexAttribPointer(ShaderProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(8));
    glVertexAttribPointer(ShaderProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(12));
    glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
    ++m_drawCalls;
}

// Submits the commands but presents nothing. Spares age out here, so without frames an old one
// stays until a later release needs its room or the backend goes.
void GLES2Backend::endFrame() {
    glDisable(GL_SCISSOR_TEST);
    glFlush();
    if (!m_spares.empty()) dropSpares(false);
}

// Waits for the GPU to finish the frame, then copies the rows in reverse order: for a height of
// 640, output row 0 is GL row 639.
std::unique_ptr<Image> GLES2Backend::readFrame() {
    if (!makeCurrent() || m_width <= 0 || m_height <= 0) return nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    PixelBytes px(size_t(m_width) * m_height * 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom.
    const size_t stride = size_t(m_width) * 4;
    PixelBytes flipped(px.size());
    for (int y = 0; y < m_height; ++y) std::memcpy(&flipped[size_t(y) * stride], &px[size_t(m_height - 1 - y) * stride], stride);
    return Image::fromPixels(m_width, m_height, PixelFormat::RGBA8888, std::move(flipped), true);
}

void GLES2Backend::finish() {
    if (makeCurrent()) glFinish();
}

// Takes over the name: the texture becomes a spare if its shape is known and fits the limit, and
// is deleted otherwise.
void GLES2Backend::releaseTexture(uint32_t name) {
    auto shape = m_shapes.find(name);
    if (shape != m_shapes.end()) {
        const Shape s = shape->second;
        m_shapes.erase(shape);
        // This bound also ends the loop below: once the list is empty m_spareBytes is 0 and the
        // new texture fits. With 64 MiB allowed, four sheets of 16 MiB fit, and a fifth pushes out
        // the oldest.
        if (s.bytes <= kSpareBytes) {
            while (m_spareBytes + s.bytes > kSpareBytes) dropSpare(m_spares.begin());
            // Appending keeps the list ordered by release time, which both the eviction above and
            // dropSpares depend on.
            m_spares.push_back({name, s, Clock::tickMs()});
            m_spareBytes += s.bytes;
            return;
        }
    }
    if (makeCurrent()) {
        GLuint n = name;
        glDeleteTextures(1, &n);
    }
}

// The unsigned difference survives a wrap of the millisecond clock: released at 4294967291 and
// checked at 5, a spare has waited 10 ms.
void GLES2Backend::dropSpares(bool all) {
    const uint32_t now = Clock::tickMs();
    // Oldest first: the first one still waiting ends the round.
    while (!m_spares.empty() && (all || uint32_t(now - m_spares.front().releasedAt) > kSpareQuietMs))
        dropSpare(m_spares.begin());
}

// Erasing invalidates iterators into the list from this entry on, so callers must use the returned
// one or call begin() again. The bookkeeping is updated even when the context cannot be made
// current.
std::vector<GLES2Backend::Spare>::iterator GLES2Backend::dropSpare(std::vector<Spare>::iterator s) {
    if (makeCurrent()) {
        GLuint n = s->name;
        glDeleteTextures(1, &n);
    }
    m_spareBytes -= s->shape.bytes;
    return m_spares.erase(s);
}

void GLES2Backend::prepareTexture(Texture2D* texture) {
    // Batches bind their own texture, so this bind disturbs no frame.
    if (texture && makeCurrent()) textureFor(texture);
}

void GLES2Backend::releaseProgram(uint32_t name) {
    if (makeCurrent()) glDeleteProgram(name);
}

} // namespace engine
