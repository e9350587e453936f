#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "hud/HudNetFixture.h"
#include "state/FamilyCenter.h"
#include "state/FamilyPacket.h"
#include "state/StatePackets.h"
#include "support/GbkText.h"
#include "ui/CCtrlFrame.h"
#include "windows/hud/MyMessageBox.h"

// The guild windows over the client's forms with a guild center fed byte by byte and a
// loopback server that records the requests.
class FamilyFixture : public HudNetFixture {
protected:
    static constexpr uint32_t kMe = 77;

    struct Mem {
        uint32_t uin;
        uint8_t duty;
        uint8_t online;
        std::string name;
        int32_t contribute = 5;
        uint8_t level = 30;
        uint8_t job = 1;
    };

    void SetUp() override {
        HudNetFixture::SetUp();
        player->uin = kMe;
        player->country = 1;
        player->level = 30;
        m_prevLeague = pLeague;
        pLeague = &guild;
    }
    void TearDown() override {
        pLeague = m_prevLeague;
        HudNetFixture::TearDown();
    }
    int Feed(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(FamilyPacket::kGroup, cmd, payload);
        return guild.PacketProcess(p.packet);
    }
    // The guild information with its members; the player's own duty is `myDuty`.
    void FeedInfo(uint8_t level, uint32_t resource, uint8_t myDuty, const std::vector<Mem>& members,
                  uint8_t research = 0, const std::string& notice = "be brave") {
        Bytes b;
        b.text("Wolves", 20).u8(level).u32(resource).u16(uint16_t(members.size())).text(notice, 100).u8(0).u32(321)
            .u8(myDuty).u8(research);
        for (const Mem& m : members)
            b.u8(m.level).text(m.name, 16).u32(m.uin).u8(m.duty).i32(m.contribute).u8(m.job).u8(m.online);
        Feed(FamilyPacket::CMD_INFO, b);
    }
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    bool Shown(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->bVisible;
    }
    CCtrlFrame* List(const char* form) { return Form(form) ? Form(form)->pFrame : nullptr; }
    std::string RowCaption(const char* form, int row, const char* part) {
        DComponent* c = List(form) ? List(form)->GetFPComp(row, part) : nullptr;
        return c && c->szCaption ? c->szCaption : "";
    }
    // A click on a list row's component, as the frame delivers it.
    void ClickRow(const char* form, int row, const char* part) {
        DComponent* c = List(form) ? List(form)->GetFPComp(row, part) : nullptr;
        ASSERT_NE(c, nullptr) << form << " row " << row << " " << part;
        ASSERT_NE(c->pfnEvent, nullptr);
        InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, c};
        c->pfnEvent(&ev, c->pEventParam);
    }
    void Answer(bool ok) { menu->pMessageBox->ClickAnswer(ok); }
    std::string AskText() {
        DComponent* t = menu->pMessageBox->pText;
        return t && t->szCaption ? t->szCaption : "";
    }
    // The request's whole frame as it came on the wire: header and payload.
    static std::vector<uint8_t> Frame(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload) {
        return FakeGameServer::Frame(group, cmd, payload);
    }

    FamilyCenter guild;

private:
    FamilyCenter* m_prevLeague = nullptr;
};
