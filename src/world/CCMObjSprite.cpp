/*
 * Keeps one map figure on screen in step with its record: CheckUpdate compares the record with the
 * child sprites and creates, moves or removes what differs. Body, weapon and mount are repainted
 * only while the record's redraw flag is set, and each goes from a path builder to _showFrame,
 * which also swaps the sheet references remembered in bodyShown, weaponShown and mountShown.
 * Requests queued on the record become child nodes that effectList and numberList track until they
 * end. After-images hang on the parent layer instead, so they carry their own retain and are
 * cleared separately.
 */
#include "world/CCMObjSprite.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/DisplayGlobals.h"
#include "core/Geometry.h"
#include "core/ResManager.h"
#include "core/SprCache.h"
#include "core/TextConvert.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "data/TransPointCfg.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "state/StateCenter.h"
#include "ui/CObjSSprite.h"
#include "ui/SpecialTextCenter.h"
#include "ui/CSpecialText.h"
#include "ui/ToopTip9Spr.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/MainMenu.h"
#include "world/ASyncPListCenter.h"
#include "world/CCEffectSprite.h"
#include "world/CCNumberSprite.h"
#include "world/EffectCenter.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapSprObj.h"

namespace {

constexpr const char* kFont = "STHeitiSC-Medium";
constexpr uint16_t kFirstPlaceState = 5100;
// The VIP icon's tag records which picture it shows: level 3 is stored as 5003, and 0 means no
// picture was loaded.
constexpr int kVipTagBase = 5000;

// Layout values are divided by this as integers, so a zero or negative setting falls back to 1
// rather than dividing by zero. Fractions are dropped: 45 at a factor of 2 gives 22.
int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

bool AutoPlaying() { return pMainMenu && pMainMenu->pAutoMenu && pMainMenu->pAutoMenu->bActive; }

// Both action name tables are indexed with this result, so they need at least 9 entries. Anything
// outside 0 to 8 lands on the last one: 12 and -1 both give 8.
int ActionIndex(int action) { return action >= 0 && action < 9 ? action : 8; }

// Aliased sampling is a property of the texture, so it can only be set once the picture has really
// loaded one.
void ShowUIPic(engine::Sprite* s, const char* name) {
    if (gfun_SpriteShowUIPic(s, name) && s->getTexture()) s->getTexture()->setAliasTexParameters();
}

engine::LabelTTF* NewLabel(float size) {
    engine::LabelTTF* l = engine::LabelTTF::create("", kFont, size);
    return l;
}

// A null text clears the label instead of leaving the previous one standing.
void SetGbkText(engine::LabelTTF* label, const char* gbk) {
    if (!label) return;
    label->setString(IConvConvert_GBKToUTF8(gbk ? gbk : ""));
}

// The player object's sex byte; 1 for any other kind.
uint8_t SexOf(const MapSprObj* rec) {
    // The kind is tested before the cast, and a failed cast also gives 1, so WeaponZOrder takes
    // its non-zero sex branch for such figures.
    if (!rec->obj || rec->kind != MAPOBJ_PLAYER) return 1;
    const MapPlayer* p = dynamic_cast<const MapPlayer*>(rec->obj);
    return p ? p->sex : 1;
}

// The third line turns purple for a model citizen: "模范" at the start of its last 8 bytes.
bool ModelLine(const char* line3) {
    if (!line3) return false;
    const size_t n = std::strlen(line3);
    // GBK uses two bytes for each of these characters, so the last 8 bytes are four characters and
    // the first two of them are compared. A 12-byte line is compared at bytes 4 to 7; lines of 9
    // bytes or less never match.
    return n > 9 && std::memcmp(line3 + n - 8, "\xC4\xA3\xB7\xB6", 4) == 0;  // 模范
}

}  // namespace

CCMObjSprite::CCMObjSprite()
    : rec(nullptr),
      nameLabel(nullptr),
      titleLabel(nullptr),
      line3Label(nullptr),
      body(nullptr),
      weapon(nullptr),
      mount(nullptr),
      mountFront(nullptr),
      shadow(nullptr),
      checkMarkIcon(nullptr),
      npcMark(nullptr),
      vipIcon(nullptr),
      firstBadge(nullptr),
      bubbleLayer(nullptr),
      effectList(xnList::Create()),
      numberList(xnList::Create()),
      bodyShown(nullptr),
      weaponShown(nullptr),
      mountShown(nullptr),
      afterImages(xnList::Create()) {}

// Sheet references are given back by the skins last shown, not by the record's current skins,
// which may have changed since the last redraw.
CCMObjSprite::~CCMObjSprite() {
    _clearSkinPList(bodyShown, SPR_CLASS_BODY);
    _clearSkinPList(weaponShown, SPR_CLASS_WEAPON);
    _clearSkinPList(mountShown, SPR_CLASS_MOUNT);
    effectList->Free();
    numberList->Free();
    // The parent may be going itself: only our references go here.
    for (int i = 0; i < afterImages->nCount; i++) static_cast<engine::Sprite*>(afterImages->pItems[i])->release();
    afterImages->Free();
}

CCMObjSprite* CCMObjSprite::create(MapSprObj* r) { return engine::createAutoreleased<CCMObjSprite>(r); }

