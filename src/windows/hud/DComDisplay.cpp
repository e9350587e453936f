/*
 * Fills interface components with game data: item icons, names, counts, socket stones, character
 * and weapon skins, and the limit lines of an item form. An item cell does not keep a pointer to
 * its item; its tag holds a key built from the item's number, and ItemOfDCom looks that key up
 * again in the player's item center at each call. Item cells are reused, so the fillers also
 * handle a missing item by blanking the cell. Quality drives the frame, glow and name colour,
 * while the star level has an effect slot of its own. Text literals are GBK bytes, written as
 * escapes.
 */
#include "windows/hud/DComDisplay.h"

#include <cstdio>

#include "data/CfgObjSkin.h"
#include "data/ItemConfig.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "windows/hud/EquipInfoMenu.h"
#include "ui/SpecialTextCenter.h"

// "无", "东陵", "西岚"
const char* const szCountryTxt[3] = {"\xce\xde", "\xb6\xab\xc1\xea", "\xce\xf7\xe1\xb0"};  // 无 / 东陵 / 西岚

// A number outside 0 to 2 falls back to entry 0, so the result is never null.
const char* CountryText(int country) {
    return szCountryTxt[country >= 0 && country <= 2 ? country : 0];
}

// One red, green, blue row for each quality from 0 to 6. ClampQuality has to agree with the number
// of rows.
const uint8_t g_QualityColor[7][3] = {{255, 255, 255}, {0, 255, 0},   {0, 204, 255}, {188, 52, 186},
                                      {188, 52, 186},  {230, 20, 16}, {0, 255, 0}};

int ClampQuality(int quality) { return quality < 0 ? 0 : quality > 6 ? 6 : quality; }

const uint8_t* QualityColor(int quality) { return g_QualityColor[ClampQuality(quality)]; }

namespace {

// Glow and stars use separate effect slots, so either can be changed without touching the other.
constexpr int kGlowSlot = 1, kStarSlot = 2;

// Picture numbers start at 1: quality 0 takes MB_PZ1.png, and a quality of 9 is clamped to 6 and
// takes MB_PZ7.png.
void SetQualityFrame(DComponent* comp, int quality) {
    char pic[32];
    snprintf(pic, sizeof pic, "MB_PZ%d.png", ClampQuality(quality) + 1);
    comp->SetAddSprByTag(pic, -3, -3, 1, 100, 0, -1);
}

// Writes the slot for qualities 2 and 3 only. Callers must reset it beforehand, or a reused cell
// could keep the glow of its last item.
void SetQualityGlow(DComponent* comp, int quality) {
    if (quality == 2) comp->SetEffect(174, kGlowSlot);
    if (quality == 3) comp->SetEffect(175, kGlowSlot);
}

void SetIcon(DComponent* comp, const ItemExBase* base) {
    char pic[32];
    snprintf(pic, sizeof pic, "item/%d.png", base->icon);
    comp->SetViewSpr(pic);
}

// Only the low 16 bits of the id count: 70000 would look up 4464. Returns null when the table is
// not there, so callers check the result.
ItemExBase* BaseOf(int id) {
    ItemConfig* table = ItemConfig::GetInstance();
    return table ? table->GetItemBase(static_cast<unsigned short>(id & 0xFFFF)) : nullptr;
}

void AddNameRun(SpecialTextCenter* text, const ItemExBase* base) {
    const uint8_t* c = QualityColor(base->quality);
    text->AddSText(0, 0, false, base->name.c_str(), c[0], c[1], c[2]);
}

// Direction 7 has no animation of its own here: it plays direction 3 mirrored. The scale stays 100
// when the skin has no config row, and the result is 1 even then; 0 means only that there was no
// component.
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

// An item key: bit 63 marks it, bit 62 a fetched item whose server sits in bits 32 to 61,
// bits 0 to 31 the item's number.
constexpr uint64_t kKeyMark = uint64_t(1) << 63, kKeyFetched = uint64_t(1) << 62;
constexpr uint64_t kServerMask = (uint64_t(1) << 30) - 1;

ItemCenter* Items() { return pChar ? pChar->itemCenter : nullptr; }

}  // namespace

