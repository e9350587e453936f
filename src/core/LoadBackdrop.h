#pragma once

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

// Caption text in UTF-8 from GBK.
void gfun_SetCaptionGBK(engine::LabelTTF* label, const char* szGBK);
