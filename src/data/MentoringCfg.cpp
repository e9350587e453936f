/*
 * Loads the teacher levels and the couple skills with their gift tiers, and looks them up by
 * value, position or type. In both config files section 0 holds the general data, and each later
 * section describes one level or one skill. Teacher levels keep running totals, so the lookups can
 * compare a value with them directly. A file that does not open leaves the tables as they were.
 */
#include "data/MentoringCfg.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

MentoringCfg theMentoringCfg;
MarrySkillCfg theMarrySkillCfg;

MentoringBase::MentoringBase() : exItems(xnList::Create()) {}
MentoringBase::~MentoringBase() { FreeRecordList<MentoringItem>(exItems); }

MarrySkillBase::MarrySkillBase() : levels(xnList::Create()) {}
MarrySkillBase::~MarrySkillBase() { FreeRecordList<MarrySkillLv>(levels); }

MentoringCfg::MentoringCfg()
    : pList(xnList::Create()), nExpAddID(0), nDaylyExpCoe(0), nDaylyGoldCoe(0), nDaylyPower(0),
      nDaylyHonour(0), nGraduateExp(0), nGraduateGold(0), nGraduateHonour(0)
{
}

MentoringCfg::~MentoringCfg()
{
    FreeRecordList<MentoringBase>(pList);
}

void MentoringCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    if (ini.SetSection(0)) {
        nExpAddID = ini.Int("expaddid", "0");
        nDaylyExpCoe = ini.Int("daylyexpcoe", "0");
        nDaylyGoldCoe = ini.Int("daylygoldcoe", "0");
        nDaylyPower = ini.Int("daylypower", "0");
        nDaylyHonour = ini.Int("daylyhonour", "0");
        nGraduateExp = ini.Int("graduateexp", "0");
        nGraduateGold = ini.Int("graduategold", "0");
        nGraduateHonour = ini.Int("graduatehonour", "0");
    }
    long long total = 0;
    for (int i = 1; ini.SetSection(i); i++) {
        MentoringBase* m = new MentoringBase();
        // Section 1 describes level 2, section 2 level 3, and so on; level 1 has no record.
        m->byLevel = (unsigned char)(i + 1);
        CfgCopyName(m->szName, sizeof(m->szName), CfgDesc(ini, "name", "").c_str());
        // needval is the step from the previous level, not a total: steps of 100, 200 and 300 give
        // thresholds 100, 300 and 600. The sum is kept in 64 bits so that the addition does not
        // overflow an int.
        total += ini.Int("needval", "0");
        m->nThreshold = int(total);
        m->nPupleCnt = ini.Int("puplecnt", "0");
        std::vector<int> ids = ini.IntList("exitemid", "", "|");
        std::vector<int> nums = ini.IntList("exitemnum", "", "|");
        std::vector<int> pers = ini.IntList("exitemper", "", "|");
        // The three lists are parallel and the shortest sets the count: three ids, three numbers
        // and two per values give two items.
        for (size_t k = 0; k < ids.size() && k < nums.size() && k < pers.size(); k++)
            m->exItems->Add(new MentoringItem{ids[k], nums[k], pers[k]});
        pList->Add(m);
    }
}

MentoringBase* MentoringCfg::GetCurBase(int value)
{
    // Relies on thresholds rising in list order. The first one above the value is the next level,
    // so the record before it is the level held. With thresholds 100, 300 and 600, a value of 300
    // stops at 600 and returns the 300 record, while 50 stops at the first record and returns
    // null.
    for (int i = 0; i < pList->nCount; i++)
        if (((MentoringBase*)pList->pItems[i])->nThreshold > value)
            return i ? (MentoringBase*)pList->pItems[i - 1] : nullptr;
    return nullptr;
}

MentoringBase* MentoringCfg::GetNextBase(int value)
{
    for (int i = 0; i < pList->nCount; i++) {
        MentoringBase* m = (MentoringBase*)pList->pItems[i];
        // With the same thresholds, 300 gives the 600 record. Null means that no loaded level lies
        // above the value.
        if (m->nThreshold > value)
            return m;
    }
    return nullptr;
}

MarrySkillCfg::MarrySkillCfg() : pSkillList(xnList::Create()), pGiftList(xnList::Create()) {}

MarrySkillCfg::~MarrySkillCfg()
{
    FreeRecordList<MarrySkillBase>(pSkillList);
    FreeRecordList<MarryGiftInfo>(pGiftList);
}

void MarrySkillCfg::LoadFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    if (ini.SetSection(0)) {
        int n = CfgCount(ini, "cnt", "0");
        for (int k = 1; k <= n; k++)
            pGiftList->Add(new MarryGiftInfo{ini.IntN("need%d", k, "10000"),
                                             ini.IntN("exp%d", k, "0"),
                                             ini.IntN("gold%d", k, "0"),
                                             ini.IntN("point%d", k, "0")});
    }
    for (int i = 1; ini.SetSection(i); i++) {
        MarrySkillBase* s = new MarrySkillBase();
        s->strName = ini.Text("name", "\xc3\xce\xd6\xd0\xc7\xe9\xc8\xcb");  // 梦中情人
        s->strIcon = ini.Text("icon", "");
        s->nType = ini.Int("type", "0");
        // A skill without a cost list has no levels.
        if (const char* cost = CfgTextOrNull(ini, "cost")) {
            std::vector<int> costs = CfgIntList(cost, '|');
            std::vector<int> vals = ini.IntList("value", "", "|");
            // The cost list alone sets the number of levels. Costs "10|20|30" with values "5|8"
            // give a third level of cost 30 and value 0; surplus values are ignored.
            for (size_t k = 0; k < costs.size(); k++)
                s->levels->Add(new MarrySkillLv{costs[k], k < vals.size() ? vals[k] : 0});
        }
        pSkillList->Add(s);
    }
}

MarrySkillBase* MarrySkillCfg::GetSkill(int index)
{
    // The index is 0-based and follows file order, so index 0 is the skill of section 1.
    if (index < 0 || index >= pSkillList->nCount)
        return nullptr;
    return (MarrySkillBase*)pSkillList->pItems[index];
}

MarryGiftInfo* MarrySkillCfg::GetGift(int n)
{
    return RecordAtPosition<MarryGiftInfo>(pGiftList, n);
}

const char* MarrySkillTypeText(int type)
{
    // The type number in the file is the index here, so the order must not change. A new kind
    // needs both a text and a larger MARRY_SKILL_TYPES; raising only the size would leave a null
    // entry.
    static const char* const texts[MARRY_SKILL_TYPES] = {
        "\xd4\xf6\xbc\xd3\xc9\xfa\xc3\xfc\xc9\xcf\xcf\xde",  // 增加生命上限
        "\xd4\xf6\xbc\xd3\xce\xef\xc0\xed\xb9\xa5\xbb\xf7",  // 增加物理攻击
        "\xd4\xf6\xbc\xd3\xce\xef\xc0\xed\xb7\xc0\xd3\xf9",  // 增加物理防御
        "\xd4\xf6\xbc\xd3\xb7\xa8\xca\xf5\xb9\xa5\xbb\xf7",  // 增加法术攻击
        "\xd4\xf6\xbc\xd3\xb7\xa8\xca\xf5\xb7\xc0\xd3\xf9",  // 增加法术防御
    };
    return type >= 0 && type < MARRY_SKILL_TYPES ? texts[type] : "";
}
