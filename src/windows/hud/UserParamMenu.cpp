/*
 * Fills the character sheet from the player's state at two speeds. Level and experience are
 * written on each Update of the open form, while equipment, attributes, identity, guild and model
 * wait for byDirty, which Open sets and Update clears. Open also requests fresh data, and what
 * arrives after the redraw appears only once byDirty is set again. The model drawing and the
 * equipment click do not depend on this window, so another form with the same component names can
 * use them.
 */
#include "windows/hud/UserParamMenu.h"

#include <cstring>
#include <string>

#include "core/xnClamp.h"
#include "data/UserConfig.h"
#include "state/FamilyCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"

const char* const szJobTxt[5] = {"\xce\xde", "\xd5\xbd\xca\xbf", "\xb7\xa8\xca\xa6", "\xc7\xb9\xca\xd6",  // 无 / 战士 / 法师 / 枪手
                                 "\xc4\xc1\xca\xa6"};  // 牧师
const char* const szAttrComp[9] = {"hp", "mp", "wg", "mg", "wf", "mf", "mz", "sb", "bj"};

namespace {

// Also the caption for a player without a guild, or whose guild is not found.
const char kNone[] = "\xce\xde";     // "无"
const char kMale[] = "\xc4\xd0";     // "男"
const char kFemale[] = "\xc5\xae";   // "女"
constexpr uint8_t kGuildGroup = 51, kGuildListCmd = 6;
constexpr uint8_t kMapGroup = 101, kPanelCmd = 33;
constexpr int kPanelSpeed = 9;   // the tenth panel value

// A fixed-width text field up to its first zero or its end, never past it.
std::string Field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

// A component the form lacks is skipped, so callers need not check; the form itself must not be
// null.
void Caption(DForm* form, const char* name, const char* text, int align = 0) {
    if (DComponent* c = form->GetComponent(name)) c->SetCaption(text, align);
}

// Taking long long makes each integer argument match "%lld", whatever its own type.
void Number(DForm* form, const char* name, long long value, int align = 0) {
    if (DComponent* c = form->GetComponent(name)) c->SetCaptionEx("%lld", align, value);
}

// Id 0 means no guild. That, a missing guild center and an unknown id all give an empty string,
// which Update shows as kNone.
std::string GuildName(uint32_t id) {
    HomeInfo* home = id && pLeague ? pLeague->GetHomeInfoByID(id) : nullptr;
    return home ? Field(home->szName, sizeof home->szName) : std::string();
}

}  // namespace

UserParamMenu::UserParamMenu() : byDirty(1), pEquip{} {
    pForm = FormLookup::Form("information");
    for (int i = 0; i < 10; i++)
        if ((pEquip[i] = FormLookup::Comp(pForm, szEquipComp[i]))) pEquip[i]->SetEvent(ClickUserEquip, this);
    if (DComponent* cj = FormLookup::Comp(pForm, "cj")) cj->SetEvent(OpenAchievementButton, this);
    static const char* const kShown[] = {"lv", "exp", "rx", "sd", "name", "id", "tl", "gx", "org",
                                         "gj", "zy", "job", "zd", "model", "model2"};
    for (const char* name : kShown) FormLookup::Comp(pForm, name);
    for (const char* name : szAttrComp) FormLookup::Comp(pForm, name);
    if (DComponent* lv = FormLookup::Comp(pForm, "lv")) {
        lv->nFontSize = 28;
        lv->SetSprColor(255, 255, 255);
    }
}

// The flag is set before opening so that the first Update draws everything. Without a character
// the form still opens, but nothing is requested.
void UserParamMenu::Open(int effect) {
    if (!pForm) return;
    byDirty = 1;
    if (pChar) {
        pChar->SendCmd(kGuildGroup, kGuildListCmd);
        pChar->SendCmd(kMapGroup, kPanelCmd);
    }
    pForm->Open(uint8_t(effect));
}

void UserParamMenu::Close() {
    if (pForm) pForm->Close();
}