// Packs an item's identity into the tag's pointer type; the result must never be dereferenced.
// Number 5 in the player's own items gives 0x8000000000000005, and a fetched item with number 5
// from server 3 gives 0xC000000300000005.
void* ItemKeyOf(const ItemObj* item) {
    if (!item) return nullptr;
    const uint32_t index = uint32_t(item->GetVal(ItemObj::VAL_INDEX));
    ItemCenter* items = Items();
    uint64_t key = kKeyMark | index;
    // Compares the object and not just the number, since a fetched item may carry a number that
    // one of the player's own items has too.
    if (!items || items->GetItemByIndex(int32_t(index)) != item)
        key |= kKeyFetched | (uint64_t(uint32_t(item->GetVal(ItemObj::VAL_SERVER))) & kServerMask) << 32;
    return reinterpret_cast<void*>(uintptr_t(key));
}

// Reverses ItemKeyOf against the items held now. The result is null when the mark bit is missing
// or the item has gone, so a cell may outlive its item.
ItemObj* ItemOfKey(const void* key) {
    const uint64_t k = uint64_t(reinterpret_cast<uintptr_t>(key));
    ItemCenter* items = Items();
    if (!(k & kKeyMark) || !items) return nullptr;
    const int32_t index = int32_t(uint32_t(k));
    if (!(k & kKeyFetched)) return items->GetItemByIndex(index);
    // The server was cut to 30 bits in the key, so the item's value is masked in the same way
    // before the two are compared.
    const uint64_t server = (k >> 32) & kServerMask;
    for (int i = 0; items->pListTemp && i < items->pListTemp->nCount; i++) {
        ItemObj* item = static_cast<ItemObj*>(items->pListTemp->pItems[i]);
        if (item->GetVal(ItemObj::VAL_INDEX) == index &&
            (uint64_t(uint32_t(item->GetVal(ItemObj::VAL_SERVER))) & kServerMask) == server)
            return item;
    }
    return nullptr;
}

ItemObj* ItemOfDCom(DComponent* comp) { return comp ? ItemOfKey(comp->GetTag()) : nullptr; }

// Shows an owned or fetched item. An item without a config row is treated like no item, and the
// tag is cleared with the picture so that the cell no longer resolves to anything.
void SetItemToDCom(DComponent* comp, ItemObj* item) {
    if (!comp) return;
    if (!item || !item->pBase) {
        comp->ClearEffect();
        comp->SetViewSpr("");
        comp->SetTag(nullptr);
        comp->SetCaption("", 2);
        return;
    }
    const ItemExBase* base = item->pBase;
    SetIcon(comp, base);
    SetQualityFrame(comp, base->quality);
    SetStarLvEff(comp, item);
    // SetQualityGlow leaves the slot alone for most qualities, so it is written with 0 first.
    comp->SetEffect(0, kGlowSlot);
    SetQualityGlow(comp, base->quality);
    comp->SetTag(ItemKeyOf(item));
    const int count = item->GetVal(ItemObj::VAL_COUNT);
    // A single piece shows no number. With a stack limit of 99, a count of 5 shows "5" and a count
    // of 0 shows "0".
    if (base->stack == 1 || count == 1) {
        comp->SetCaption("", 2);
        return;
    }
    comp->nFontSize = 18;
    comp->bCountCaption = true;
    comp->SetCaptionEx("%d", 2, count);
}

// Shows an item kind by id, with no count or stars. The tag here is the config row itself, not an
// item key, so code reading the tag must know which overload filled the cell.
void SetItemToDCom(DComponent* comp, int id) {
    if (!comp) return;
    ItemExBase* base = BaseOf(id);
    if (!base) {
        comp->ClearEffect();
        comp->SetCaption("", 0);
        comp->SetViewSpr("");
        comp->SetTag(nullptr);
        return;
    }
    SetIcon(comp, base);
    comp->SetCaption("", 0);
    comp->SetTag(base);
    SetQualityFrame(comp, base->quality);
    // Has to come before the glow, which it would otherwise wipe out.
    comp->ClearEffect();
    SetQualityGlow(comp, base->quality);
}

