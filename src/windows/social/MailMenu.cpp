#include "windows/social/MailMenu.h"

#include <algorithm>
#include <cstdio>

#include "data/ItemConfig.h"
#include "net/PacketWriter.h"
#include "state/MailObj.h"
#include "state/UserData.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/ListBuilder.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kLevelTip[] =
    "\xb5\xc8\xbc\xb6\xb4\xef\xb5\xbd"
    "20\xbc\xb6\xbf\xaa\xc6\xf4\xd3\xca\xbc\xfe\xb9\xa6\xc4\xdc";
const char kGoldHint[] = "\xb5\xe3\xbb\xf7\xcc\xed\xbc\xd3\xbd\xf0\xb1\xd2";  // "点击添加金币"
const char kFrom[] = "\xc0\xb4\xd7\xd4%s\xb5\xc4\xd0\xc5\xbc\xfe";            // "来自%s的信件"
const char kDaysLeft[] = "\xca\xa3\xd3\xe0 %d\xcc\xec";
const char kUnderHour[] =
    "\xca\xa3\xd3\xe0 \xd0\xa1\xd3\xda"
    "1\xd0\xa1\xca\xb1";
const char kHoursLeft[] = "\xca\xa3\xd3\xe0 %d\xd0\xa1\xca\xb1";
constexpr uint8_t kCmdMarkRead = 59;
constexpr uint8_t kStateUnread = 1, kStateRead = 5, kStateTaken = 6;
constexpr int kListX = 38, kListY = 178, kListW = 380, kListH = 380, kListGap = 11, kListStep = 65;

bool CarriesSomething(const MailObj* m) {
    return m->dwGold != 0 || m->dwItemID[0] || m->dwItemID[1] || m->dwItemID[2] || m->dwItemID[3];
}

void ClickMailRow(int row, char* name, void* param) {
    if (!param || !name) return;
    if (std::string(name) == "new" || std::string(name) == "yidu") static_cast<MailMenu*>(param)->SelectReadMail(row);
}

}  // namespace

MailMenu::MailMenu()
    : pForms{FormLookup::Form("youjian1"), FormLookup::Form("youjian2")},
      nPage(0),
      byBoxDirty(1),
      byWriteDirty(1),
      dwAttachIdx{},
      dwAttachCnt{},
      nBagPage(0),
      nSelect(-1),
      nShowMailID(0) {
    pForm = pForms[0];
    for (DForm* form : pForms) {
        if (DComponent* cp = FormLookup::Comp(form, "page1")) cp->SetSprColor(127, 127, 127);
        if (DComponent* cp = FormLookup::Comp(form, "page2")) cp->SetSprColor(127, 127, 127);
        FormLookup::Comp(form, "page3");
    }
    static const char* const kRow[] = {"yidu", "new", "laizi"};
    if (CCtrlFrame* list = gfun_AttachList(pForms[0], kListX, kListY, kListW, kListH, "n", kRow, 3)) {
        list->nSpace = kListGap;
        list->nPageSize = kListStep;
        list->SetEventEx(ClickMailRow, this);
    }
    static const char* const kBox[] = {"neirong", "jinbi", "shenyu", "icon1", "icon2", "lq", "hf", "sc", "quan", "xx"};
    for (const char* name : kBox) FormLookup::Comp(pForms[0], name);
    static const char* const kWrite[] = {"name", "neirong", "jinbi2", "icon1", "icon2", "fs",
                                         "hy",   "sx",      "jinbi",  "zuan",  "money"};
    for (const char* name : kWrite) FormLookup::Comp(pForms[1], name);
}

MailMenu::~MailMenu() = default;

bool MailMenu::CheckCanOpen() {
    if (pChar && pChar->level >= kOpenLevel) return true;
    if (pMainMenu) pMainMenu->PopTipMsg("%s", kLevelTip);
    return false;
}

void MailMenu::Open(int nEffect) {
    if (nPage == 1) {
        ResetWriteMenu();
        byWriteDirty = 1;
    } else {
        byBoxDirty = 1;
    }
    vDelete.clear();
    if (DForm* form = pForms[nPage == 1 ? 1 : 0]) form->Open(uint8_t(nEffect));
    RefreshMailTmpList();
}

void MailMenu::Close() {
    for (DForm* form : pForms)
        if (form) form->Close();
}

void MailMenu::RefreshMailTmpList() {
    vMails.clear();
    if (pChar)
        for (auto& entry : pChar->mails) vMails.push_back(&entry.second);
    std::stable_partition(vMails.begin(), vMails.end(), [](const MailObj* m) { return m->byState == kStateUnread; });
    nSelect = 0;
}

void MailMenu::ClearReadMail() {
    SelectReadMail(-1);
    vMails.clear();
}

