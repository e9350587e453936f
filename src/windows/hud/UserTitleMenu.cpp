#include "windows/hud/UserTitleMenu.h"

#include <cstdio>

#include "core/xnClamp.h"
#include "data/TitleConfig.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/UserParamMenu.h"

namespace {

// "平民" and "已获至高荣誉"
const char kCommoner[] = "\xc6\xbd\xc3\xf1";  // 平民
const char kTopHonour[] = "\xd2\xd1\xbb\xf1\xd6\xc1\xb8\xdf\xc8\xd9\xd3\xfe";  // 已获至高荣誉
// "生命值+", "魔法值+", "物攻+", "魔攻+", "物防+", "魔防+" with "%.2f%%"
const char* const kBonus[6] = {"\xc9\xfa\xc3\xfc\xd6\xb5+%.2f%%", "\xc4\xa7\xb7\xa8\xd6\xb5+%.2f%%",  // 生命值+%.2f%% / 魔法值+%.2f%%
                               "\xce\xef\xb9\xa5+%.2f%%",         "\xc4\xa7\xb9\xa5+%.2f%%",  // 物攻+%.2f%% / 魔攻+%.2f%%
                               "\xce\xef\xb7\xc0+%.2f%%",         "\xc4\xa7\xb7\xc0+%.2f%%"};  // 物防+%.2f%% / 魔防+%.2f%%

// The six bonuses in the order the lines show them: life, magic, physical and magic
// attack, physical and magic defence.
void Bonuses(const TitleObj* t, int out[6]) {
    const int values[6] = {t ? t->nHp : 0, t ? t->nMp : 0, t ? t->nAd : 0, t ? t->nAp : 0, t ? t->nDd : 0,
                           t ? t->nDp : 0};
    for (int i = 0; i < 6; i++) out[i] = values[i];
}

// One panel: the name component and the six bonus lines of prefix "a" or "b".
void Panel(DForm* form, const char* name, char prefix, const TitleObj* title, int country, bool empty) {
    if (DComponent* c = form->GetComponent(name))
        c->SetCaption(title ? title->GetName(country).c_str() : empty ? kTopHonour : kCommoner, 1);
    int values[6];
    Bonuses(title, values);
    for (int i = 0; i < 6; i++) {
        char comp[4] = {prefix, char('1' + i), 0, 0};
        DComponent* c = form->GetComponent(comp);
        if (!c) continue;
        if (empty)
            c->SetCaption("", 0);
        else
            c->SetCaptionEx(kBonus[i], 0, values[i] / 100.0);
    }
}

}  // namespace

UserTitleMenu::UserTitleMenu() : pEquip{} {
    pForm = FormLookup::Form("chenghao");
    for (int i = 0; i < 10; i++)
        if ((pEquip[i] = FormLookup::Comp(pForm, szEquipComp[i]))) pEquip[i]->SetEvent(ClickUserEquip, this);
    if (DComponent* c = FormLookup::Comp(pForm, "name1")) c->SetSprColor(15, 193, 219);
    for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6"})
        if (DComponent* c = FormLookup::Comp(pForm, name)) c->SetSprColor(15, 193, 219);
    for (const char* name : {"name2", "b1", "b2", "b3", "b4", "b5", "b6", "exp", "model", "model2", "zd"})
        FormLookup::Comp(pForm, name);
}

void UserTitleMenu::Update() {
    if (!pForm || !pForm->bOpened || !pChar) return;
    ItemCenter* items = pChar->itemCenter;
    for (int i = 0; i < 10; i++) SetItemToDCom(pEquip[i], items ? items->GetEquipBySlot(i) : nullptr);
    const int country = pChar->GetCountry();
    const TitleObj* now = pChar->title;
    Panel(pForm, "name1", 'a', now, country, false);
    // Past the last title the next panel repeats the one held.
    const TitleObj* next = pChar->nextTitle ? pChar->nextTitle : now;
    Panel(pForm, "name2", 'b', next, country, next == nullptr);
    int cur = 0, max = 0;
    if (TitleConfig* titles = TitleConfig::GetInstance()) titles->GetPrograssVal(xnClampI32(pChar->honor), cur, max);
    // A title of no honour would make an empty bar: its maximum stays at least 1.
    if (DComponent* exp = pForm->GetComponent("exp")) exp->SetProgress(cur, max > 0 ? max : 1, "");
    UserParamMenu::DrawModel(pForm);
    if (DComponent* zd = pForm->GetComponent("zd")) zd->SetCaptionEx("%d", 1, pChar->GetScore());
}
