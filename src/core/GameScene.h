#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/nodes/Scene.h"

class FormPicturePreload;
struct ObjSkinInfo;

namespace engine {
class LabelTTF;
class ProgressTimer;
class Sprite;
} // namespace engine

// The world scene: the layer stack, the loading overlay after every map change, and the
// frame that drives networking, the player record, the windows, the per-second pass, the
// platform bridge and the reconnect model in a fixed order.
class GameScene : public engine::Scene {
public:
    static constexpr uint32_t kSlowFrameMs = 100;
    static constexpr int kGuideTag = 4;  // tag of the tutorial layer among the scene's children

    static GameScene* create();
    GameScene();
    ~GameScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The first frame builds the world under the loading overlay that entering put up; the
    // later ones run TryUpdate under a guard and keep the slow-frame count of the map control.
    void update(float dt) override;
    virtual void TryUpdate();

    void _CheckLoadingEff(const char* szName);
    // A map change is known (the map control enters a map behind the overlay): when the
    // running game scene's overlay is to be set up again for it, the picture it shows is
    // chosen now and decoded on the texture loader while the map loads.
    static void ChooseLoadingSprAhead();
    // A map is about to be entered (a gate asked for) or is being entered: the textures of
    // the figures its tables place on it are decoded on the texture loader and held until the
    // overlay of a map entered since has ended, or 10 s went by, so that the frame putting the
    // overlay up takes them decoded as their sheets load at once. Nothing when sheets load on
    // the sheet worker, which decodes its own.
    static void HoldMapFiguresAhead(int nMapId, int nMapIndex);
    static constexpr uint32_t kMapFiguresHoldMs = 10000;
    // Textures uploaded on each frame under the loading picture after the one that put it up.
    static constexpr size_t kUploadsPerCoveredFrame = 2;
    // The slow-frame rule: +1 after a frame slower than 100 ms, else back to 0 while 19 or less.
    static void CountFrame(uint32_t dwBefore, uint32_t dwAfter);

    engine::Sprite* pLoadSpr;
    engine::Sprite* pBack;
    engine::Sprite* pLoadEff;   // effect 208 over loading picture 1 (an empty sprite without it)
    engine::Sprite* pLight;
    engine::ProgressTimer* pBar;
    engine::LabelTTF* pTip;
    bool bOverlayActive;
    bool bPicOneEff;
    bool bWorldBuilt;           // the layers, the guide and the HUD forms are made
    // The pictures of the windows opened most, decoded on the texture loader once the world
    // is built and held while the scene is on the stage: closing such a window does not let
    // them go, so opening it again does not decode them on the frame.
    FormPicturePreload* pWindowPictures;
    // The textures of the player's equipped mount, decoded on the texture loader as soon as
    // the mount is known and held while it stays equipped: the frame that mounts it (its
    // sheets load at once) takes them decoded instead of unpacking a screen-sized sheet.
    FormPicturePreload* pMountPictures;
    // The textures HoldMapFiguresAhead asked for.
    FormPicturePreload* pMapFigures;
    // A greyed picture under the loading picture for the frame that builds the world, then
    // removed (a child of the scene meanwhile).
    engine::Sprite* pGreyDraw;

private:
    // Follows the equipped mount: a new one's textures are asked for, the old one's let go.
    void _HoldMountPictures();
    // Lets the map's figures go once the overlay of a map entered since they were asked for
    // has ended, or after kMapFiguresHoldMs.
    void _LetMapFiguresGo(uint32_t now);
    void _BuildOverlay();
    // The layers, the guide and the HUD forms: made in the frame after the overlay has been
    // drawn once.
    void _BuildWorld();
    void _UpdateOverlay(uint32_t now);
    // While the loading picture covers the screen the world behind it is not drawn and the
    // sheets loaded at once wait for their upload, which the covered frames do a few at a time.
    void _CoverWorld(bool covered);
    void _SetRandomTip();
    // The picture chosen ahead for this overlay, else one chosen now; the caller frees it.
    static char* _TakeLoadingSpr();

    uint64_t m_enterFrame = 0;  // the director's frame count when the scene entered
    const ObjSkinInfo* m_mountSkin = nullptr;  // the skin whose textures pMountPictures holds
    uint32_t m_mapFiguresTick = 0;             // when pMapFigures was last asked for
    bool m_mapFiguresHeld = false;
};

// "ui/LOADING%d.jpg" with 1..4 drawn from rand(); the caller frees it.
char* GetLoadingSpr();