// Stars 10 to 14 share one effect, 15 to 17 the next, 18 has its own, and 19 upwards the last.
// Below 10 the slot just keeps the 0 written first.
void SetStarLvEff(DComponent* comp, ItemObj* item) {
    if (!comp || !item) return;
    comp->SetEffect(0, kStarSlot);
    const int star = item->GetStarLv();
    if (star >= 19)
        comp->SetEffect(238, kStarSlot);
    else if (star == 18)
        comp->SetEffect(237, kStarSlot);
    else if (star >= 15)
        comp->SetEffect(236, kStarSlot);
    else if (star >= 10)
        comp->SetEffect(223, kStarSlot);
}

// Works on link components only; others are left as they are. The old text is cleared before the
// item is checked, so passing null empties the name.
void SetItemNameToDCom(DComponent* comp, ItemObj* item) {
    if (!comp || comp->byType != COMPONENT_LINK || !comp->pSText) return;
    SpecialTextCenter* text = comp->pSText;
    text->ClearSText();
    if (!item || !item->pBase) return;
    AddNameRun(text, item->pBase);
    // A nonzero GetStarLvEx takes precedence: the star picture replaces the number from GetStarLv.
    if (item->GetStarLvEx() != 0) {
        text->AddSText(1, 1, false, "ui/STAR20.png", 255, 215, 0);
    } else if (const int star = item->GetStarLv()) {
        char mark[24];
        snprintf(mark, sizeof mark, " %d\xa1\xef", star);  // " %d★"
        text->AddSText(1, 0, false, mark, 255, 215, 0);
    }
}

// A link component gets a coloured text run and ignores align. Any other gets a plain caption,
// with the colour set on the component as a whole.
void SetItemNameToDCom(DComponent* comp, ItemExBase* base, int align) {
    if (!comp) return;
    if (comp->byType == COMPONENT_LINK && comp->pSText) {
        comp->pSText->ClearSText();
        if (base) AddNameRun(comp->pSText, base);
        return;
    }
    if (!base) {
        comp->SetCaption("", align);
        return;
    }
    comp->SetCaption(base->name.c_str(), align);
    const uint8_t* c = QualityColor(base->quality);
    comp->SetSprColor(c[0], c[1], c[2]);
}

void SetItemNameToDCom(DComponent* comp, ItemExBase* base) { SetItemNameToDCom(comp, base, 0); }

// Shows how many the player owns, not how many are needed. The component is enabled when that
// covers need: 3 owned with need 5 disables it, and need -1 disables it whatever the count.
void SetBagItemToDComByID(DComponent* comp, int id, int need) {
    if (!comp) return;
    const int count = pChar && pChar->itemCenter ? pChar->itemCenter->GetItemCountByID(id, 1) : 0;
    if (const ItemExBase* base = BaseOf(id))
        SetIcon(comp, base);
    else
        comp->SetViewSpr("");
    comp->bCountCaption = true;
    comp->SetCaptionEx("%d", 2, count);
    comp->SetEnable(need != -1 && count >= need);
}

// Each array may be null, and so may its entries, but an array that is passed must have
// ItemObj::SOCKETS entries. Passing frames also changes how closed sockets look: the hidden frame
// then stands for them, in place of the lock picture and the text.
void SetEquipStoneToDCom(DComponent** icons, DComponent** names, DComponent** values, ItemObj* item,
                         DComponent** frames, float scale) {
    // "未镶嵌", "未开孔"
    static const char kEmpty[] = "\xce\xb4\xcf\xe2\xc7\xb6", kClosed[] = "\xce\xb4\xbf\xaa\xbf\xd7";  // 未镶嵌 / 未开孔
    for (int i = 0; i < ItemObj::SOCKETS; i++) {
        DComponent* icon = icons ? icons[i] : nullptr;
        DComponent* name = names ? names[i] : nullptr;
        DComponent* value = values ? values[i] : nullptr;
        DComponent* frame = frames ? frames[i] : nullptr;
        if (!item) {
            if (frame) frame->SetVisible(false);
            if (icon) icon->SetViewSpr("");
            if (name) name->SetCaption("", 0);
            if (value) value->SetCaption("", 0);
            continue;
        }
        // One bit for each socket: a value of 5 means sockets 0 and 2 are open.
        const bool open = (item->GetExData(0, ItemObj::EX_BORED) >> i) & 1;
        if (frame) frame->SetVisible(open);
        const ItemExBase* stone = item->GetStoneByPos(i);
        if (icon) {
            char pic[32];
            if (open && stone)
                snprintf(pic, sizeof pic, "item/%d.png", stone->icon);
            else
                snprintf(pic, sizeof pic, "%s", open || frames ? "" : "MB_SUO.png");
            icon->SetViewSprByScale(pic, scale, scale);
        }
        if (stone) {
            // Only the first nonzero attribute is shown, as there is one name and one value per
            // socket.
            for (int a = 0; a < ATTR_COUNT; a++) {
                if (stone->attributes[a] == 0) continue;
                if (name) name->SetCaptionEx("%s", 1, szAttribute[a]);
                if (value) {
                    value->SetCaptionEx("+%d", 1, stone->attributes[a]);
                    value->SetSprColor(0, 255, 0);
                }
                break;
            }
            continue;
        }
        if (name) name->SetCaption(open ? kEmpty : (frames ? "" : kClosed), 1);
        if (value) value->SetCaption("", 0);
    }
}

