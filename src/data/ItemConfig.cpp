#include "data/ItemConfig.h"

#include "data/CfgRead.h"
#include "data/CfgReader.h"

const char* const szItemType[9] = {
    "\xB2\xBB\xBF\xC9\xCA\xB9\xD3\xC3\xCE\xEF\xC6\xB7",  // 不可使用物品
    "\xBF\xC9\xCA\xB9\xD3\xC3\xCE\xEF\xC6\xB7",          // 可使用物品
    "\xD7\xB0\xB1\xB8",                                  // 装备
    "\xC0\xF1\xB0\xFC",                                  // 礼包
    "\xB3\xE8\xCE\xEF\xBC\xBC\xC4\xDC",                  // 宠物技能
    "\xB1\xA6\xCA\xAF",                                  // 宝石
    "\xBF\xEC\xBD\xDD\xCE\xEF\xC6\xB7",                  // 快捷物品
    "\xBC\xBC\xC4\xDC\xCA\xE9",                          // 技能书
    "\xD7\xF8\xC6\xEF",                                  // 坐骑
};

const char* const szEquipSlot[10] = {
    "\xCE\xE4\xC6\xF7", "\xD2\xC2\xB7\xFE", "\xBF\xE3\xD7\xD3", "\xCD\xB7\xBF\xF8", "\xD0\xAC\xD7\xD3",  // 武器 / 衣服 / 裤子 / 头盔 / 鞋子
    "\xBC\xE7\xB2\xBF", "\xCF\xEE\xC1\xB4", "\xBD\xE4\xD6\xB8", "\xC5\xFB\xB7\xE7", "\xCA\xB1\xD7\xB0",  // 肩部 / 项链 / 戒指 / 披风 / 时装
};  // 武器 衣服 裤子 头盔 鞋子 肩部 项链 戒指 披风 时装

const char* const szAttribute[9] = {
    "\xC9\xFA\xC3\xFC", "\xC4\xA7\xB7\xA8", "\xCE\xEF\xB9\xA5", "\xC4\xA7\xB9\xA5", "\xCE\xEF\xB7\xC0",  // 生命 / 魔法 / 物攻 / 魔攻 / 物防
    "\xC4\xA7\xB7\xC0", "\xC3\xFC\xD6\xD0", "\xC9\xC1\xB1\xDC", "\xB1\xA9\xBB\xF7",  // 魔防 / 命中 / 闪避 / 暴击
};  // 生命 魔法 物攻 魔攻 物防 魔防 命中 闪避 暴击

namespace {
const char* const kAttrKeys[ATTR_COUNT] = {"life", "magic", "ad", "ap", "adDef", "apDef", "hit", "dodge", "crit"};
const char kUnknownItem[] = "\xCE\xB4\xD6\xAA\xCE\xEF\xC6\xB7";  // 未知物品
} // namespace

ItemConfig::ItemConfig() : pList(xnList::Create()) {}

ItemConfig::~ItemConfig() { FreeRecordList<ItemExBase>(pList); }

void ItemConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* item = new ItemExBase;
        item->id = static_cast<uint16_t>(cfg.SectionId());
        item->name = cfg.Text("name", kUnknownItem);
        item->desc = cfg.Text("desc", "");
        item->icon = cfg.Int("spr", "1");
        item->quality = cfg.Int("quatity", "0");
        item->type = static_cast<uint8_t>(cfg.Int("type", "1"));
        item->stack = cfg.Int("num", "1");
        item->level = static_cast<uint8_t>(cfg.Int("lv", "1"));
        item->price = cfg.Int("price", "0");
        item->slot = static_cast<uint8_t>(cfg.Int("slot", "1"));
        item->bind = static_cast<uint8_t>(cfg.Int("bindtype", "1"));
        item->durability = cfg.Int("dura", "1");
        item->useKind = cfg.Int("usetype", "0");
        item->useValue = cfg.Int("useval", "0");
        // Composed without a fixed buffer, so a long value is kept whole.
        item->script = std::string("data\\lua_script\\itemscript\\") + cfg.Text("script", "");
        CfgAddIntList(item->attach, cfg.Text("attach", "0"), ',');
        item->jobMask = cfg.Mask("job", "11111", 5);
        item->flags = cfg.Mask("Flag", "111111111111", 12);
        for (int a = 0; a < ATTR_COUNT; ++a) item->attributes[a] = cfg.Int(kAttrKeys[a], "0");
        item->skin = cfg.Int("skin", "0");
        item->sex = static_cast<uint8_t>(cfg.Int("sexlimit", "0"));
        item->cooldownGroup = static_cast<uint16_t>(cfg.Int("cdpos", "0"));
        item->cooldown = cfg.Int("itemcd", "0");
        item->timeLimit = cfg.Int("timelimit", "0");
        item->castTime = cfg.Int("cast", "0");
        item->setId = cfg.Int("group", "0");
        pList->Add(item);
        m_byId.emplace(item->id, item);  // keeps the first record of a repeated id
    }
}

const char* ItemConfig::NameOf(int id) {
    ItemConfig* table = GetInstance();
    ItemExBase* base = table ? table->GetItemBase(static_cast<unsigned short>(id)) : nullptr;
    return base ? base->name.c_str() : "";
}

ItemExBase* ItemConfig::GetItemBase(unsigned short id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

ItemConfig theItemConfig;