void MailMenu::SelectReadMail(int nRow) {
    DForm* box = pForms[0];
    if (nRow == -1) {
        nShowMailID = 0;
        if (DComponent* cp = FormLookup::Comp(box, "neirong")) cp->SetCaption("", 0);
        if (DComponent* cp = FormLookup::Comp(box, "jinbi")) cp->SetCaption("", 1);
        if (DComponent* cp = FormLookup::Comp(box, "shenyu")) cp->SetCaption("", 0);
        if (DComponent* cp = FormLookup::Comp(box, "lq")) cp->SetEnable(false);
        for (const char* icon : {"icon1", "icon2"}) {
            if (DComponent* c = FormLookup::Comp(box, icon)) {
                c->SetViewSpr("");
                c->SetCaption(" ", 2);
                c->SetTag(nullptr);
            }
        }
        if (DComponent* cp = FormLookup::Comp(box, "hf")) cp->SetVisible(false);
        return;
    }
    if (nRow < 0 || nRow >= int(vMails.size()) || !pChar) return;
    MailObj* mail = vMails[nRow];
    // The rows point into the player's mail table, which a packet may have emptied since.
    bool held = false;
    for (auto& entry : pChar->mails) held = held || &entry.second == mail;
    if (!held) {
        RefreshMailTmpList();
        return;
    }
    nShowMailID = int32_t(mail->dwMailID);
    if (mail->byState == kStateUnread && pChar) {
        mail->byState = kStateRead;
        PacketWriter w(UserData::kGroup, kCmdMarkRead, 4);
        w.PutU32(0, mail->dwMailID);
        pChar->SendPacket(w.Packet());
        byBoxDirty = 1;
    }
    if (DComponent* cp = FormLookup::Comp(box, "neirong")) cp->SetCaption(mail->szText, 0);
    if (DComponent* cp = FormLookup::Comp(box, "jinbi")) cp->SetCaptionEx("%d", 1, int(mail->dwGold));
    const uint32_t now = pChar ? pChar->GetServerTime() : 0;
    const uint32_t left = mail->dwExpireSec > now ? mail->dwExpireSec - now : 0;
    DComponent* time = FormLookup::Comp(box, "shenyu");
    if (time && left >= 86400)
        time->SetCaptionEx(kDaysLeft, 0, int(left / 86400));
    else if (time && left < 3600)
        time->SetCaption(kUnderHour, 0);
    else if (time)
        time->SetCaptionEx(kHoursLeft, 0, int(left / 3600));
    if (DComponent* cp = FormLookup::Comp(box, "lq"))
        cp->SetEnable(mail->byState != kStateTaken && CarriesSomething(mail));
    ItemConfig* table = ItemConfig::GetInstance();
    for (int i = 0; i < 2; i++) {
        DComponent* icon = FormLookup::Comp(box, i == 0 ? "icon1" : "icon2");
        if (!icon) continue;
        ItemExBase* base = table ? table->GetItemBase(uint16_t(mail->dwItemID[i])) : nullptr;
        if (base && mail->byState != kStateTaken) {
            char pic[32];
            std::snprintf(pic, sizeof pic, "item/%d.png", base->icon);
            icon->SetViewSpr(pic);
            icon->SetCaptionEx("%d", 2, int(mail->dwItemCnt[i]));
            icon->SetTag(reinterpret_cast<void*>(uintptr_t(mail->dwItemTag[i])));
        } else {
            icon->SetViewSpr("");
            icon->SetCaption(" ", 2);
            icon->SetTag(nullptr);
        }
    }
    if (DComponent* cp = FormLookup::Comp(box, "hf")) cp->SetVisible(mail->dwVal1 != 0);
    nSelect = nRow;
}

void MailMenu::ResetWriteMenu() {
    DForm* write = pForms[1];
    for (int i = 0; i < 2; i++) {
        dwAttachIdx[i] = 0;
        dwAttachCnt[i] = 0;
        DComponent* icon = FormLookup::Comp(write, i == 0 ? "icon1" : "icon2");
        if (!icon) continue;
        icon->SetViewSpr("");
        icon->ClearEffect();
        icon->SetTag(nullptr);
        icon->SetCaption(" ", 0);
    }
    if (DComponent* cp = FormLookup::Comp(write, "neirong")) cp->SetEdit("");
    if (DComponent* cp = FormLookup::Comp(write, "name")) cp->SetEdit("");
    if (DComponent* cp = FormLookup::Comp(write, "jinbi2")) cp->SetCaption(kGoldHint, 0);
}

void MailMenu::Update() {
    DForm* box = pForms[0];
    if (box && box->bOpened && byBoxDirty) {
        byBoxDirty = 0;
        if (!pChar || pChar->mails.empty()) {
            ClearReadMail();
        } else {
            if (vMails.size() != pChar->mails.size()) RefreshMailTmpList();
            const int count = int(vMails.size());
            if (nSelect < 0) nSelect = 0;
            if (nSelect >= count) nSelect = count - 1;
            if (CCtrlFrame* list = box->pFrame) {
                list->SetFPCnt(count, false, false);
                for (int i = 0; i < count; i++) {
                    char text[64];
                    std::snprintf(text, sizeof text, kFrom, vMails[i]->szSender);
                    list->SetFPCompCaption(i, "laizi", text, 0);
                    list->SetFPCompSpr(i, "new",
                                       vMails[i]->byState == kStateUnread ? "MB_YJ_NWE.png" : "MB_YJ_YIDU.png");
                    list->SetFPTag(i, vMails[i]);
                }
            }
            if (int32_t(vMails[nSelect]->dwMailID) != nShowMailID) SelectReadMail(nSelect);
        }
    }
    DForm* write = pForms[1];
    if (write && write->bOpened && pChar) {
        byWriteDirty = 0;
        if (DComponent* cp = FormLookup::Comp(write, "jinbi")) cp->SetCaptionEx("%d", 1, int(pChar->money));
        if (DComponent* cp = FormLookup::Comp(write, "zuan")) cp->SetCaptionEx("%d", 1, int(pChar->rmb));
        if (DComponent* cp = FormLookup::Comp(write, "money")) cp->SetCaptionEx("%d", 1, int(pChar->bindRmb));
    }
}
