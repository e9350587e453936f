#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class PlistValue;
class SpriteFrame;
class Texture2D;

// Frames of sprite-sheet property lists by name ("skin/1003/run/3/3.png"). Each sheet
// remembers the frames it added, so removing it takes exactly those out.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // The texture named in the sheet's metadata (beside the sheet), else the sheet's name
    // with ".png". False when the sheet or its texture cannot be loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture, const std::string& sheetKey);
    bool isSheetLoaded(const std::string& plist) const { return m_sheets.count(plist) != 0; }

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    size_t size() const { return m_frames.size(); }

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    // Frames that use a texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);

private:
    std::map<std::string, SpriteFrame*> m_frames;  // retained
    std::map<std::string, std::vector<std::string>> m_sheets;  // sheet -> frame names it added
};

} // namespace engine
