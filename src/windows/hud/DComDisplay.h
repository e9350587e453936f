#pragma once
#include <cstdint>

class DComponent;
class DForm;
class ItemObj;
struct ItemExBase;

// A caption in its component's own alignment, tinted.
void SetCaptionRGB(DComponent* comp, const char* text, int r, int g, int b);
// The lines both item tooltips share: job limit, sale price on `priceComp` (with its coin
// picture "m") unless `showPrice` is false, and whether the item can be stored and traded.
void SetItemLimitsToForm(DForm* form, ItemExBase* base, ItemObj* item, bool showPrice, const char* priceComp);

// Display names of the countries: 0 none, 1 and 2 (GBK).
extern const char* const szCountryTxt[3];
// The country's display name; a value outside the table reads as none.
const char* CountryText(int country);

// Name colours by item quality 0 to 6.
extern const uint8_t g_QualityColor[7][3];
// The row of a quality; a quality outside the table reads as the nearest row, so a bad
// table value can never index past it.
const uint8_t* QualityColor(int quality);
int ClampQuality(int quality);

// An item in a slot: icon, quality frame (tag 1), star and quality glows, tag = the item's key
// and the count caption of a stack. Null clears the slot, its effects and its tag.
void SetItemToDCom(DComponent* comp, ItemObj* item);
// The item a slot shows, looked up by the key it keeps: null once the item is gone, since a
// packet may free it while the slot still shows it. A tag that is no item key reads as null.
ItemObj* ItemOfDCom(DComponent* comp);
// The key a slot or a callback keeps for an item: the player's own item by its number, one
// fetched on request by its server and number. Never null for an item.
void* ItemKeyOf(const ItemObj* item);
ItemObj* ItemOfKey(const void* key);
// An item table entry in a slot: icon, quality frame and glow, tag = the entry (an
// ItemExBase). An id the table lacks, 0 included, clears the slot.
void SetItemToDCom(DComponent* comp, int id);
// The star glow (effect slot 2) of an item's star level.
void SetStarLvEff(DComponent* comp, ItemObj* item);
// The item's name in its quality colour with its star mark, on a rich-text component only.
void SetItemNameToDCom(DComponent* comp, ItemObj* item);
// An entry's name in its quality colour: a run on a rich-text component, else the caption
// with the tint.
void SetItemNameToDCom(DComponent* comp, ItemExBase* base, int align);
void SetItemNameToDCom(DComponent* comp, ItemExBase* base);
// A needed item with the count the bag holds; enabled only when enough (need -1: never).
void SetBagItemToDComByID(DComponent* comp, int id, int need);
// The four sockets of a piece: stone icons, attribute names and values, frames of the open
// ones. Without frames closed sockets show the lock and "未开孔".
void SetEquipStoneToDCom(DComponent** icons, DComponent** names, DComponent** values, ItemObj* item,
                         DComponent** frames, float scale);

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
