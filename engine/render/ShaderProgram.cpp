/*
 * Keeps shader sources and attribute bindings on the CPU, together with the GPU name a backend
 * built from them. A name counts only while the active backend's generation equals the one stored
 * by markBuilt; otherwise name() reports 0. Linking drops the old GPU program, resets the state
 * and asks the active backend to build, or succeeds at once when there is none.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/RenderBackend.h"

namespace engine {

// When a_position is fed only x and y, GL fills in z = 0 and w = 1, so the matrix can still
// translate.
const char* const ShaderProgram::kPositionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const ShaderProgram::kPositionTextureColorFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// The weighted sum is linear, so premultiplied input gives premultiplied grey.
const char* const ShaderProgram::kGreyFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

ShaderProgram::ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource)
    : m_vertex(vertexSource), m_fragment(fragmentSource) {}

ShaderProgram::~ShaderProgram() {
    RenderBackend* backend = RenderBackend::active();
    // After a context change the same number may belong to another object, so a name from another
    // generation is not released.
    if (m_name && backend && backend->contextGeneration() == m_generation) backend->releaseProgram(m_name);
}

ShaderProgram* ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* p = new ShaderProgram(vertexSource, fragmentSource);
    p->autorelease();
    return p;
}

ShaderProgram* ShaderProgram::positionTextureColor() {
    static ShaderProgram* p = [] {
        auto* s = new ShaderProgram(kPositionTextureColorVertex, kPositionTextureColorFragment);
        s->link();
        return s;
    }();
    return p;
}

ShaderProgram* ShaderProgram::grey() {
    static ShaderProgram* p = [] {
        auto* s = new ShaderProgram(kPositionTextureColorVertex, kGreyFragment);
        s->link();
        return s;
    }();
    return p;
}

// Binding an attribute twice replaces its location. This only records the pair; a program already
// built keeps its locations until it is linked again.
void ShaderProgram::bindAttribLocation(const std::string& attribute, int location) {
    for (auto& b : m_bindings)
        if (b.first == attribute) { b.second = location; return; }
    m_bindings.emplace_back(attribute, location);
}

bool ShaderProgram::link() {
    RenderBackend* backend = RenderBackend::active();
    if (m_name && backend && backend->contextGeneration() == m_generation) backend->releaseProgram(m_name);
    // Set before the build and not undone if that fails, so linked() only says that link was
    // called; failed() holds the result given to markBuilt.
    m_linked = true;
    m_failed = false;
    m_name = 0;
    if (backend) return backend->buildProgram(*this);
    return true;
}

uint32_t ShaderProgram::name() const {
    RenderBackend* backend = RenderBackend::active();
    if (!backend || backend->contextGeneration() != m_generation) return 0;
    return m_name;
}

void ShaderProgram::markBuilt(uint32_t glName, uint32_t generation, bool ok) {
    m_name = glName;
    m_generation = generation;
    m_failed = !ok;
}

} // namespace engine
