#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DisplayGlobals.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/Image.h"
#include "support/HeadlessRenderer.h"
#include "ui/DForm.h"
#include "ui/InterfaceLayer.h"

// The colours assetgen paints a picture with (its one colour, or its checker's two), read
// from the placeholder manifest so the probes follow the art.
inline std::vector<Rgba> ArtColours(const std::string& picture) {
    std::ifstream in(std::string(DUSKMERE_ASSETS) + "/../../tools/assetgen/res.manifest");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, path, w, h, colour;
        if (!(words >> kind >> path >> w >> h) || kind != "png" || path != picture) continue;
        std::vector<Rgba> out;
        for (int i = 0; i < 2 && words >> colour; i++) {
            const unsigned long v = std::strtoul(colour.c_str(), nullptr, 16);
            out.push_back(rgba(int(v >> 24 & 255), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)));
        }
        return out;
    }
    return {};
}

// A colour drawn with its alpha over an opaque one.
inline Rgba Over(const Rgba& top, const Rgba& under) {
    Rgba out{0, 0, 0, 255};
    for (int i = 0; i < 3; i++) out[size_t(i)] = (top[size_t(i)] * top[3] + under[size_t(i)] * (255 - top[3])) / 255;
    return out;
}

inline bool Near(const Rgba& a, const Rgba& b, int tolerance = 3) {
    for (int i = 0; i < 3; i++)
        if (std::abs(a[size_t(i)] - b[size_t(i)]) > tolerance) return false;
    return true;
}

inline bool NearAny(const Rgba& p, const std::vector<Rgba>& colours, int tolerance = 3) {
    for (const Rgba& c : colours)
        if (Near(p, c, tolerance)) return true;
    return false;
}

// A window fixture whose forms are drawn by the headless renderer on the 960 x 640 design
// screen, on a running scene with the interface layer.
template <class Base>
class ScreenshotFixture : public Base {
protected:
    void SetUp() override {
        director()->reset();
        director()->setFrameSize(engine::Size(960, 640));
        g_nDFScreenWidth = 960;  // the forms take their places from the screen as they load
        g_nDFScreenHeight = 640;
        nowRateW = nowRateH = 0;
        Base::SetUp();
        h.reset(new HeadlessRenderer(960, 640));
        ASSERT_TRUE(h->ok());
        director()->setRenderer(h->renderer.get());
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->stepFrame();
        g_pLayerIF = InterfaceLayer::create();
        scene->addChild(g_pLayerIF, 10, 2);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        director()->reset();  // the layers go before the forms
        g_pLayerIF = nullptr;
        Base::TearDown();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    std::unique_ptr<engine::Image> Shot() {
        std::unique_ptr<engine::Image> frame = h->renderer->readFrame();
        EXPECT_TRUE(frame);
        return frame;
    }
    // The screen pixel of an interface point of an open form.
    static Rgba At(const engine::Image& frame, DForm* form, int x, int y) {
        return probe(frame, form->nPosX + x, 640 - 1 - (form->nPosY + y));
    }

    std::unique_ptr<HeadlessRenderer> h;
};
