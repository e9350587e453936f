#pragma once

class DComponent;

// Display names of the countries: 0 none, 1 and 2 (GBK).
extern const char* const szCountryTxt[3];
// The country's display name; a value outside the table reads as none.
const char* CountryText(int country);

// A character's body or weapon animation in a component: sheet "skin/%d/1.plist" of the
// skin, animation "skin/%d/%s/%d" of the skin, action and direction (7 is drawn as 3
// mirrored), scaled by the skin table. 0 for a null component, else 1.
int SetCharToDCom(DComponent* comp, int skin, const char* action, int direction);
int SetWeaponToDCom(DComponent* comp, int skin, const char* action, int direction);
// The default body (skin 999 + ...) or weapon (2999 + ...) of a job and sex: 2 x job, plus
// 1 for a female (sex 0).
int SetCharToDCom(DComponent* comp, unsigned char job, unsigned char sex, const char* action, int direction);
int SetWeaponToDCom(DComponent* comp, unsigned char job, unsigned char sex, const char* action,
                    int direction);
// Skin of the default body or weapon of a job and sex.
int DefaultBodySkin(int job, int sex);
int DefaultWeaponSkin(int job, int sex);