// The record is kept as a bare pointer and read on each update, so it has to outlive this sprite's
// updates. The 1 by 1 content size also enters the bubble's x position.
bool CCMObjSprite::init(MapSprObj* r) {
    if (!engine::Sprite::init()) return false;
    rec = r;
    setContentSize(engine::Size(1, 1));
    return true;
}

void CCMObjSprite::cleanup() {
    // ClearShadow does nothing without a parent, so it has to run while the sprite is still
    // attached to its layer.
    ClearShadow();
    engine::Sprite::cleanup();
}

// --- frame tables -----------------------------------------------------------------

int CCMObjSprite::BodyFolder(int dir, bool* flipped) {
    // Only five views are stored for the body; directions 5, 6 and 7 reuse folders 4, 3 and 2
    // mirrored. Direction 6 therefore shows folder 3 flipped, the mirror image of direction 2.
    static const int folder[8] = {1, 2, 3, 4, 5, 4, 3, 2};
    // Masking wraps any direction into the table: 8 becomes 0 and -1 becomes 7.
    dir &= 7;
    if (flipped) *flipped = dir >= 5;
    return folder[dir];
}

// Only direction 6 borrows another folder here, while 5 and 7 have their own. Callers must flip
// the sprite for direction 6 and for no other, unlike the body, which is mirrored for 5 to 7.
int CCMObjSprite::PartDir(int dir) {
    dir &= 7;
    return dir == 6 ? 2 : dir;
}

// The id ranges are tested on nID, but the path is built from nRealID, so several skins can share
// one set of pictures. Frames count from 0 in the record and from 1 in the file names.
bool CCMObjSprite::BodyFramePath(MapSprObj* r, char* out, size_t size, bool* flipped) {
    const ObjSkinInfo* skin = r ? r->bodySkin : nullptr;
    if (!skin) return false;
    bool flip = false;
    int folder = BodyFolder(r->dir, &flip);
    int action = ActionIndex(r->action);
    if (skin->nID >= 8000 && skin->nID <= 8999) {
        // A still picture facing down.
        folder = 5;
        // This writes to the record, and the body is redrawn first, so a weapon or mount drawn in
        // the same pass takes frame 0 as well.
        r->frame = 0;
        flip = false;
    } else if (skin->nID >= 9000 && skin->nID <= 9499) {
        folder = 5;
        action = 0;
        flip = false;
    } else if (skin->nID >= 9500 && skin->nID <= 9999 && action != 1) {
        // In this range action 1 keeps its own pictures and all the others fall back to action 0;
        // direction and flip still apply, unlike in the two ranges above.
        action = 0;
    }
    const char* name = skin->nID > 1999 ? s_szEnemyAction[action] : s_szActionBody[action];
    std::snprintf(out, size, "skin/%d/%s/%d/%d.png", skin->nRealID, name, folder, r->frame + 1);
    if (flipped) *flipped = flip;
    return true;
}

bool CCMObjSprite::PartFramePath(const MapSprObj* r, const ObjSkinInfo* skin, bool front, char* out, size_t size) {
    if (!r || !skin) return false;
    // For direction 6 and frame 0 the path ends in "/3/1.png": PartDir gives 2, and both numbers
    // are raised by one.
    std::snprintf(out, size, front ? "skin/%d/%sex/%d/%d.png" : "skin/%d/%s/%d/%d.png", skin->nRealID,
                  s_szActionBody[ActionIndex(r->action)], PartDir(r->dir) + 1, r->frame + 1);
    return true;
}

// The last digit of the skin id picks the layering rule: 1 and 2 give case 0, 3 and 4 case 1, 5
// and 6 case 2, 7 and 8 case 3. Digit 0 also lands in case 0, because -1 / 2 truncates to 0. Id
// 1013 has digit 3, so (3 - 1) / 2 selects case 1, the only one that looks at mount, sex and
// action.
int CCMObjSprite::WeaponZOrder(int skinId, int w, bool mounted, uint8_t sex, int action, int current) {
    const int unit = skinId % 10;
    if (unit == 9) return current;
    const int behind = Z_WEAPON_BEHIND, front = Z_WEAPON_FRONT;
    switch ((unit - 1) / 2) {
        case 0:
        case 2:
            return w == 0 ? behind : front;
        case 3:
            return w == 4 ? front : behind;
        case 1:
            if (!mounted) return w == 4 ? behind : front;
            if (sex == 0) return w == 0 ? behind : front;
            // For a mounted rider with a non-zero sex byte, OBJ_ACTION_HRUN swaps the layers at
            // directions 0 and 4; the other directions stay in front.
            if (w == 0) return action == OBJ_ACTION_HRUN ? front : behind;
            if (w == 4) return action == OBJ_ACTION_HRUN ? behind : front;
            return front;
        default:
            return current;
    }
}

// --- the sprite -------------------------------------------------------------------

bool CCMObjSprite::_isOwnObject() const { return rec && rec->obj && g_pMapCenter && rec->obj == g_pMapCenter->myObj; }

bool CCMObjSprite::_mounted() const { return rec && rec->mountSkin; }

