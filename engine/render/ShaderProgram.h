#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A vertex and fragment shader pair. Built without a graphics context; the drawing backend
// compiles and links it on first use on the frame thread. Vertex attributes: a_position (0),
// a_color (1), a_texCoord (2); uniforms u_MVPMatrix and u_texture.
class ShaderProgram : public Ref {
public:
    static const char* const kPositionTextureColorVertex;
    static const char* const kPositionTextureColorFragment;
    // Grey from the NTSC luma weights (0.299, 0.587, 0.114); alpha kept, tint ignored.
    static const char* const kGreyFragment;

    enum Attrib { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

    ShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);
    ~ShaderProgram() override;
    static ShaderProgram* create(const std::string& vertexSource, const std::string& fragmentSource);

    // Shared standard programs; they live for the process.
    static ShaderProgram* positionTextureColor();
    static ShaderProgram* grey();

    void bindAttribLocation(const std::string& attribute, int location);
    // Marks the program ready; with a GL backend current it is compiled at once and a compile
    // or link error is logged and returned as false.
    bool link();
    void updateUniforms() {}
    bool linked() const { return m_linked; }

    const std::string& vertexSource() const { return m_vertex; }
    const std::string& fragmentSource() const { return m_fragment; }
    // Explicit bindings; the three standard attributes are always bound as above.
    const std::vector<std::pair<std::string, int>>& attribBindings() const { return m_bindings; }

    // Backend side.
    uint32_t name() const;
    void markBuilt(uint32_t glName, uint32_t generation, bool ok);
    bool failed() const { return m_failed; }

private:
    std::string m_vertex, m_fragment;
    std::vector<std::pair<std::string, int>> m_bindings;
    bool m_linked = false;
    bool m_failed = false;
    uint32_t m_name = 0;
    uint32_t m_generation = 0;
};

} // namespace engine
