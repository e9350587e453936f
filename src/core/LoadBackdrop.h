#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class LabelTTF;
class Node;
class ProgressTimer;
class Sprite;
} // namespace engine

// Pieces shared by the extraction, patch and game scenes' loading screens. W, H and pix are
// nowScreenWidth, nowScreenHeight and g_nDFScreenPix.

// A sprite of a picture file, or an empty sprite when the file does not load.
engine::Sprite* gfun_LoadSprite(const char* szPath);

// The sky, tree and two cloud strips drifting left for ever, added to parent.
struct LoadBackdrop {
    engine::Sprite* pSky = nullptr;
    engine::Sprite* pTree = nullptr;
    engine::Sprite* pCloud1 = nullptr;
    engine::Sprite* pCloud2 = nullptr;
};
LoadBackdrop gfun_AddLoadBackdrop(engine::Node* parent);

// "ui/LOADBAR.png" as a bar filling left to right, at 0 %.
engine::ProgressTimer* gfun_CreateLoadBar();

// The plate "ui/LOADBACK.png" (z 1) with the load bar over it (z 2), both at the given point
// and scaled by sx, sy, added to parent.
struct LoadPlate {
    engine::Sprite* pBack = nullptr;
    engine::ProgressTimer* pBar = nullptr;
};
LoadPlate gfun_AddLoadPlate(engine::Node* parent, const engine::Vec2& at, float sx, float sy);

// The loading caption (z 4): green 24 / pix point text from GBK, at the given point.
engine::LabelTTF* gfun_AddLoadCaption(engine::Node* parent, const char* szGBK, const engine::Vec2& at, int pix);

// Caption text in UTF-8 from GBK.
void gfun_SetCaptionGBK(engine::LabelTTF* label, const char* szGBK);