bool CCMObjSprite::NoNeedShadow() { return rec && rec->obj && rec->obj->id >= 5000 && rec->obj->id <= 5199; }

// Walks the sheets numbered 1 to byPartCnt under the same names, real id and class that _showFrame
// uses when adding them; changing the name pattern in one place means changing it in both. A null
// skin means nothing has been shown yet.
void CCMObjSprite::_clearSkinPList(ObjSkinInfo* skin, uint8_t byClass) {
    if (!skin) return;
    char sheet[64];
    for (int n = 1; n <= skin->byPartCnt; n++) {
        std::snprintf(sheet, sizeof sheet, "skin/%d/%d.plist", skin->nRealID, n);
        ResManager::GetInstance()->SubPList(sheet, skin->nRealID, byClass);
    }
}

// The status line must follow the names: _updateNames hides the own figure's name label, and
// _updateStatusLine then decides whether to show it again. The return value is always 1.
int CCMObjSprite::CheckUpdate() {
    if (!rec) return 1;
    _updateQuestMark();
    _updateNames();
    _updateStatusLine();
    if (rec->redraw) {
        const bool trail = rec->redraw == 2;
        // The sprites are noted before the redraw because the calls below can create or remove
        // them. These pointers may be stale afterwards, so they are only compared with the
        // members, never followed.
        engine::Sprite* parts[3] = {body, weapon, mount};
        engine::SpriteFrame* frames[3];
        frames[0] = _redrawBody();
        frames[1] = _redrawWeapon();
        frames[2] = _redrawMount();
        if (trail) {
            // Only parts that were there before this redraw leave an image.
            if (parts[0] && parts[0] == body) AddShadow(body, frames[0]);
            if (parts[1] && parts[1] == weapon) AddShadow(weapon, frames[1]);
            if (parts[2] && parts[2] == mount) AddShadow(mount, frames[2]);
        }
        rec->redraw = 0;
    }
    _updateShadowPic();
    _updateEffects();
    _updateNumbers();
    _updateBubble();
    // Runs from the end so that deleting an entry does not disturb the indexes still to come. An
    // image counts as gone at opacity 9 or less, shortly before its 1.5 second fade finishes; the
    // release matches the retain in AddShadow.
    for (int i = afterImages->nCount - 1; i >= 0; i--) {
        auto* img = static_cast<engine::Sprite*>(afterImages->pItems[i]);
        if (img->getOpacity() > 9) continue;
        afterImages->Delete(i);
        img->removeFromParentAndCleanup(true);
        img->release();
    }
    return 1;
}

namespace {

void PrefetchSkinSheets(std::initializer_list<const ObjSkinInfo*> skins) {
    if (!(g_bySvrLockClient % 10)) return;  // the sheet worker decodes its own
    auto* frames = engine::SpriteFrameCache::getInstance();
    auto* textures = engine::TextureCache::getInstance();
    char sheet[64], tex[64];
    for (const ObjSkinInfo* skin : skins) {
        if (!skin) continue;
        for (int n = 1; n <= skin->byPartCnt; n++) {
            std::snprintf(sheet, sizeof sheet, "skin/%d/%d.plist", skin->nRealID, n);
            // Sheets already loaded need no head start, and those the cache check turns down are
            // passed over, as _showFrame does.
            if (frames->isSheetLoaded(sheet) || !gfun_CheckSprCache(sheet, false)) continue;
            std::snprintf(tex, sizeof tex, "skin/%d/%d.pvr.ccz", skin->nRealID, n);
            textures->prefetchImage(tex);
            ASyncPListCenter::GetInstance()->PrefetchPlist(sheet);
        }
    }
}

} // namespace

void CCMObjSprite::PrefetchSheets(const MapSprObj* rec) {
    if (rec) PrefetchSkinSheets({rec->bodySkin, rec->weaponSkin, rec->mountSkin});
}

void CCMObjSprite::PrefetchSkins(int bodyId, int weaponId, int mountId) {
    CfgObjSkin* table = CfgObjSkin::GetInstance();
    if (!table) return;
    auto skin = [table](int id) { return id > 0 ? table->GetObjSkin(id) : nullptr; };
    const ObjSkinInfo* body = skin(bodyId);
    // The fallback is for the body alone, so a body id of 0 still prefetches skin 1001. A weapon
    // or mount id that is 0 or has no record gives null and is skipped.
    PrefetchSkinSheets({body ? body : table->GetObjSkin(1001), skin(weaponId), skin(mountId)});
}

