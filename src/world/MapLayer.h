#pragma once
#include <cstdint>
#include <vector>

#include "engine/nodes/Layer.h"
#include "world/MapEventCenter.h"

struct xnList;
class ControlLayer;
class CCEffectSprite;
class MapSprObj;
namespace engine {
class Texture2D;
}

// The world view of the game scene: tiles, objects, the touch mark and selection ring.
// Runs the map's frame step, follows the camera and takes the touches that reach the map.
class MapLayer : public engine::Layer {
public:
    static constexpr uint32_t kEnterQuietMs = 1499;   // touches refused this long after entry
    static constexpr uint32_t kMarkShowMs = 500;
    static constexpr int kStickAimPix = 180;
    static constexpr int kTouchPriority = 10;

    static MapLayer* create();
    MapLayer();
    ~MapLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void TryUpdate();
    engine::Vec2 PtMap2Layer(int x, int y) const;
    int PtLayer2Map(const engine::Vec2& point, int* x, int* y) const;
    void InitMap();
    // Shakes one node along four random points, four rounds, and back to (0, 0).
    static void randShackNode(engine::Node* node);

    ControlLayer* pCtrlLayer;     // not retained; the scene holds both
    xnList* shownTiles;           // MapTileInfo*, not owned
    xnList* shownObjects;         // MapSprObj*, not owned
    xnList* effectSprites;
    engine::Node* pGroundLayer;   // tiles and boss markers
    engine::Node* pObjLayer;      // character sprites
    engine::Vec2 lastTouch;
    CCEffectSprite* touchMark;    // retained
    CCEffectSprite* selectRing;   // retained
    uint32_t markTick;
    uint8_t touchHeld;
    int32_t mapStamp;
    // Set by a map's start: the end of the next map frame drops the textures of the sheets
    // the new map's figures did not take again.
    uint8_t byDropLetGo;
    xnList* bossIcons;            // retained engine::Sprite*
    MapEventCenter eventCenter;   // turns the touches into selection and walk orders
    // Set by the game scene while its loading picture covers the whole screen: the two map
    // sub-layers are not drawn under it (as under a cover form), so the new map's sheets are
    // uploaded a few a frame behind the picture instead of all on the frame that puts it up.
    bool underOverlay = false;

private:
    engine::Vec2 _touchToLayer(const engine::Vec2& location) const;
    void _updateStick();
    void _updateTile();
    void _updateObjects();
    void _updateMarks();
    void _updateEffs();
    // Empties effectSprites with the link records its sprites hold.
    void _dropEffectSprites();
    // At a map's start, every texture then in use is held, so that no purge of that frame (a
    // second reset, a form closing) drops what the new map takes again: the map's own (figure
    // sheets and tiles) until the end of the new map's first map frame, the interface's
    // (shadows, quest marks, bubbles, radar marks, buttons: the rest) until its loading
    // overlay has gone, since the windows and marks come back over the next frames.
    void _holdTexturesInUse();
    static void _letGo(std::vector<engine::Texture2D*>& held);
    std::vector<engine::Texture2D*> heldForFrame, heldForOverlay;  // retained
};

extern MapLayer* pMapLayer;
