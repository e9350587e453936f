#include "windows/hud/DComDisplay.h"

#include <cstdio>

#include "data/CfgObjSkin.h"
#include "ui/DComponent.h"

// "无", "东陵", "西岚"
const char* const szCountryTxt[3] = {"\xce\xde", "\xb6\xab\xc1\xea", "\xce\xf7\xe1\xb0"};

const char* CountryText(int country) {
    return szCountryTxt[country >= 0 && country <= 2 ? country : 0];
}

namespace {

int ShowSkin(DComponent* comp, int skin, const char* action, int direction) {
    if (!comp) return 0;
    const bool mirrored = direction == 7;
    const int d = mirrored ? 3 : direction;
    char sheet[64], animation[128];
    snprintf(sheet, sizeof sheet, "skin/%d/1.plist", skin);
    snprintf(animation, sizeof animation, "skin/%d/%s/%d", skin, action ? action : "", d);
    int scale = 100;
    CfgObjSkin* table = CfgObjSkin::GetInstance();
    if (ObjSkinInfo* info = table ? table->GetObjSkin(skin) : nullptr) scale = info->nScale;
    comp->SetCartoonAction(sheet, animation, 600, scale, mirrored);
    return 1;
}

}  // namespace

int DefaultBodySkin(int job, int sex) { return 2 * job + (sex == 0 ? 1 : 0) + 999; }
int DefaultWeaponSkin(int job, int sex) { return 2 * job + (sex == 0 ? 1 : 0) + 2999; }

int SetCharToDCom(DComponent* comp, int skin, const char* action, int direction) {
    return ShowSkin(comp, skin, action, direction);
}

int SetWeaponToDCom(DComponent* comp, int skin, const char* action, int direction) {
    return ShowSkin(comp, skin, action, direction);
}

int SetCharToDCom(DComponent* comp, unsigned char job, unsigned char sex, const char* action, int direction) {
    return ShowSkin(comp, DefaultBodySkin(job, sex), action, direction);
}

int SetWeaponToDCom(DComponent* comp, unsigned char job, unsigned char sex, const char* action, int direction) {
    return ShowSkin(comp, DefaultWeaponSkin(job, sex), action, direction);
}