// The shown argument is a reference to the caller's bodyShown, weaponShown or mountShown, so a
// skin change is noted there directly. The returned frame, null while nothing can be shown, is
// what CheckUpdate hands on to AddShadow.
engine::SpriteFrame* CCMObjSprite::_showFrame(engine::Sprite* part, ObjSkinInfo* skin, ObjSkinInfo*& shown,
                                              uint8_t byClass, const char* path) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = frames->getSpriteFrameByName(path);
    if (skin != shown) {
        _clearSkinPList(shown, byClass);
        char sheet[64], tex[64];
        for (int n = 1; n <= skin->byPartCnt; n++) {
            std::snprintf(sheet, sizeof sheet, "skin/%d/%d.plist", skin->nRealID, n);
            if (!gfun_CheckSprCache(sheet, false)) continue;
            ResManager::GetInstance()->AddPList(sheet, skin->nRealID, byClass);
            // A frame that was found at once means its sheet is already loaded, so only the
            // references are taken and no load is requested.
            if (!frame) {
                std::snprintf(tex, sizeof tex, "skin/%d/%d.pvr.ccz", skin->nRealID, n);
                ASyncPListCenter::GetInstance()->RqLoadPlist(sheet, tex);
            }
        }
        // Set even when the frame is still missing, so the references are taken once per skin and
        // not again on each redraw. The second lookup catches a sheet that became available during
        // the loop.
        shown = skin;
        if (!frame) frame = frames->getSpriteFrameByName(path);
    }
    // Without a frame the part keeps the picture it had.
    if (frame) {
        part->setSpriteFrame(frame);
        if (frame->getTexture()) frame->getTexture()->setAliasTexParameters();
    }
    return frame;
}

engine::SpriteFrame* CCMObjSprite::_redrawBody() {
    ObjSkinInfo* skin = rec->bodySkin;
    // The sprite is made before the skin is checked, so a figure without a skin still has an empty
    // body node.
    if (!body) {
        body = engine::Sprite::create();
        addChild(body, Z_BODY);
    }
    if (!skin) return nullptr;
    const int pix = Pix();
    // A rider is raised by the mount's title height. With nCy 10, a lift of 35 and a pixel factor
    // of 2, the body stands at y 22.
    const int lift = _mounted() ? rec->mountSkin->nTitleH : 0;
    body->setPosition(float(skin->nCx / pix), float((skin->nCy + lift) / pix));
    // A dead player is replaced by a fixed picture at the figure's origin, unflipped; other kinds
    // lose both picture and shadow. Returning null also keeps a dead body from leaving an
    // after-image.
    if (rec->action == OBJ_ACTION_DEAD) {
        if (rec->kind == MAPOBJ_PLAYER) {
            body->setPosition(0, 0);
            body->setFlippedX(false);
            ShowUIPic(body, "MUBEI.png");
        } else {
            gfun_SpriteClear(body);
            if (shadow) shadow->setVisible(false);
        }
        return nullptr;
    }
    char path[96];
    bool flip = false;
    BodyFramePath(rec, path, sizeof path, &flip);
    engine::SpriteFrame* frame = _showFrame(body, skin, bodyShown, SPR_CLASS_BODY, path);
    body->setFlippedX(flip);
    body->setScale(float(skin->nScale) / 100.0f);
    // The shadow is first made later in CheckUpdate, so it may not exist yet. It is twice as large
    // under a mount: an nShadow of 80 gives scale 0.8 on foot and 1.6 mounted. Showing it here
    // undoes the hiding done at death.
    if (shadow) {
        shadow->setVisible(true);
        shadow->setScale(float(skin->nShadow) / (_mounted() ? 50.0f : 100.0f));
    }
    return frame;
}

engine::SpriteFrame* CCMObjSprite::_redrawWeapon() {
    ObjSkinInfo* skin = rec->weaponSkin;
    // Only the sprite goes; weaponShown stays set, so the sheet references are held until another
    // weapon skin is shown or the destructor runs.
    if (!skin) {
        if (weapon) removeChild(weapon, true);
        weapon = nullptr;
        return nullptr;
    }
    if (!weapon) {
        weapon = engine::Sprite::create();
        addChild(weapon, Z_WEAPON_BEHIND);
    }
    const int pix = Pix();
    const int lift = _mounted() ? rec->mountSkin->nTitleH : 0;
    weapon->setPosition(float(skin->nCx / pix), float((skin->nCy + lift) / pix));
    if (rec->action == OBJ_ACTION_DEAD) {
        gfun_SpriteClear(weapon);
        return nullptr;
    }
    const int w = PartDir(rec->dir);
    // The current order is passed in so that skins without a rule keep it, and reorderChild is
    // called only on a real change.
    const int z = WeaponZOrder(skin->nID, w, _mounted(), SexOf(rec), rec->action, weapon->getZOrder());
    if (z != weapon->getZOrder()) reorderChild(weapon, z);
    char path[96];
    PartFramePath(rec, skin, false, path, sizeof path);
    engine::SpriteFrame* frame = _showFrame(weapon, skin, weaponShown, SPR_CLASS_WEAPON, path);
    // Mirrors folder 3, which PartDir selected for direction 6.
    weapon->setFlippedX((rec->dir & 7) == 6);
    weapon->setScale(float(skin->nScale) / 100.0f);
    return frame;
}

