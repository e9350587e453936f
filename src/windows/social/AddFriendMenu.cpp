/*
 * Lets the player send friend requests, either for a typed name or id or for the recommended
 * players, and draws those players as a list. Open asks the server for recommendations, SetList
 * stores them in vSuits, and Update rebuilds the rows from vSuits on each call while the form is
 * open. The button handlers send packets and change only vSuits and nSelect, so their effect on
 * the list shows at the next Update. They receive the menu as their parameter, so it has to
 * outlive the form's events.
 */
#include "windows/social/AddFriendMenu.h"

#include <cstring>

#include "net/PacketWriter.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/FriendPacket.h"

namespace {

using namespace FriendPacket;

const char kNameHint[] = "\xca\xe4\xc8\xeb\xba\xc3\xd3\xd1ID\xbb\xf2\xd0\xd5\xc3\xfb";  // "输入好友ID或姓名"
// "输入的字符太长或者太短"
const char kBadName[] = "\xca\xe4\xc8\xeb\xb5\xc4\xd7\xd6\xb7\xfb\xcc\xab\xb3\xa4\xbb\xf2\xd5\xdf\xcc\xab\xb6\xcc";  // 输入的字符太长或者太短

bool Clicked(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

void SendSuitAdd(uint32_t uin) {
    if (!pChar) return;
    PacketWriter w(kGroup, CMD_SUITADD, 4);
    w.PutU32(0, uin);
    pChar->SendPacket(w.Packet());
}

// The server reads the text as a name or a player id.
void ClickAddByName(InterfaceEvent* ev, void* param) {
    AddFriendMenu* menu = static_cast<AddFriendMenu*>(param);
    if (!Clicked(ev) || !menu) return;
    DComponent* edit = FormLookup::Comp(menu->pForm, "name");
    const char* text = edit ? edit->GetEdit() : nullptr;
    const size_t len = text ? std::strlen(text) : 0;
    // The length is in bytes, and a Chinese character takes two in GBK, so 18 bytes hold nine of
    // them. A refused text leaves the window open to be corrected.
    if (len == 0 || len > AddFriendMenu::kMaxName) {
        if (pMainMenu) pMainMenu->PopTipMsg("%s", kBadName);
        return;
    }
    if (pChar) {
        PacketWriter w(kGroup, CMD_ADDNAME, kAddNameSize);
        w.PutU8(0, 0);
        w.PutText(kAddNameText, kAddNameWidth, text, AddFriendMenu::kMaxName);
        pChar->SendPacket(w.Packet());
    }
    if (menu->pForm) menu->pForm->Close();
}

void ClickAddSuitSingle(InterfaceEvent* ev, void* param) {
    AddFriendMenu* menu = static_cast<AddFriendMenu*>(param);
    // nSelect can lie past the end: it is 0 on an empty list, and SetList may bring fewer players
    // without touching it.
    if (!Clicked(ev) || !menu || menu->nSelect < 0 || menu->nSelect >= int(menu->vSuits.size())) return;
    SendSuitAdd(menu->vSuits[size_t(menu->nSelect)].dwUin);
    // The selection stays, so the next player becomes the selected one.
    menu->vSuits.erase(menu->vSuits.begin() + menu->nSelect);
}

void ClickAddSuitTotal(InterfaceEvent* ev, void* param) {
    AddFriendMenu* menu = static_cast<AddFriendMenu*>(param);
    if (!Clicked(ev) || !menu) return;
    // Each player gets a packet of their own, and the list is emptied only after the loop has read
    // the ids.
    for (const SuitFriend& s : menu->vSuits) SendSuitAdd(s.dwUin);
    menu->vSuits.clear();
}

// A row number is also an index into vSuits, because Update draws row i from element i.
void SuitFriendChooseEvent(int row, char*, void* param) {
    if (AddFriendMenu* menu = static_cast<AddFriendMenu*>(param); menu && row >= 0) menu->nSelect = row;
}

}  // namespace

void FillSuitRow(CCtrlFrame* list, int row, const SuitFriend& s, const char* const names[5]) {
    // The record's texts are fixed fields that may be full to the last byte, so each is copied
    // into a zeroed buffer one byte longer to be sure of its terminator.
    char name[sizeof s.szName + 1] = {};
    std::memcpy(name, s.szName, sizeof s.szName);
    char home[sizeof s.szHomeName + 1] = {};
    std::memcpy(home, s.szHomeName, sizeof s.szHomeName);
    char level[8];
    std::snprintf(level, sizeof level, "%d", s.byLv);
    list->SetFPCompCaption(row, names[0], name, 1);
    list->SetFPCompCaption(row, names[1], FriendMenu::JobText(s.byJob), 1);
    list->SetFPCompCaption(row, names[2], level, 1);
    list->SetFPCompCaption(row, names[3], FriendMenu::CountryText(s.byCountry), 1);
    list->SetFPCompCaption(row, names[4], home, 1);
}

AddFriendMenu::AddFriendMenu() : pForm(FormLookup::Form("haoyou2")), nSelect(0) {
    if (DComponent* name = FormLookup::Comp(pForm, "name")) name->SetCaption(kNameHint, 0);
    DComponent* row = FormLookup::Comp(pForm, "n1");
    static const char* const kRow[] = {"name1", "job1", "lvl1", "gj1", "org", "xz"};
    if (row) {
        if (CCtrlFrame* list = gfun_AttachList(pForm, row->nX, row->nY, row->nW, row->nH * 7, "n1", kRow, 6)) {
            list->nPageSize = row->nH;
            list->SetEventEx(SuitFriendChooseEvent, this);
        }
    }
    const struct {
        const char* name;
        void (*handler)(InterfaceEvent*, void*);
    } kButtons[] = {{"tj", ClickAddByName}, {"jia", ClickAddSuitSingle}, {"quan", ClickAddSuitTotal}};
    for (const auto& b : kButtons)
        if (DComponent* cp = FormLookup::Comp(pForm, b.name)) cp->SetEvent(b.handler, this);
}

// The old recommendations stay in vSuits until SetList or ClearList replaces them; only the
// selection goes back to the first row.
void AddFriendMenu::Open() {
    if (!pForm) return;
    if (DComponent* cp = FormLookup::Comp(pForm, "name")) cp->SetEdit("");
    if (pChar) pChar->SendCmd(kGroup, CMD_SUITASK);
    nSelect = 0;
    pForm->Open(1);
}

void AddFriendMenu::ClearList() {
    nSelect = 0;
    vSuits.clear();
}

void AddFriendMenu::SetList(const SuitFriend* records, int count) {
    vSuits.clear();
    // Records with id 0 are skipped without counting towards the limit, so eight records with two
    // empty ones still give six players. Null records leave the list empty.
    for (int i = 0; records && i < count && int(vSuits.size()) < kMaxSuits; i++)
        if (records[i].dwUin != 0) vSuits.push_back(records[i]);
}

void AddFriendMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    CCtrlFrame* list = pForm->pFrame;
    if (!list) return;
    const int count = int(vSuits.size());
    if (list->GetFPCnt() != count) list->SetFPCnt(count, false, false);
    static const char* const kNames[5] = {"name1", "job1", "lvl1", "gj1", "org"};
    for (int i = 0; i < count; i++) {
        FillSuitRow(list, i, vSuits[size_t(i)], kNames);
        if (DComponent* cp = list->GetFPComp(i, "xz")) cp->SetVisible(i == nSelect);
    }
    if (DComponent* cp = FormLookup::Comp(pForm, "quan")) cp->SetVisible(count > 0);
    // With three players and row 2 selected, adding that one leaves two, 2 < 2 fails and the
    // button hides until another row is chosen.
    if (DComponent* cp = FormLookup::Comp(pForm, "jia")) cp->SetVisible(nSelect < count);
}
