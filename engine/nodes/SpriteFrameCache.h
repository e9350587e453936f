#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class PlistValue;
class Ref;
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
    // The resource name of the texture a parsed sheet's frames are cut from.
    static std::string textureNameOf(const std::string& plist, const PlistValue& sheet);
    bool isSheetLoaded(const std::string& plist) const { return m_sheets.count(plist) != 0; }
    // The texture a loaded sheet's frames are cut from; null for a sheet not loaded.
    Texture2D* sheetTexture(const std::string& plist) const;
    // Goes up with every sheet whose frames were added: a view that found a picture missing
    // lays out again when this has moved.
    unsigned sheetsAdded() const { return m_sheetsAdded; }

    // A sheet loaded without holding up the frame: the texture cache's loader reads and
    // parses the sheet, then decodes its texture (cached as addImage would); the frame
    // thread registers the frames and calls back, true when they are in the cache. Never
    // calls back inside the call, also for a sheet already loaded. The target is retained
    // until its callback; one that nothing else holds by then goes without a callback.
    using SheetCallback = std::function<void(bool loaded)>;
    void addSpriteFramesAsync(const std::string& plist, Ref* target, SheetCallback callback);
    // Every pending asynchronous add of the target is dropped without its callback.
    void cancelAsync(Ref* target);
    bool isSheetLoading(const std::string& plist) const { return m_loading.count(plist) != 0; }
    // Sheets on their way.
    size_t pendingAsync() const { return m_loading.size(); }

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
    struct Waiter {
        Ref* target;  // retained
        SheetCallback callback;
    };
    void _parsed(const std::string& plist, std::shared_ptr<PlistValue> sheet);  // null: unreadable
    void _finish(const std::string& plist, bool loaded);

    std::map<std::string, SpriteFrame*> m_frames;  // retained
    std::map<std::string, std::vector<Waiter>> m_loading;  // sheets on their way, by name
    std::map<std::string, std::vector<std::string>> m_sheets;  // sheet -> frame names it added
    unsigned m_sheetsAdded = 0;
};

} // namespace engine