engine::SpriteFrame* CCMObjSprite::_redrawMount() {
    ObjSkinInfo* skin = rec->mountSkin;
    if (!skin) {
        if (mount) removeChild(mount, true);
        if (mountFront) removeChild(mountFront, true);
        mount = mountFront = nullptr;
        return nullptr;
    }
    if (!mount) {
        mount = engine::Sprite::create();
        addChild(mount, Z_MOUNT);
    }
    // The front part lies over body and weapon while the mount itself lies under them. It follows
    // the skin, so a change to a mount without one removes the sprite.
    if (skin->byExPart) {
        if (!mountFront) {
            mountFront = engine::Sprite::create();
            addChild(mountFront, Z_MOUNT_FRONT);
        }
    } else if (mountFront) {
        removeChild(mountFront, true);
        mountFront = nullptr;
    }
    const int pix = Pix();
    const engine::Vec2 at(float(skin->nCx / pix), float(skin->nCy / pix));
    mount->setPosition(at);
    if (mountFront) mountFront->setPosition(at);
    if (rec->action == OBJ_ACTION_DEAD) {
        gfun_SpriteClear(mount);
        if (mountFront) gfun_SpriteClear(mountFront);
        return nullptr;
    }
    char path[96];
    PartFramePath(rec, skin, false, path, sizeof path);
    engine::SpriteFrame* frame = _showFrame(mount, skin, mountShown, SPR_CLASS_MOUNT, path);
    // The front part comes from the same skin's sheets, whose references _showFrame has just
    // handled, so a plain lookup is enough. It changes only together with the main part, and it is
    // emptied when this frame has no front picture, so that an old one does not linger.
    if (frame && mountFront) {
        PartFramePath(rec, skin, true, path, sizeof path);
        if (engine::SpriteFrame* ex = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(path)) {
            mountFront->setSpriteFrame(ex);
            if (ex->getTexture()) ex->getTexture()->setAliasTexParameters();
        } else {
            gfun_SpriteClear(mountFront);
        }
    }
    const bool flip = (rec->dir & 7) == 6;
    const float scale = float(skin->nScale) / 100.0f;
    mount->setFlippedX(flip);
    mount->setScale(scale);
    if (mountFront) {
        mountFront->setFlippedX(flip);
        mountFront->setScale(scale);
    }
    return frame;
}

void CCMObjSprite::SetAlphaVal(uint8_t opacity) {
    // The body's opacity stands for that of all the parts, which makes repeated calls with one
    // value cheap. Labels, ground shadow and effects are not touched.
    if (!body || body->getOpacity() == opacity) return;
    for (engine::Sprite* part : {body, weapon, mount, mountFront})
        if (part) part->setOpacity(opacity);
}

// Without a parent the images stay listed, and the destructor releases them. Each is taken off the
// layer before its release, while the list's reference still keeps it alive.
void CCMObjSprite::ClearShadow() {
    engine::Node* parent = getParent();
    if (!parent) return;
    for (int i = 0; i < afterImages->nCount; i++) {
        auto* img = static_cast<engine::Sprite*>(afterImages->pItems[i]);
        img->removeFromParentAndCleanup(true);
        img->release();
    }
    afterImages->Clear();
}

void CCMObjSprite::AddShadow(engine::Sprite* part, engine::SpriteFrame* frame) {
    engine::Node* parent = getParent();
    if (!part || !frame || !parent) return;
    engine::Sprite* img = engine::Sprite::createWithSpriteFrame(frame);
    if (!img) return;
    // The image belongs to the parent layer and stays behind when the figure moves on, so both
    // positions are added: a figure at (200, 100) with a part at (10, 22) leaves it at (210, 122).
    img->setPosition(getPosition() + part->getPosition());
    img->setFlippedX(part->isFlippedX());
    img->setScale(part->getScaleX());
    img->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    img->runAction(engine::FadeOut::create(1.5f));
    parent->addChild(img, 0);
    // The list needs its own reference, since the layer may drop its children before this sprite
    // is done with them.
    img->retain();
    afterImages->Add(img);
}

void CCMObjSprite::AddSprEff(CCEffectSprite* eff, int z) {
    if (!eff) return;
    effectList->Add(eff);
    addChild(eff, z);
}

void CCMObjSprite::DelSprEff(CCEffectSprite* eff) {
    if (!eff) return;
    // Unlisted first, because the child tree may hold the last reference and the pointer must not
    // be used after the removal.
    effectList->Remove(eff);
    removeChild(eff, false);
}

// --- overlays ---------------------------------------------------------------------

void CCMObjSprite::_updateQuestMark() {
    int mark = 0;
    // Only NPCs carry a mark, and values outside 1 to 4 remove the icon.
    if (rec->kind == MAPOBJ_NPC && rec->obj && rec->obj->guidePoint) mark = rec->obj->guidePoint->byMark;
    if (mark < 1 || mark > 4) {
        if (npcMark) removeChild(npcMark, true);
        npcMark = nullptr;
        return;
    }
    if (!npcMark) {
        npcMark = engine::Sprite::create();
        addChild(npcMark, 0);
        // Placed once, at creation; a later change of title height does not move it.
        npcMark->setPosition(0, float((rec->GetTitleH() + 28) / Pix()));
    }
    char name[32];
    std::snprintf(name, sizeof name, "TB_MAP%d.png", mark);
    ShowUIPic(npcMark, name);
}