// Each job takes two neighbouring numbers, with sex 0 on the higher one: job 1 gives 1002 for sex
// 0 and 1001 for any other. Weapon skins follow the same pattern 2000 higher.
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

// Keeps the component's own alignment. It accepts null, which lets SetItemLimitsToForm pass on
// GetComponent results unchecked.
void SetCaptionRGB(DComponent* c, const char* text, int r, int g, int b) {
    if (!c) return;
    c->SetCaption(text, c->nCaptionAlign);
    c->SetSprColor(r, g, b);
}

// Writes job, price, storage and trade lines, white or green where allowed and red where not. The
// item may be null, for a kind nobody owns yet; then only the config row decides.
void SetItemLimitsToForm(DForm* f, ItemExBase* base, ItemObj* item, bool showPrice, const char* priceComp) {
    if (!f || !base) return;
    char line[256];
    char jobs[48];
    snprintf(line, sizeof line, "\xd6\xb0\xd2\xb5\xcf\xde\xd6\xc6:%s", ChangeJobToTxt(jobs, int(base->jobMask)));  // 职业限制:%s
    const int job = pChar ? pChar->job : 0;
    // The job is a bit number in the mask: a mask of 6 admits jobs 1 and 2. The test against 32
    // comes first because a shift by the full width or more is undefined.
    if (job < 32 && ((base->jobMask >> job) & 1u))
        SetCaptionRGB(f->GetComponent("zhiye"), line, 255, 255, 255);
    else
        SetCaptionRGB(f->GetComponent("zhiye"), line, 230, 20, 16);
    // Without showPrice the price line and "m" keep whatever they showed before, and priceComp is
    // not read.
    if (showPrice) {
        DComponent* m = f->GetComponent("m");
        if (base->GetItemFlag(ITEM_FLAG_SELL)) {
            snprintf(line, sizeof line, "    %d", base->price);
            SetCaptionRGB(f->GetComponent(priceComp), line, 255, 255, 255);
            if (m) m->SetVisible(true);
        } else {
            SetCaptionRGB(f->GetComponent(priceComp), "\xb2\xbb\xbf\xc9\xca\xdb\xb5\xea", 230, 20, 16);  // 不可售店
            if (m) m->SetVisible(false);
        }
    }
    if (base->GetItemFlag(ITEM_FLAG_STORE))
        SetCaptionRGB(f->GetComponent("xianzhi1"), "\xbf\xc9\xb4\xe6\xb4\xa2 ", 0, 255, 0);  // 可存储
    else
        SetCaptionRGB(f->GetComponent("xianzhi1"), "\xb2\xbb\xbf\xc9\xb4\xe6\xb4\xa2 ", 230, 20, 16);  // 不可存储
    // The item's own bound mark overrides the config row: a piece with bind 2 shows the green text
    // until it is bound, and then the red one.
    if (base->bind == 1 || (item && item->GetVal(ItemObj::VAL_BOUND)))
        SetCaptionRGB(f->GetComponent("xianzhi2"), "\xb2\xbb\xbf\xc9\xbd\xbb\xd2\xd7 ", 230, 20, 16);  // 不可交易
    else
        SetCaptionRGB(f->GetComponent("xianzhi2"), base->bind == 2 ? "\xd7\xb0\xb1\xb8\xb0\xf3\xb6\xa8 " : "\xbf\xc9\xbd\xbb\xd2\xd7 ", 0, 255, 0);  // 装备绑定 / 可交易
}
