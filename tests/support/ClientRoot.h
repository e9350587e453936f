#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "core/AppDelegate.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "net/PacketCenter.h"
#include "support/TempDir.h"
#include "ui/DComponent.h"
#include "ui/DInterface.h"

// The client's scenes over a test's own root: what the client writes or reads of its own
// ("UserDefault.xml", "Servercfg.ini") stays in the temp dir, the shipped tree stands behind
// it, and the screen has the client's size.
inline void UseClientRoot(const TempDir& dir) {
    engine::UserDefaults::getInstance()->setFilePath(dir.file("UserDefault.xml"));
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(dir.path());
    fu->setPackagedRoot(DUSKMERE_ASSETS);
    fu->setPopupNotify(false);
    AppDelegate::FitScreen(960, 640, 1);
}

// Frames until done holds, waiting up to waitMs for the socket between frames.
inline bool FramesUntil(const std::function<bool()>& done, int maxFrames, int waitMs) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < maxFrames; ++i) {
        const uint64_t seen = g_packetCenter.Socket().EventSeq();
        director->stepFrame();
        if (done()) return true;
        g_packetCenter.Socket().WaitEvent(seen, waitMs);
    }
    return false;
}

// Clicks a component of the main interface as a touch would.
inline void ClickComponent(const char* form, const char* comp) {
    DComponent* c = pMainInterface->GetComponent(form, comp);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->pfnEvent, nullptr);
    InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, c};
    c->pfnEvent(&ev, c->pEventParam);
}
