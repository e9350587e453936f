/*
 * Turns what a reward window draws into values a test can compare: captions, picture names and one
 * claim state per button. The row helpers find a component by row index and part name in the
 * form's list, then pass through the same State decision as components looked up by form. The
 * message box pointer is filled in SetUp, so a derived fixture that overrides SetUp has to call
 * this one first.
 */
#pragma once
#include <string>
#include <vector>

#include "support/ComponentClick.h"
#include "social/WindowFixture.h"
#include "state/ClientFlagCenter.h"
#include "state/StatePackets.h"
#include "state/TipCapture.h"
#include "ui/CCtrlFrame.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MyMessageBox.h"

// The reward windows over the client's forms and tables: tips, server flags, list rows and
// the question box at hand.
class AwardFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        box = pMainMenu->pMessageBox;
        box->pfnCallback = nullptr;
    }
    void TearDown() override {
        WindowFixture::TearDown();
    }
    // Writes the flag map directly, with no packet involved; Flag(25, 1u << 0) sets only the
    // lowest bit of flag 25.
    void Flag(unsigned short id, uint32_t value) { player->flagCenter->mapFlag[id] = int32_t(value); }
    // A missing component also reads as "", so comparing with an empty text does not prove that
    // the component exists.
    std::string Caption(DComponent* c) { return c && c->szCaption ? c->szCaption : ""; }
    std::string Caption(const char* form, const char* name) { return Caption(Comp(form, name)); }
    std::string Spr(DComponent* c) { return c && c->szSprName ? c->szSprName : ""; }
    std::string Spr(const char* form, const char* name) { return Spr(Comp(form, name)); }
    // 0 waiting, 1 claimable, 2 claimed, -1 a look no claim button has.
    static int State(DComponent* get, DComponent* mark) {
        if (!get || !mark) return -1;
        if (!get->bVisible) return mark->bVisible ? 2 : -1;
        if (mark->bVisible) return -1;
        // Touch flag and picture must agree: an untouchable button that still has the lit picture
        // gives -1, not 0.
        if (get->bNoTouch) return get->szSprName && std::string(get->szSprName) == "BT_LINGQU234_H.png" ? 0 : -1;
        return get->szSprName && std::string(get->szSprName) == "BT_LINGQU234.png" ? 1 : -1;
    }
    int State(const char* form, const char* get, const char* mark) { return State(Comp(form, get), Comp(form, mark)); }
    CCtrlFrame* List(const char* form) { return Form(form)->pFrame; }
    // A click on a row's part, as the list delivers it.
    void ClickRow(const char* form, int row, const char* part) {
        ClickComponent(List(form)->GetFPComp(row, part),
                       std::string(form) + " row " + std::to_string(row) + " " + part);
    }
    int RowState(const char* form, int row, const char* get = "get", const char* mark = "yi") {
        return State(List(form)->GetFPComp(row, get), List(form)->GetFPComp(row, mark));
    }

    MyMessageBox* box = nullptr;
};
