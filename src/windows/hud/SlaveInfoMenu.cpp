/*
 * Fills a popup with the base data of one pet and opens it. OpenByID looks up the base first and
 * returns before touching the form if it finds none, so a failed call leaves the earlier content
 * and nBaseId as they were.
 */
#include "windows/hud/SlaveInfoMenu.h"

#include <cstdio>

#include "data/CfgObjSkin.h"
#include "data/SlaveBaseCfg.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/DComDisplay.h"

const char* const szPetQualityStar[5] = {"\xa1\xef\xa1\xee\xa1\xee\xa1\xee\xa1\xee", "\xa1\xef\xa1\xef\xa1\xee\xa1\xee\xa1\xee", "\xa1\xef\xa1\xef\xa1\xef\xa1\xee\xa1\xee", "\xa1\xef\xa1\xef\xa1\xef\xa1\xef\xa1\xee", "\xa1\xef\xa1\xef\xa1\xef\xa1\xef\xa1\xef"};  // ★☆☆☆☆ / ★★☆☆☆ / ★★★☆☆ / ★★★★☆ / ★★★★★

SlaveInfoMenu::SlaveInfoMenu() : pForm(FormLookup::Form("zb3")), nBaseId(0) {
    static const char* const kParts[] = {"ico", "name", "pz", "lv", "sm", "hp", "mp", "wg", "wf", "mg", "mf"};
    // The returned pointers are dropped, since OpenByID fetches each part from the form again.
    for (const char* name : kParts) FormLookup::Comp(pForm, name);
}

void SlaveInfoMenu::OpenByID(int id) {
    SlaveBaseCfg* pets = SlaveBaseCfg::GetInstance();
    SlaveBasic* base = pets ? pets->GetBaseInfo(id) : nullptr;
    if (!pForm || !base) return;
    nBaseId = id;
    if (DComponent* ico = pForm->GetComponent("ico")) {
        CfgObjSkin* skins = CfgObjSkin::GetInstance();
        ObjSkinInfo* skin = skins ? skins->GetObjSkin(base->skin) : nullptr;
        // Starts empty so that a pet without a skin record clears the head left by the pet shown
        // before.
        char pic[32] = "";
        if (skin) snprintf(pic, sizeof pic, "head/%d.png", skin->nHead);
        ico->SetViewSpr(pic);
        snprintf(pic, sizeof pic, "MB_PZ%d.png", ClampQuality(base->quality) + 1);
        ico->SetAddSprByTag(pic, -3, -3, 1, 100, 0, -1);
    }
    if (DComponent* name = pForm->GetComponent("name")) {
        name->SetCaptionEx("%s", 0, base->name.c_str());
        const uint8_t* c = QualityColor(base->quality);
        name->SetSprColor(c[0], c[1], c[2]);
    }
    // Limits the index to the last of the five star strings: quality 7 shows entry 4.
    const int stars = base->quality > 4 ? 4 : base->quality;
    if (DComponent* c = pForm->GetComponent("pz")) c->SetCaption(szPetQualityStar[stars], 1);
    // "lv" and "sm" are the same for each pet here; the other values come from the base.
    const struct {
        const char* comp;
        int value;
    } values[] = {{"lv", 1}, {"sm", 250}, {"hp", base->hp}, {"mp", base->mp}, {"wg", base->ad},
                  {"wf", base->dd}, {"mg", base->ap}, {"mf", base->dp}};
    for (const auto& v : values)
        if (DComponent* c = pForm->GetComponent(v.comp)) c->SetCaptionEx("%d", 1, v.value);
    pForm->Open(1);
}