void CCMObjSprite::_colourLabels() {
    engine::Color3B name{0, 255, 0}, title{147, 205, 221}, line3{255, 153, 255};
    // The first matching case wins: a hostile figure is coloured as such even if it is a pet, and
    // the model citizen colour is used only when neither applies.
    if (rec->hostile) {
        name = {200, 0, 0};
        title = {255, 192, 0};
    } else if (rec->kind == MAPOBJ_PET) {
        name = title = {255, 192, 0};
    } else if (ModelLine(rec->line3)) {
        line3 = {204, 51, 255};
    }
    if (nameLabel) nameLabel->setColor(name);
    if (titleLabel) titleLabel->setColor(title);
    if (line3Label) line3Label->setColor(line3);
}

void CCMObjSprite::_updateNames() {
    const bool selected = g_pMapCenter && g_pMapCenter->selected == rec;
    // Names are hidden by the user's setting, on the own figure, and on monsters and kind 0 unless
    // they are the selected target.
    const bool hidden = engine::UserDefaults::getInstance()->getBoolForKey("set_hidetitle", false) ||
                        _isOwnObject() ||
                        ((rec->kind == MAPOBJ_MONSTER || rec->kind == 0) && !selected);
    if (hidden) {
        for (engine::Node* n : {static_cast<engine::Node*>(nameLabel), static_cast<engine::Node*>(checkMarkIcon),
                                static_cast<engine::Node*>(firstBadge), static_cast<engine::Node*>(vipIcon),
                                static_cast<engine::Node*>(titleLabel), static_cast<engine::Node*>(line3Label)})
            if (n) n->setVisible(false);
        return;
    }
    const int pix = Pix();
    const int vip = rec->vipLevel ? *rec->vipLevel : 0;
    char pic[32];
    // The own figure's status line may have made the name label alone, so the title label
    // tells whether the labels were made here.
    if (!titleLabel) {
        if (!nameLabel) {
            nameLabel = NewLabel(float(22 / pix));
            addChild(nameLabel, Z_LABEL);
        }
        titleLabel = NewLabel(float(18 / pix));
        line3Label = NewLabel(float(18 / pix));
        if (rec->kind == MAPOBJ_PLAYER) {
            checkMarkIcon = engine::Sprite::create();
            vipIcon = engine::Sprite::create();
        }
        _colourLabels();
        addChild(titleLabel, Z_LABEL);
        addChild(line3Label, Z_LABEL);
        SetGbkText(nameLabel, rec->name);
        SetGbkText(titleLabel, rec->title);
        SetGbkText(line3Label, rec->line3);
        if (checkMarkIcon) {
            addChild(checkMarkIcon, Z_LABEL);
            const int mark = rec->checkMark ? *rec->checkMark : 0;
            if (mark == 1 || mark == 2) {
                std::snprintf(pic, sizeof pic, "MB_GOU%d.png", mark);
                ShowUIPic(checkMarkIcon, pic);
            }
        }
        if (vipIcon) {
            addChild(vipIcon, Z_LABEL);
            if (vip) {
                std::snprintf(pic, sizeof pic, "VIP%d.png", vip);
                ShowUIPic(vipIcon, pic);
                vipIcon->setTag(vip + kVipTagBase);
            } else {
                vipIcon->setTag(0);
            }
        }
    } else {
        _colourLabels();
        nameLabel->setVisible(true);
        titleLabel->setVisible(true);
        SetGbkText(nameLabel, rec->name);
        SetGbkText(titleLabel, rec->title);
        SetGbkText(line3Label, rec->line3);
        // The picture is loaded again only when the level differs from the tag: with tag 5003,
        // level 3 does nothing and level 4 loads a new one.
        if (vipIcon && vip && vipIcon->getTag() - kVipTagBase != vip) {
            std::snprintf(pic, sizeof pic, "VIP%d.png", vip);
            ShowUIPic(vipIcon, pic);
            vipIcon->setTag(vip + kVipTagBase);
        }
    }
    // The three lines stack upwards in steps of 25: a title height of 120 at a pixel factor of 2
    // puts them at 60, 72 and 85.
    const int T = rec->GetTitleH();
    nameLabel->setPosition(0, float(T / pix));
    titleLabel->setPosition(0, float((T + 25) / pix));
    line3Label->setPosition(0, float((T + 50) / pix));
    // Label sizes come back in layout units, so they are multiplied by the factor to match the
    // title height, and divided again when the icons are placed.
    const int nameW = int(nameLabel->getContentSize().width * float(pix));
    const int nameH = int(nameLabel->getContentSize().height * float(pix));
    const int titleW = int(titleLabel->getContentSize().width * float(pix));
    if (checkMarkIcon)
        checkMarkIcon->setPosition(float((-titleW / 2) / pix - 20 / pix), float((T + nameH + 4) / pix));
    // Sits left of the centred name: a width of 100 at a factor of 2 gives x = -25 - 10 = -35.
    if (vipIcon) vipIcon->setPosition(float((-nameW / 2) / pix - 20 / pix), float(T / pix));
    if (rec->kind != MAPOBJ_PLAYER) return;
    // Checked on each visible update, so the badge appears and disappears with the state.
    const bool first = rec->obj && rec->obj->states && rec->obj->states->CheckState(kFirstPlaceState);
    if (first && !firstBadge) {
        firstBadge = engine::Sprite::create();
        addChild(firstBadge, Z_LABEL);
        ShowUIPic(firstBadge, "MB_JT_DIYI.png");
    } else if (!first && firstBadge) {
        removeChild(firstBadge, false);
        firstBadge = nullptr;
    }
    if (firstBadge) firstBadge->setPosition(float(titleW / pix + 2 / pix), float((T + nameH + 4) / pix));
}

