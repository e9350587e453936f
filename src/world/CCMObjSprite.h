#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/nodes/Sprite.h"

struct xnList;
struct ObjSkinInfo;
class MapSprObj;
class CCEffectSprite;
class TipFormLayer;
namespace engine {
class LabelTTF;
class SpriteFrame;
}

// Sheet reference classes of the parts at the sheet cache.
enum {
    SPR_CLASS_BODY = 1,
    SPR_CLASS_WEAPON = 2,
    SPR_CLASS_MOUNT = 3,
};

// Draws one view record on the map's object layer: body, weapon, mount with its front
// part, ground shadow, after-images while rushing, and the overlays over the figure
// (names, marks, attached effects, hit numbers, talk bubble). It reads the record and
// never changes the object.
class CCMObjSprite : public engine::Sprite {
public:
    // Z-orders of the children.
    enum {
        Z_SHADOW = -2,
        Z_MOUNT = 1,
        Z_WEAPON_BEHIND = 2,
        Z_BODY = 3,
        Z_WEAPON_FRONT = 4,
        Z_MOUNT_FRONT = 5,
        Z_LABEL = 5,
        Z_NUMBER = 10,
        Z_BUBBLE = 99,
    };

    static CCMObjSprite* create(MapSprObj* rec);
    CCMObjSprite();
    ~CCMObjSprite() override;
    bool init(MapSprObj* rec);
    // Leaving the layer with cleanup takes the after-images off the layer too.
    void cleanup() override;

    int CheckUpdate();
    void SetAlphaVal(uint8_t opacity);
    void ClearShadow();
    void AddShadow(engine::Sprite* part, engine::SpriteFrame* frame);
    bool NoNeedShadow();
    void _clearSkinPList(ObjSkinInfo* skin, uint8_t byClass);
    void AddSprEff(CCEffectSprite* eff, int z);
    void DelSprEff(CCEffectSprite* eff);

    // The frame tables, without any sprite: body folder (1 to 5) and flip of a direction;
    // the weapon's and mount's folder direction w (the direction, 2 for 6).
    static int BodyFolder(int dir, bool* flipped);
    static int PartDir(int dir);
    // "skin/R/ACTION/FOLDER/N.png" of the body; applies the still-picture ranges of the
    // skin id (8000 to 9999), which may set the record's frame to 0. False without a skin.
    static bool BodyFramePath(MapSprObj* rec, char* out, size_t size, bool* flipped);
    // Of a weapon or mount skin: "skin/R/ACTION/w+1/N.png", with "ex" after the action for
    // a mount's front part.
    static bool PartFramePath(const MapSprObj* rec, const ObjSkinInfo* skin, bool front, char* out, size_t size);
    // The weapon's z-order by its skin id, the folder direction, mounting, the rider's sex
    // byte and the action; `current` where the id leaves it unchanged.
    static int WeaponZOrder(int skinId, int w, bool mounted, uint8_t sex, int action, int current);
    // A figure about to get its sprite while sheets load at once: the sheets of its body,
    // weapon and mount not loaded yet start being parsed and their textures decoded on the
    // texture loader, and the loads at once then take them over (the frame decodes others
    // meanwhile), so a map's first frame shares its figures' sheets with the loader.
    static void PrefetchSheets(const MapSprObj* rec);
    // The same for a figure known only by its skin ids (0 for none), as a packet names them
    // before its view record exists: a body id without a record counts as 1001, as it draws.
    static void PrefetchSkins(int bodyId, int weaponId, int mountId);

    MapSprObj* rec;  // not owned
    engine::LabelTTF* nameLabel;
    engine::LabelTTF* titleLabel;
    engine::LabelTTF* line3Label;
    engine::Sprite* body;
    engine::Sprite* weapon;
    engine::Sprite* mount;
    engine::Sprite* mountFront;
    engine::Sprite* shadow;
    engine::Sprite* checkMarkIcon;
    engine::Sprite* npcMark;
    engine::Sprite* vipIcon;
    engine::Sprite* firstBadge;
    TipFormLayer* bubbleLayer;
    xnList* effectList;  // CCEffectSprite*, children
    xnList* numberList;  // CCNumberSprite*, children
    ObjSkinInfo* bodyShown;
    ObjSkinInfo* weaponShown;
    ObjSkinInfo* mountShown;
    xnList* afterImages;  // engine::Sprite*, retained, on the parent layer

private:
    // Shows the frame at path on the part, taking the sheet references of a new skin.
    engine::SpriteFrame* _showFrame(engine::Sprite* part, ObjSkinInfo* skin, ObjSkinInfo*& shown, uint8_t byClass,
                                    const char* path);
    engine::SpriteFrame* _redrawBody();
    engine::SpriteFrame* _redrawWeapon();
    engine::SpriteFrame* _redrawMount();
    void _updateQuestMark();
    void _updateNames();
    void _colourLabels();
    void _updateStatusLine();
    void _updateShadowPic();
    void _updateEffects();
    void _updateNumbers();
    void _updateBubble();
    bool _isOwnObject() const;
    bool _mounted() const;
};
