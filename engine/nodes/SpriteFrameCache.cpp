/*
 * Loads sprite sheets and keeps their frames by name, holding one reference to each. The
 * synchronous adds find the texture, parse the list and end in addSpriteFramesWithDictionary,
 * which registers the frames and records their names under the sheet's key. The asynchronous route
 * reads and parses on the loader, passes through _parsed and the texture load to that same
 * function, and lets _finish answer the callers. m_sheets decides whether a sheet counts as
 * loaded, while m_loading gathers the requests that share one load. The maps have no lock, so
 * everything but the loader's own lambda belongs on the frame thread.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include <cmath>
#include <memory>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/PropertyList.h"

namespace engine {
namespace {

// Keeps the trailing slash so a name can be appended directly: "ui/hero.plist" gives "ui/", and
// "hero.plist" gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A texture named relative to its sheet, with "." and ".." folded; "" when it would climb
// out of the resource tree.
std::string besideSheet(const std::string& plist, const std::string& name) {
    // For example, "ui/skin/a.plist" with "../tex/b.png" joins to "ui/skin/../tex/b.png"; the ".."
    // drops "skin", leaving "ui/tex/b.png". Empty parts are skipped as well, so doubled and
    // leading slashes disappear.
    std::vector<std::string> parts;
    std::string joined = folderOf(plist) + name;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::string();
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// One frame entry in any of the sheet formats 0 to 3; false when malformed.
bool readFrame(const PlistValue& f, int format, Rect& rect, bool& rotated, Vec2& offset, Size& source) {
    // Each accepted format has to set x, y, w, h, sw and sh itself; only ox and oy start with a
    // default. rect, offset and source are written once the entry has passed every check.
    float x, y, w, h, ox = 0, oy = 0, sw, sh;
    rotated = false;
    if (format == 0) {
        if (!f.has("x") || !f.has("y") || !f.has("width") || !f.has("height")) return false;
        x = f["x"].asFloat(); y = f["y"].asFloat(); w = f["width"].asFloat(); h = f["height"].asFloat();
        ox = f["offsetX"].asFloat(); oy = f["offsetY"].asFloat();
        // A missing original size falls back to the frame's own, and a negative one loses its
        // sign, so -64 counts as 64.
        sw = std::abs(f["originalWidth"].asFloat(w)); sh = std::abs(f["originalHeight"].asFloat(h));
    } else if (format == 1 || format == 2) {
        if (!parsePlistRect(f["frame"].text(), x, y, w, h)) return false;
        if (f.has("offset") && !parsePlistPoint(f["offset"].text(), ox, oy)) return false;
        // Without a readable source size the frame counts as untrimmed. An offset that is present
        // but unreadable rejects the whole entry instead.
        if (!f.has("sourceSize") || !parsePlistPoint(f["sourceSize"].text(), sw, sh)) { sw = w; sh = h; }
        if (format == 2) rotated = f["rotated"].asBool();
    } else if (format == 3) {
        float tw, th;
        if (!parsePlistRect(f["textureRect"].text(), x, y, tw, th)) return false;
        // spriteSize wins over the size inside textureRect, which serves only as the fallback.
        if (!parsePlistPoint(f["spriteSize"].text(), w, h)) { w = tw; h = th; }
        if (f.has("spriteOffset") && !parsePlistPoint(f["spriteOffset"].text(), ox, oy)) return false;
        if (!parsePlistPoint(f["spriteSourceSize"].text(), sw, sh)) { sw = w; sh = h; }
        rotated = f["textureRotated"].asBool();
    } else {
        return false;
    }
    if (w < 0 || h < 0) return false;
    rect = Rect(x, y, w, h);
    offset = Vec2(ox, oy);
    source = Size(sw, sh);
    return true;
}

// The texture a sheet names in its metadata (beside the sheet), else the sheet's name with
// ".png".
std::string textureOf(const std::string& plist, const PlistValue& sheet) {
    std::string textureName = sheet["metadata"]["textureFileName"].text();
    if (textureName.empty()) textureName = sheet["texture"]["realTextureFileName"].text();
    if (!textureName.empty()) return besideSheet(plist, textureName);
    // Reached only when the sheet names no texture: "ui/hero.plist" then leads to "ui/hero.png".
    size_t dot = plist.rfind('.');
    return (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
}

} // namespace

std::string SpriteFrameCache::textureNameOf(const std::string& plist, const PlistValue& sheet) {
    return textureOf(plist, sheet);
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

SpriteFrameCache::~SpriteFrameCache() {
    // Requests still waiting give back their targets' references here, and their callbacks are not
    // run.
    for (auto& entry : m_loading)
        for (Waiter& w : entry.second)
            if (w.target) w.target->release();
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Sheets are keyed by the exact string passed in, so two spellings of one path are two sheets.
    // A known key returns before any file is read.
    if (m_sheets.count(plist)) return true;
    PlistValue sheet;
    if (!PlistValue::load(plist, sheet)) return false;
    const std::string textureName = textureOf(plist, sheet);
    Texture2D* tex = TextureCache::getInstance()->addImage(textureName);
    if (!tex) {
        logf(LogLevel::Warn, "sprite sheet %s: no texture %s", plist.c_str(), textureName.c_str());
        return false;
    }
    return addSpriteFramesWithDictionary(sheet, tex, plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureName) {
    if (m_sheets.count(plist)) return true;
    Texture2D* tex = TextureCache::getInstance()->addImage(textureName);
    if (!tex) {
        logf(LogLevel::Warn, "sprite sheet %s: no texture %s", plist.c_str(), textureName.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, tex);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (m_sheets.count(plist)) return true;
    if (!texture) return false;
    PlistValue sheet;
    if (!PlistValue::load(plist, sheet)) return false;
    return addSpriteFramesWithDictionary(sheet, texture, plist);
}

void SpriteFrameCache::addSpriteFramesAsync(const std::string& plist, Ref* target, SheetCallback callback) {
    if (target) target->retain();
    std::vector<Waiter>& waiters = m_loading[plist];
    waiters.push_back({target, std::move(callback)});
    if (waiters.size() > 1) return;  // one load serves every request while it is on its way
    TextureCache* textures = TextureCache::getInstance();
    // The request is already in m_loading, so _finish will find it. Going through runAsync with no
    // loader job delays the callback until after this call has returned.
    if (isSheetLoaded(plist)) {
        textures->runAsync(nullptr, [this, plist] { _finish(plist, true); });
        return;
    }
    // The path is resolved here: the loader touches no shared file-lookup state.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // Both lambdas share these results: the loader fills them, and the frame thread reads them
    // afterwards, when this function has long returned.
    auto sheet = std::make_shared<PlistValue>();
    auto parsed = std::make_shared<bool>(false);
    textures->runAsync(
        [full, sheet, parsed] {
            std::vector<unsigned char> bytes;
            std::string error;
            *parsed = !full.empty() && FileUtils::readFile(full, bytes) &&
                      PlistValue::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), *sheet, error);
        },
        [this, plist, sheet, parsed] { _parsed(plist, *parsed ? sheet : nullptr); });
}

void SpriteFrameCache::_parsed(const std::string& plist, std::shared_ptr<PlistValue> sheet) {
    // Tested before the null sheet, so a failed read still reports success if the frames arrived
    // another way.
    if (isSheetLoaded(plist)) {  // loaded at once by someone meanwhile
        _finish(plist, true);
        return;
    }
    if (!sheet) {
        logf(LogLevel::Warn, "sprite sheet %s: cannot be read", plist.c_str());
        _finish(plist, false);
        return;
    }
    const std::string textureName = textureOf(plist, *sheet);
    TextureCache::getInstance()->addImageAsync(textureName, nullptr, [this, plist, sheet, textureName](Texture2D* tex) {
        // Asked again because a synchronous add may have registered the sheet while the texture
        // was decoding; adding it twice would list its names twice.
        bool loaded = isSheetLoaded(plist);
        if (!loaded && !tex)
            logf(LogLevel::Warn, "sprite sheet %s: no texture %s", plist.c_str(), textureName.c_str());
        else if (!loaded)
            loaded = addSpriteFramesWithDictionary(*sheet, tex, plist);
        _finish(plist, loaded);
    });
}

void SpriteFrameCache::_finish(const std::string& plist, bool loaded) {
    auto it = m_loading.find(plist);
    if (it == m_loading.end()) return;
    // The waiters are moved out and the entry erased before any callback runs. A callback may then
    // request the same sheet again, which starts a new entry instead of growing the list being
    // walked.
    std::vector<Waiter> waiters = std::move(it->second);
    m_loading.erase(it);
    for (Waiter& w : waiters) {
        // A count of 1 means only the reference taken in addSpriteFramesAsync is left. Requests
        // without a target are never orphaned.
        const bool orphaned = w.target && w.target->getReferenceCount() == 1;
        if (w.callback && !orphaned) w.callback(loaded);
        if (w.target) w.target->release();
    }
}

void SpriteFrameCache::cancelAsync(Ref* target) {
    if (!target) return;
    for (auto& entry : m_loading)
        for (Waiter& w : entry.second)
            if (w.target == target) {
                // The waiter is emptied but stays in the list, so the load carries on and later
                // requests still join it. Clearing the pointer before release means that a target
                // destroyed by it cannot be matched and released here a second time.
                w.callback = nullptr;
                w.target = nullptr;
                target->release();
            }
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& sheet, Texture2D* texture,
                                                     const std::string& sheetKey) {
    const PlistValue& frames = sheet["frames"];
    if (!frames.isDict() || !texture) {
        logf(LogLevel::Warn, "sprite sheet %s: no frames", sheetKey.c_str());
        return false;
    }
    int format = sheet["metadata"]["format"].asInt(0);
    // This creates the entry that marks the sheet as loaded, even if every frame turns out
    // malformed. The reference stays valid through the loop, as addSpriteFrame touches only
    // m_frames.
    std::vector<std::string>& added = m_sheets[sheetKey];
    for (const std::string& name : frames.keys()) {
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size source;
        if (!readFrame(frames[name], format, rect, rotated, offset, source)) {
            logf(LogLevel::Warn, "sprite sheet %s: frame %s is malformed, skipped", sheetKey.c_str(), name.c_str());
            continue;
        }
        auto* frame = new SpriteFrame;
        frame->init(texture, rect, rotated, offset, source);
        addSpriteFrame(frame, name);
        // Gives up the creator's reference; the one taken by addSpriteFrame keeps the frame alive.
        frame->release();
        added.push_back(name);
    }
    ++m_sheetsAdded;
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old frame is released, so adding the same frame again under its own name
    // cannot destroy it. With a duplicate name the later frame wins.
    frame->retain();
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        m_frames[name] = frame;
    }
}

// The pointer is borrowed: a caller that keeps it beyond the frame's removal from the cache must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

Texture2D* SpriteFrameCache::sheetTexture(const std::string& plist) const {
    auto it = m_sheets.find(plist);
    if (it == m_sheets.end()) return nullptr;
    // Any surviving frame will do, so names removed one by one are passed over. A loaded sheet
    // with no frames left gives null.
    for (const std::string& name : it->second)
        if (SpriteFrame* frame = getSpriteFrameByName(name)) return frame->getTexture();
    return nullptr;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_sheets.find(plist);
    if (it == m_sheets.end()) return;
    // Names already gone are ignored, and only m_frames changes, so the list being walked stays
    // intact.
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    m_sheets.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = m_frames.begin(); it != m_frames.end();)
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
}

void SpriteFrameCache::removeSpriteFrames() {
    // Clearing m_sheets as well lets the sheets be loaded afresh. Loads under way are not stopped
    // and will still register their frames.
    for (auto& f : m_frames) f.second->release();
    m_frames.clear();
    m_sheets.clear();
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    // Matches by texture pointer across all sheets; erase returns the next position, so the walk
    // continues after a removal.
    for (auto it = m_frames.begin(); it != m_frames.end();)
        if (it->second->getTexture() == texture) {
            it->second->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
}

} // namespace engine
