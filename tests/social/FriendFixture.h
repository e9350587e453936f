#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "social/WindowFixture.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "ui/CCtrlFrame.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/FriendPacket.h"

// The main menu's friends, mail and mentoring windows over the client's forms, with tips
// and the question box readable and requests read back from the loopback server.
class FriendFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        box = pMainMenu->pMessageBox;
        ASSERT_NE(box, nullptr);
        box->pfnCallback = nullptr;
        player->uin = 100;
    }
    void TearDown() override {
        WindowFixture::TearDown();
    }

    // A friend record (FriendObj) as the server sends it.
    static std::vector<uint8_t> Friend(uint32_t uin, const std::string& name, uint32_t gift = 0, uint8_t relation = 0,
                                       uint8_t job = 1, uint8_t country = 1) {
        namespace FP = FriendPacket;
        std::vector<uint8_t> b(FP::kFriendSize, 0);
        std::memcpy(&b[FP::kFriendUin], &uin, 4);
        std::memcpy(&b[FP::kFriendName], name.data(), std::min(name.size(), FP::kFriendNameWidth));
        b[FP::kFriendLevel] = 30;
        b[FP::kFriendRelation] = relation;
        std::memcpy(&b[FP::kFriendGift], &gift, 4);
        b[FP::kFriendJob] = job;
        b[FP::kFriendCountry] = country;
        return b;
    }
    // A recommended player or friend request (SuitFriend).
    static std::vector<uint8_t> Suit(uint32_t uin, const std::string& name, uint8_t level = 12) {
        namespace FP = FriendPacket;
        std::vector<uint8_t> b(FP::kSuitSize, 0);
        std::memcpy(&b[FP::kSuitUin], &uin, 4);
        std::memcpy(&b[FP::kSuitName], name.data(), std::min(name.size(), FP::kSuitNameWidth));
        b[FP::kSuitCountry] = 1;
        b[FP::kSuitLevel] = level;
        b[FP::kSuitJob] = 2;
        return b;
    }
    // Group 52 through the main menu's friends window, as the packet center offers it.
    int Feed52(uint8_t cmd, const std::vector<uint8_t>& payload) {
        PacketCopy p(FriendPacket::kGroup, cmd, payload);
        return pMainMenu->pFriendMenu->PacketProcess(p.packet);
    }
    std::string Caption(const char* form, const char* name) {
        DComponent* c = Comp(form, name);
        return c && c->szCaption ? c->szCaption : "";
    }
    static std::string RowCaption(DForm* form, int row, const char* name) {
        DComponent* c = form && form->pFrame ? form->pFrame->GetFPComp(row, name) : nullptr;
        return c && c->szCaption ? c->szCaption : "";
    }
    static bool RowVisible(DForm* form, int row, const char* name) {
        DComponent* c = form && form->pFrame ? form->pFrame->GetFPComp(row, name) : nullptr;
        return c && c->bVisible;
    }
    // A click on a component of a list row, as the frame reports it.
    static void ClickRow(DForm* form, int row, const char* name) {
        DComponent* c = form && form->pFrame ? form->pFrame->GetFPComp(row, name) : nullptr;
        ASSERT_NE(c, nullptr) << name;
        ASSERT_NE(c->pfnEvent, nullptr) << name;
        InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, c};
        c->pfnEvent(&ev, c->pEventParam);
    }
    std::string AskText() { return Caption("messagebox", "txt"); }
    // Answers the open question and forgets it.
    void Answer(int answer) {
        ASSERT_NE(box->pfnCallback, nullptr);
        auto fn = box->pfnCallback;
        void* param = box->pParam;
        box->pfnCallback = nullptr;
        fn(param, answer);
    }

    MyMessageBox* box = nullptr;

private:
};
