#pragma once
#include <cstdint>

#include "engine/nodes/Scene.h"

namespace engine {
class LabelTTF;
class ProgressTimer;
class Sprite;
} // namespace engine

// First-run extraction: asks the host to unpack the shipped resource archive, shows its
// progress about once a second and hands over to the patch scene when the host is done
// (or at once when there is nothing to extract).
class PreLoginScene : public engine::Scene {
public:
    static constexpr int kExtractFiles = 4800;            // files the bar counts to
    static constexpr int kExtractAgain = 999999;          // host count that asks for extraction
    static constexpr int kPackagedVersion = 14070100;     // resources shipped with the client

    static PreLoginScene* create();
    PreLoginScene();
    ~PreLoginScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // The bar's percentage for a host count: 0..100, a count of 999999 or more as 1 file.
    static int ExtractPercent(int nCount);
    // Light sprite's vertical scale and x for a percentage (W, H, pix of the display).
    static double LightScaleY(int nPercent, int H);
    static int LightX(int nPercent, int W, int pix);

    uint8_t byUnZipState;   // 0 extracting, 1 the host finished, 2 nothing to extract
    engine::Sprite* pSky;
    engine::Sprite* pTree;
    engine::Sprite* pCloud1;
    engine::Sprite* pCloud2;
    engine::Sprite* pBack;
    engine::Sprite* pLight;
    engine::ProgressTimer* pBar;
    engine::LabelTTF* pCaption;

private:
    void _BuildBackdrop();
    void _StartUnZip();
    void _ProgressStep();
};