// A missing table and a requirement of zero or less all give 1.
int UserParamMenu::ExpMax(int level) {
    UserConfig* table = UserConfig::GetInstance();
    const int need = table ? table->GetExp(level) : 0;
    return need > 0 ? need : 1;
}

// Job 2 has the two components swapped: its weapon goes on "model2" and its body on "model", the
// reverse of other jobs. At body skin 1500 the weapon is still drawn; from 1501 it is hidden.
void UserParamMenu::DrawModel(DForm* form) {
    ItemCenter* items = pChar ? pChar->itemCenter : nullptr;
    if (!form || !items) return;
    const bool job2 = pChar->GetJob() == 2;
    DComponent* weapon = form->GetComponent(job2 ? "model2" : "model");
    DComponent* body = form->GetComponent(job2 ? "model" : "model2");
    const int bodySkin = items->GetClothSkin();
    // A full-body skin above 1500 carries its own weapon.
    if (weapon) {
        weapon->SetVisible(bodySkin <= 1500);
        if (bodySkin <= 1500) SetWeaponToDCom(weapon, items->GetWeaponSkin(), "stand", 5);
    }
    SetCharToDCom(body, bodySkin, "stand", 5);
}

void UserParamMenu::Update() {
    if (!pForm || !pForm->bOpened || !pChar) return;
    Number(pForm, "lv", pChar->GetLevel());
    // The experience is clamped to the signed 32-bit range so that a very large value cannot turn
    // negative in the bar.
    if (DComponent* exp = pForm->GetComponent("exp")) exp->SetProgress(xnClampI32(pChar->exp), ExpMax(pChar->GetLevel()), "");
    // A closed form returns before this point, so a redraw asked for meanwhile stays pending until
    // the form is open.
    if (!byDirty) return;
    byDirty = 0;
    ItemCenter* items = pChar->itemCenter;
    // Empty slots are passed as null too, so that a piece taken off does not stay on display.
    for (int i = 0; i < 10; i++) SetItemToDCom(pEquip[i], items ? items->GetEquipBySlot(i) : nullptr);
    for (int i = 0; i < 9; i++) Number(pForm, szAttrComp[i], pChar->attrs[i]);
    // Computed from the level in whole numbers: level 1 gives 50, level 10 gives 145 / 2 = 72.
    Number(pForm, "rx", (pChar->GetLevel() * 5 + 95) / 2);
    Number(pForm, "sd", pChar->attrs[kPanelSpeed]);
    Caption(pForm, "name", Field(pChar->name, sizeof pChar->name).c_str());
    Number(pForm, "id", pChar->GetUin());
    Number(pForm, "tl", pChar->stamina);
    Number(pForm, "gx", pChar->honor);
    const std::string guild = GuildName(pChar->GetHomeID());
    Caption(pForm, "org", guild.empty() ? kNone : guild.c_str());
    // Any country other than 1 is shown as 2.
    Caption(pForm, "gj", CountryText(pChar->GetCountry() == 1 ? 1 : 2));
    Caption(pForm, "zy", pChar->GetSex() ? kMale : kFemale);
    const int job = pChar->GetJob();
    // A job outside 0 to 4 falls back to the first name, so the array is never read past its end.
    Caption(pForm, "job", szJobTxt[job >= 0 && job <= 4 ? job : 0]);
    Number(pForm, "zd", pChar->GetScore(), 1);
    DrawModel(pForm);
}

// The piece is taken from the touched component, not from a slot number or the user value, so one
// callback serves all ten slots. A component without an item does nothing.
void ClickUserEquip(InterfaceEvent* event, void*) {
    if (!event || event->byEvent != INTERFACE_EVENT_CLICK || !event->pComponent) return;
    if (ItemObj* item = ItemOfDCom(event->pComponent)) ItemCenter::ShowItemTip(item, 0);
}

// Does nothing until the main menu and its achievement tabs exist.
void OpenAchievementButton(InterfaceEvent* event, void*) {
    if (!event || event->byEvent != INTERFACE_EVENT_CLICK || !pMainMenu || !pMainMenu->pAchievementTab) return;
    pMainMenu->pAchievementTab->Open(2, 0);
}