void CCMObjSprite::_updateStatusLine() {
    if (!_isOwnObject()) return;
    const int pix = Pix();
    if (!nameLabel) {
        nameLabel = NewLabel(float(22 / pix));
        nameLabel->setColor(engine::Color3B{9, 246, 243});
        addChild(nameLabel, Z_LABEL);
    }
    nameLabel->setPosition(0, float(rec->GetTitleH() / pix));
    // Ideographic spaces in front keep the text centred while the full-width dots grow.
    static const char* const kWalking[3] = {
        "自动寻路中．",
        "\u3000自动寻路中．．",
        "\u3000\u3000自动寻路中．．"
        "．",
    };
    static const char* const kFighting[3] = {
        "自动战斗中．",
        "\u3000自动战斗中．．",
        "\u3000\u3000自动战斗中．．"
        "．",
    };
    // The dots advance every 500 ms and start over after three steps: tick 1200 gives phase 2 and
    // tick 1700 gives phase 0.
    const int phase = int((xnGetTickCount() / 500) % 3);
    // Automatic fighting takes precedence over a walking target when both are active.
    if (AutoPlaying()) {
        nameLabel->setString(kFighting[phase]);
        nameLabel->setVisible(true);
    } else if (g_pMapCommand && g_pMapCommand->guidePoint) {
        nameLabel->setString(kWalking[phase]);
        nameLabel->setVisible(true);
    } else {
        nameLabel->setVisible(false);
    }
}

void CCMObjSprite::_updateShadowPic() {
    // The shadow is made once and then kept; _redrawBody changes its scale and visibility.
    if (shadow || NoNeedShadow()) return;
    shadow = engine::Sprite::create();
    ShowUIPic(shadow, "YINGZI.png");
    const int pix = Pix();
    shadow->setPosition(float(4 / pix), float(-8 / pix));
    addChild(shadow, Z_SHADOW);
}

// Ended effects leave first, then queued removals are carried out, then due requests are attached.
// The early return for NPCs depends on this order, since it must see the list after both removals.
void CCMObjSprite::_updateEffects() {
    const int pix = Pix();
    const int lift = _mounted() ? rec->mountSkin->nTitleH : 0;
    for (int i = effectList->nCount - 1; i >= 0; i--) {
        auto* eff = static_cast<CCEffectSprite*>(effectList->pItems[i]);
        if (eff->CheckEnd(true, 0)) {
            DelSprEff(eff);
            continue;
        }
        const EffectObj* def = eff->effectDef;
        if (!def) continue;
        // Recomputed on each update so that the effect follows mounting and dismounting. Mark 2
        // also drops by 50 while the check mark icon is absent or hidden: a height of 150 at a
        // factor of 2 gives y 75 with it and 50 without.
        if (def->posmark == 1) {
            eff->setPositionY(float((def->height + lift) / pix));
        } else if (def->posmark == 2) {
            const bool namesShow = checkMarkIcon && checkMarkIcon->isVisible();
            eff->setPositionY(float((def->height + lift - (namesShow ? 0 : 50)) / pix));
        }
    }
    if (!rec->obj) return;
    xnList* dels = rec->effDelQueue;
    while (dels && dels->nCount > 0) {
        // The queue stores the ids themselves in its pointer slots, so there is nothing to free.
        // Each id removes at most one effect, the last match in the list.
        const int id = int(reinterpret_cast<intptr_t>(dels->Delete(0)));
        for (int i = effectList->nCount - 1; i >= 0; i--) {
            auto* eff = static_cast<CCEffectSprite*>(effectList->pItems[i]);
            if (eff->GetEffID() != id) continue;
            DelSprEff(eff);
            break;
        }
    }
    const bool npc = rec->kind == MAPOBJ_NPC;
    // An NPC's requests stay queued and wait until no effect is attached, which makes them repeat.
    if (npc && effectList->nCount > 0) return;
    xnList* adds = rec->effAddQueue;
    if (!adds) return;
    const uint32_t now = xnGetTickCount();
    for (int i = adds->nCount - 1; i >= 0; i--) {
        auto* req = static_cast<MapObjEff*>(adds->pItems[i]);
        // The signed difference survives the wrap of the tick counter: now 5 and start 0xFFFFFFF0
        // give 21, which is due. A request with a later start stays queued.
        if (int32_t(now - req->startTick) < 0) continue;
        EffectObj* def = EffectCenter::GetInstance() ? EffectCenter::GetInstance()->GetEffObj(req->effId) : nullptr;
        // A request whose effect is unknown is dropped, even for an NPC, or it would be looked up
        // on every update.
        if (!def) {
            adds->Delete(i);
            delete req;
            continue;
        }
        int dir = -1;
        // Run type 8 takes the figure's own direction counted from 1, before any offset is
        // considered; -1 stands when neither case applies.
        if (def->runtype == 8)
            dir = rec->dir + 1;
        else if (req->offX || req->offY)
            dir = CalcDirection(req->offX, req->offY, 0, 0, 100);
        if (CCEffectSprite* eff = CCEffectSprite::create(def, dir, true)) {
            const engine::Vec2 base(0, float((def->height + (def->posmark && _mounted() ? lift : 0)) / pix));
            eff->setPosition(base);
            AddSprEff(eff, def->zorder);
            // Both values are percentages, hence the division by 10000: scale 100 with an nShadow
            // of 80 gives 0.8.
            if (def->byobjsize && rec->bodySkin)
                eff->setScale(float(def->scale) * float(rec->bodySkin->nShadow) / 10000.0f);
            // The effect starts at the offset and moves in over costtime, given in milliseconds.
            // Offsets count downwards while the layer's y grows upwards, so offY is subtracted; a
            // negative one starts above the figure, and the effect is then drawn behind the body.
            if (req->flying && (req->offX || req->offY)) {
                const engine::Vec2 p = eff->getPosition();
                eff->setPosition(base + engine::Vec2(p.x + float(req->offX / pix), p.y - float(req->offY / pix)));
                eff->runAction(engine::MoveTo::create(def->costtime / 1000.0f, base + p));
                if (req->offY < 0) reorderChild(eff, -1);
            }
        }
        if (npc) continue;  // an NPC's effect is attached again each time it ends
        adds->Delete(i);
        delete req;
    }
}

