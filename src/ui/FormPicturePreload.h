#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine { class Texture2D; }

// Decodes the picture files of forms on the texture loader before the forms open, and holds
// them until let go: the frame that opens such a form then finds its pictures decoded instead
// of decoding them itself, and closing another form does not drop them meanwhile.
// A form's JPEG pictures and sheet frames are not preloaded; a picture or a sheet's texture
// named by the caller is, JPEG too (a JPEG's own texture is then the held one).
class FormPicturePreload : public engine::Ref {
public:
    static FormPicturePreload* create();
    bool init() { return true; }
    ~FormPicturePreload() override;

    // The form's own picture and its components' pictures, by the form's name in the
    // interface; an unknown form asks for nothing.
    void RequestForm(const char* szForm);
    // A picture by its resource name; a missing file asks for nothing.
    void RequestPicture(const std::string& path);
    // The texture of a sprite sheet, its name read from the sheet on the loader; the frames
    // are not registered (a sheet loaded at once then finds its texture decoded).
    void RequestSheet(const std::string& plist);
    // A sprite sheet whose frames are wanted soon: read, parsed and its texture decoded on
    // the loader, its frames added to the frame cache on the frame thread (remembered for the
    // next map's clearing, as a view that loads it remembers it), its texture held. At most
    // kSheetsOnTheirWay come at a time: adding a big sheet's frames takes a while, and a
    // frame that got them all at once would add every one.
    void RequestSheetFrames(const std::string& plist);
    static constexpr unsigned kSheetsOnTheirWay = 2;
    // Uploads held pictures that are not uploaded yet, oldest first, until `bytes` are spent
    // (the last may pass them); the bytes uploaded. The owner calls it on frames with
    // headroom, so that the frame that first draws them has nothing of theirs to upload.
    size_t UploadAhead(size_t bytes);
    // Held pictures whose pixels still wait for their upload.
    size_t PendingUploads() const;
    // Lets every held picture go (the texture cache frees those nothing else uses) and drops
    // the sheets whose frames are not added yet.
    void ReleaseAll();
    size_t HeldCount() const { return m_held.size(); }

private:
    void _Request(const std::string& path);
    void _Decode(const std::string& path);
    void _Hold(engine::Texture2D* texture);
    void _NextSheetFrames();

    std::vector<std::string> m_asked;
    std::vector<engine::Texture2D*> m_held;  // retained
    unsigned m_reading = 0;                  // sheets on the loader, each holding this
    unsigned m_decoding = 0;                 // pictures on the loader, each holding this
    std::vector<std::string> m_sheetQueue;   // sheets whose frames are wanted, not asked yet
    unsigned m_sheetsOnTheirWay = 0;         // each holding this
};
