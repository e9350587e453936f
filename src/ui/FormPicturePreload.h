#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine { class Texture2D; }

// Decodes the picture files of forms on the texture loader before the forms open, and holds
// them until let go: the frame that opens such a form then finds its pictures decoded instead
// of decoding them itself, and closing another form does not drop them meanwhile.
// JPEG pictures (textures of their own) and sheet frames are not preloaded.
class FormPicturePreload : public engine::Ref {
public:
    static FormPicturePreload* create();
    bool init() { return true; }
    ~FormPicturePreload() override;

    // The form's own picture and its components' pictures, by the form's name in the
    // interface; an unknown form asks for nothing.
    void RequestForm(const char* szForm);
    // Lets every held picture go (the texture cache frees those nothing else uses).
    void ReleaseAll();
    size_t HeldCount() const { return m_held.size(); }

private:
    void _Request(const std::string& path);

    std::vector<std::string> m_asked;
    std::vector<engine::Texture2D*> m_held;  // retained
};