void CCMObjSprite::_updateNumbers() {
    for (int i = numberList->nCount - 1; i >= 0; i--) {
        auto* num = static_cast<CCNumberSprite*>(numberList->pItems[i]);
        if (!num->CheckEnd()) continue;
        numberList->Delete(i);
        removeChild(num, true);
    }
    xnList* queue = rec->obj ? rec->hitQueue : nullptr;
    if (!queue) return;
    const int pix = Pix();
    // About half way up the figure: a title height of 100 gives 150 / 2 = 75, then 37 at a factor
    // of 2.
    const float a = float(((rec->GetTitleH() + 50) / 2) / pix);
    // The whole queue is emptied in one update, and each item is deleted here even if no sprite
    // could be made for it.
    while (queue->nCount > 0) {
        auto* item = static_cast<MapObjNum*>(queue->Delete(0));
        int style = item->style;
        // Positive values without a style are shown in style 1; zero and negative ones stay in
        // style 0.
        if (style == 0 && item->value > 0) style = 1;
        if (CCNumberSprite* num = CCNumberSprite::create(item->value, uint8_t(style))) {
            addChild(num, Z_NUMBER);
            engine::ActionInterval* motion;
            if (style == 2) {
                num->setPosition(0, a + 30);
                motion = engine::ScaleTo::create(0.3f, 1.5f);
            } else {
                num->setPosition(0, a);
                // Random spread keeps numbers that arrive together apart: the rise is 60, 74, 88
                // or 102 and the sideways drift runs from -50 to 50 in steps of 25, before the
                // division.
                const float b = float(int(lrand48() % 4 * 14 + 60) / pix);
                const float c = float(int(lrand48() % 5 * 25 - 50) / pix);
                motion = engine::Spawn::create(
                    engine::MoveBy::create(0.3f, engine::Vec2(0, b)),
                    engine::EaseOut::create(engine::MoveTo::create(0.3f, engine::Vec2(c, a + b)), 0.5f));
            }
            // The motion takes 0.3 seconds and the number then rests for 0.7, one second in all.
            num->runAction(engine::Sequence::create(engine::EaseSineOut::create(motion), engine::DelayTime::create(0.7f)));
            num->SetAlphaAction(0.5f, 0.5f);
            numberList->Add(num);
        }
        delete item;
    }
}

void CCMObjSprite::_updateBubble() {
    if (!rec->bodySkin) return;
    const int pix = Pix();
    const int T = rec->GetTitleH();
    if (bubbleLayer) {
        // A replaced bubble is the tooltip centre's to free: never read it again.
        if (bubbleLayer->pTip != rec->bubble || !rec->obj || !bubbleLayer->CheckUpdate()) {
            removeChild(bubbleLayer, false);
            bubbleLayer = nullptr;
        } else {
            const int h = int(bubbleLayer->getContentSize().height * float(pix));
            // The layer's own height is added so that longer texts sit higher: title height 100
            // and bubble height 60 at a factor of 2 give 50 + 55 = 105.
            bubbleLayer->setPositionY(float(T / pix + (h + 50) / pix));
        }
        // A bubble that replaces the one just removed is therefore picked up on the next update,
        // not in this one.
        return;
    }
    ToopTip9Spr* tip = rec->obj ? rec->bubble : nullptr;
    // Waits until the bubble's text is there and marked as changed. The y set below leaves out the
    // layer's height, which the next update adds.
    if (!tip || tip->bClosed || !tip->pSText || !tip->pSText->bChanged) return;
    bubbleLayer = TipFormLayer::create(tip);
    if (bubbleLayer->pTextLayer) bubbleLayer->pTextLayer->bClip = false;
    bubbleLayer->setPosition(float(getContentSize().width / 2 - float(100 / pix)), float(T / pix + 50 / pix));
    addChild(bubbleLayer, Z_BUBBLE);
}
