#pragma once
#include <memory>
#include <string>
#include <vector>

#include "social/WindowFixture.h"
#include "state/ClientFlagCenter.h"
#include "state/FortCenter.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MyMessageBox.h"
#include "world/MapControl.h"

// The fortress windows over the client's forms, with the fortress center the player record
// made, a map control to stand on, the tip line and the question box to read.
class FortFixture : public WindowFixture {
protected:
    static constexpr uint32_t kMe = 7;

    void SetUp() override {
        WindowFixture::SetUp();
        fort = player->fortCenter;
        box = pMainMenu->pMessageBox;
        box->pfnCallback = nullptr;
        player->uin = kMe;
        map.reset(new MapControl());
        g_pMapCenter = map.get();
        map->mapIndex = 1;
    }
    void TearDown() override {
        map.reset();
        g_pMapCenter = nullptr;
        WindowFixture::TearDown();
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(FortCenter::kGroup, cmd, payload);
        return fort->PacketProcess(p.packet);
    }
    void SetFlag(unsigned short id, int value) { player->flagCenter->mapFlag[id] = value; }
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    std::string Picture(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szSprName ? c->szSprName : "";
    }
    // The open question's text and closes it unanswered; "" when none is open.
    std::string Asked() {
        if (!box->pfnCallback || !box->pForm || !box->pForm->bOpened) return "";
        std::string text = box->pText && box->pText->szCaption ? box->pText->szCaption : "";
        pMainMenu->CloseMessageBox();
        return text;
    }
    // The open question answered with its first button (1) or cancelled (0).
    void Answer(int answer) {
        ASSERT_NE(box->pfnCallback, nullptr);
        box->ClickAnswer(answer != 0);
    }

    FortCenter* fort = nullptr;
    MyMessageBox* box = nullptr;
    std::unique_ptr<MapControl> map;

private:
};
