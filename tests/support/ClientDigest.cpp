/*
 * Boils the client's state down to one 64-bit hash per part, so that two states can be compared
 * without keeping either. DigestClient starts from globals such as pChar, pLeague, pMainMenu and
 * g_pMapCenter and gives each part its own Hash, which the helper functions feed field by field.
 * The order of feeding is part of the result, so digests compare only when the same code made
 * them. Lists go in with their count, and markers such as -1 and -2 stand for what is missing.
 * Differences then names the parts that do not match.
 */
#include "support/ClientDigest.h"

#include <cstring>
#include <map>

#include "core/xnList.h"
#include "core/xnTime.h"
#include "data/GameActivityCfg.h"
#include "data/MallConfig.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "data/StateConfig.h"
#include "data/TestLibraryCfg.h"
#include "data/TitleConfig.h"
#include "login/AccountPacket.h"
#include "state/ACDegreeCenter.h"
#include "state/AmzDataManager.h"
#include "state/CAchievementCenter.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/FamilyCenter.h"
#include "state/FortCenter.h"
#include "state/GameActivityCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/ItemObj.h"
#include "state/LoginAwardCenter.h"
#include "state/LvupAwardCenter.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/RankCenter.h"
#include "state/RechargeAwardCenter.h"
#include "state/SkillCenter.h"
#include "state/SkillObj.h"
#include "state/SlaveCCenter.h"
#include "state/StateCenter.h"
#include "state/TurntableCenter.h"
#include "state/UserData.h"
#include "state/WorldTestCenter.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/AddFriendMenu.h"
#include "windows/social/FRequestMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/trade/NASaleMenu.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"
#include "world/MapObjManager.h"
#include "world/MapSprObj.h"

namespace {

// FNV-1a over the values fed, each value with its width so that neighbours cannot trade bytes.
class Hash {
public:
    // Each byte is XORed in before the multiplication, which is what makes this FNV-1a. No length
    // goes in, so a caller must pass a fixed size or feed the count first. With size 0 the pointer
    // is not read, so null is fine.
    void Bytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; i++) m_value = (m_value ^ p[i]) * 0x100000001b3ull;
    }
    // Numbers are widened to eight bytes, so the value counts and not the type that held it. An
    // unsigned 32-bit 0xFFFFFFFF becomes 4294967295 and does not collide with the -1 used as a
    // marker.
    Hash& operator<<(int64_t v) {
        Bytes(&v, sizeof v);
        return *this;
    }
    // A text field of a fixed width, up to its first zero byte.
    Hash& Field(const char* text, size_t width) {
        // strnlen stops at the width, so a field without a terminator is not read past its end,
        // and leftovers behind the zero byte do not change the digest. The length goes in first:
        // "ab" then "c" differs from "a" then "bc". Null counts as an empty text.
        const size_t n = text ? strnlen(text, width) : 0;
        *this << int64_t(n);
        Bytes(text, n);
        return *this;
    }
    // Needs a terminated string, since strlen sets the width; a null pointer hashes like "".
    Hash& Text(const char* text) { return Field(text, text ? std::strlen(text) : 0); }
    // Passes through Field as well, so a string with a zero byte inside is hashed up to that byte.
    Hash& Text(const std::string& text) { return Field(text.data(), text.size()); }
    // Takes real arrays, not pointers, because N comes from the type. No count is fed: it cannot
    // change between two digests.
    template <class T, size_t N> Hash& Values(const T (&values)[N]) {
        for (const T& v : values) *this << int64_t(v);
        return *this;
    }
    // A tick as its distance from now: what a packet set, without the clock it runs on.
    Hash& Tick(uint32_t tick) { return *this << int64_t(tick ? int64_t(tick) - int64_t(xnGetTickCount()) : INT64_MIN); }
    uint64_t Value() const { return m_value; }

private:
    // The standard 64-bit starting value. A part that is fed nothing keeps it, so two digests
    // agree on a part that was absent in both.
    uint64_t m_value = 0xcbf29ce484222325ull;
};

// xnList does not know its element type, so the cast is unchecked: T has to be the type the list
// was filled with, and the index has to be below nCount.
template <class T> T* At(const xnList* list, int i) { return static_cast<T*>(list->pItems[i]); }
// For lists that keep a number in the pointer slot itself; the slot is converted and must not be
// dereferenced.
int64_t IntAt(const xnList* list, int i) { return int64_t(reinterpret_cast<intptr_t>(list->pItems[i])); }

// Feeds the count and then each element through the callback. A missing list gives -1, an empty
// one 0 and a null element -2, so the three stay distinct. T has to be named by the caller, as it
// cannot be deduced from the list.
template <class T, class Each> void List(Hash& h, const xnList* list, Each each) {
    if (!list) {
        h << -1;
        return;
    }
    h << list->nCount;
    for (int i = 0; i < list->nCount; i++) {
        if (T* item = At<T>(list, i)) each(*item);
        else h << -2;
    }
}

// Like List, but a slot holding 0 is an ordinary number here and gets no marker.
void IntList(Hash& h, const xnList* list) {
    h << (list ? list->nCount : -1);
    for (int i = 0; list && i < list->nCount; i++) h << IntAt(list, i);
}

// ---- the player

void Player(Hash& h, const UserData& u) {
    // A field added to UserData is invisible to the digest until it is fed here or in another
    // helper.
    h << u.money << u.rmb << u.bindRmb << u.stamina << u.exp << u.level << u.uin << u.job << u.sex << u.country;
    h << u.expRate << u.petExpRate << u.contribCap << u.skillPoints << u.homeID << u.homeDuty;
    h.Field(u.name, sizeof u.name);
    // enterTick goes in as set or not set, because its value follows the clock and would differ
    // between two otherwise equal runs.
    h << u.vipLvl << (u.enterTick != 0) << u.vipPoints << u.honor << u.skillId << u.starLv;
    // Titles are fed by index, since pointer values change from run to run; -1 stands for no
    // title.
    h << (u.title ? u.title->nIndex : -1) << (u.nextTitle ? u.nextTitle->nIndex : -1) << u.loginDays;
    h << u.quickItemId << u.targetPicked << u.atkRange << u.petsToday << u.noReconnect << u.gateTipShown;
    h.Values(u.stats).Values(u.attrs);
    h << u.maxMp << u.mp << u.fury;
    h.Values(u.bans).Values(u.legionNote);
    h.Field(u.duelFrom, sizeof u.duelFrom) << u.duelPending << u.fortNotice << u.fishOpen << u.fishIdle;
    // srvSec and localSec go in unchanged, so two digests match here only when these seconds match
    // too.
    h << u.srvSec << u.localSec << u.lifeSkill << u.vigor;
    h.Field(u.teamFrom, sizeof u.teamFrom) << u.teamPending << u.rideBanPending << u.catchPending;
    // These ticks too count as set or not set.
    h << (u.backLoginTick != 0) << (u.shutdownTick != 0);
    const ClientUserInfo& v = u.viewUser;
    h << v.dwUin;
    h.Field(v.szName, sizeof v.szName) << v.nUnknown24 << v.byModel << v.nPower << v.nBodySkin << v.nWeaponSkin;
    h << v.nUnknown41;
    h.Values(v.byItemLen);
    // The whole buffer is hashed, including bytes beyond the lengths in byItemLen, so leftovers
    // there do make a difference.
    h.Bytes(v.itemData, sizeof v.itemData);
}

// The maps are fed without a count, so a -1 closes each one that has something behind it. Without
// it, an entry 1:2 in mapQLineStep with mapQDayTime empty would hash the same as the reverse.
void Flags(Hash& h, const ClientFlagCenter& f) {
    for (const auto& e : f.mapFlag) h << e.first << e.second;
    h << -1;
    // Fed as the distance from now. The subtraction is done in signed 64 bits, so a cooldown that
    // ended 500 ms ago gives -500 instead of wrapping to a huge number.
    for (const auto& e : f.mapCoolDown) h << e.first << e.second - int64_t(xnGetTickCount());
    h << -1;
    h.Values(f.bySLimit);
    for (const auto& e : f.mapQLineStep) h << e.first << e.second;
    h << -1;
    for (const auto& e : f.mapQDayTime) h << e.first << e.second;
    h << -1;
    for (const auto& e : f.mapCPLimit) h << e.first << e.second;
}

// The count goes in before the values, so records with different numbers of values cannot run into
// each other.
void Record(Hash& h, const AmzDataBase& r) {
    h << r.byKind << r.nID << r.byState << r.byValCnt;
    for (int i = 0; i < r.byValCnt; i++) h << r.pVals[i];
}

// Entries of pListKind are fed in full, those of pListNew by kind and ID alone.
void Records(Hash& h, const AmzDataManager& m) {
    for (const xnList* kind : m.pListKind) List<AmzDataBase>(h, kind, [&](const AmzDataBase& r) { Record(h, r); });
    List<AmzDataBase>(h, m.pListNew, [&](const AmzDataBase& r) { h << r.byKind << r.nID; });
}

// Reads through the getters, so the digest does not depend on how ItemObj stores its values.
void Item(Hash& h, const ItemObj& item) {
    // The counter is one byte wide, so VAL_MAX must stay at 255 or below; above that it would wrap
    // to 0 and the loop would not end.
    for (unsigned char i = 0; i < ItemObj::VAL_MAX; i++) h << item.GetVal(i);
    for (int slot = 0; slot < ItemObj::EX_MAX; slot++) h << item.GetExData(0, uint8_t(slot));
}

void Items(Hash& h, const ItemCenter& c) {
    List<ItemObj>(h, c.pListItems, [&](const ItemObj& item) { Item(h, item); });
    List<ItemObj>(h, c.pListTemp, [&](const ItemObj& item) { Item(h, item); });
    h << c.byRepair << c.nBagSize << c.byMakeKind << c.byMakeStart;
    // Goods are hashed as raw bytes, which covers each field of the struct without naming it,
    // along with any padding.
    List<MallGoods>(h, c.mallGoods, [&](const MallGoods& g) { h.Bytes(&g, sizeof g); });
    List<ItemInfoRequest>(h, c.pListRequest, [&](const ItemInfoRequest& r) { h << r.nSerial; });
}

void Pets(Hash& h, const SlaveCCenter& c) {
    // The arrays have fixed sizes and the name is led by its length, so pets of different content
    // cannot shift into one another.
    List<SlaveCData>(h, c.pList, [&](const SlaveCData& p) {
        h.Values(p.attrs).Values(p.skillIds).Values(p.strengthen).Values(p.skillLvs);
        h << p.owner << p.id;
        h.Text(p.name) << p.baseId << p.spare << p.level << p.variatLv << p.exp << p.state << p.active;
        h << p.mapObjId << p.hp << p.life;
    });
    // The active pet is named by its id, with -1 for none, and the revive tick counts as set or
    // not set.
    h << c.byExtraSlots << (c.pActive ? int64_t(c.pActive->id) : -1) << (c.dwReviveTick != 0);
}

void Mounts(Hash& h, const HorseCCenter& c) {
    List<HorseCData>(h, c.pList, [&](const HorseCData& m) {
        h.Values(m.attrs).Values(m.cult).Values(m.pending);
        h << m.owner << m.id;
        h.Text(m.name) << m.baseId << m.skinId << m.spare << m.level << m.exp << m.devour << m.state << m.equipped;
    });
    // The equipped mount goes in by id. For pPending just its presence is fed, so a swap of one
    // pending mount for another does not show.
    h << (c.pEquip ? int64_t(c.pEquip->id) : -1) << c.byRide << (c.pPending != nullptr);
}

// Takes the current quests with their progress, and then the acceptable ones by id.
void Quests(Hash& h, const ClientQuestCenter& c) {
    List<ClientQuest>(h, c.pListCur, [&](const ClientQuest& q) {
        h << q.wQuestID << q.byAllMet << q.byReceived;
        // pwProgress carries no length of its own; the quest definition's counterCount supplies
        // it. If either pointer is null, no counters are fed.
        const int n = q.pQuest && q.pwProgress ? q.pQuest->counterCount : 0;
        for (int i = 0; i < n; i++) h << q.pwProgress[i];
    });
    List<QuestObj>(h, c.pListCanAcc, [&](const QuestObj& q) { h << q.id; });
}

void Skill(Hash& h, const SkillObj& s) {
    h << (s.pBase ? s.pBase->id : -1) << s.byLv;
    // A skill ready in 3000 ms feeds 3000 whatever the clock says, and a tick of 0 feeds
    // INT64_MIN. The distance shrinks as time passes, so digests to be compared should be taken at
    // the same point of a scenario.
    h.Tick(s.dwReadyTick);
}

void Skills(Hash& h, const SkillCenter& c) {
    List<SkillObj>(h, c.pListSkill, [&](const SkillObj& s) { Skill(h, s); });
    List<SkillObj>(h, c.pListRage, [&](const SkillObj& s) { Skill(h, s); });
    // Each slot feeds either its whole skill or -1, so moving a skill from one slot to another
    // changes the hash even though the lists above stay the same.
    for (const SkillObj* s : c.pActSkill) {
        if (s) Skill(h, *s);
        else h << -1;
    }
}

void ChatLine(Hash& h, const ChatInfo& c) {
    h << c.nLinkCnt;
    h.Field(c.szName, sizeof c.szName) << c.dwUin;
    h.Field(c.szTargetName, sizeof c.szTargetName) << c.dwTargetUin << c.byType << c.bySenderVip << c.byTargetVip;
    // All link slots are hashed, also those past nLinkCnt, so what remains in an unused slot
    // counts.
    for (const ChatLink& l : c.xLinks) h << l.dwShowID << l.dwItemID;
    h.Field(c.szText, sizeof c.szText);
}

void Chat(Hash& h, const ChatCenter& c) {
    // Each page is a list of its own with its count, so a line that moves to another page changes
    // the hash.
    for (const xnList* page : c.pListPage) List<ChatInfo>(h, page, [&](const ChatInfo& l) { ChatLine(h, l); });
    h.Values(c.bySysSet);
    List<ChatInfo>(h, c.pListRecent, [&](const ChatInfo& l) { ChatLine(h, l); });
    for (const xnList* list : {c.pListSystem, c.pListBanner})
        List<ChatSystemMsg>(h, list, [&](const ChatSystemMsg& m) { h << m.byKind << m.nRepeat; h.Field(m.szText, sizeof m.szText); });
    List<ShowItemObj>(h, c.pListShowItem, [&](const ShowItemObj& s) {
        // The shown item is hashed by content; an entry without one feeds -1 after its id.
        h << s.dwShowID;
        if (s.pItem) Item(h, *s.pItem);
        else h << -1;
    });
}

// Covers the friend maps on the player record and the social windows' own data. The friends are
// hashed even without the menu; the menu's fields come last and are skipped when it is null.
void Friends(Hash& h, const UserData& u, const FriendMenu* menu) {
    for (const auto& e : u.friends) {
        h << e.first;
        // Raw bytes take in the whole entry, any padding included.
        h.Bytes(&e.second, sizeof e.second);
    }
    h << -1;
    for (const auto& e : u.friendOnline) h << e.first << e.second;
    // The recommended players and the friend requests, whole records as they arrived.
    for (const std::vector<SuitFriend>* suits : {pMainMenu && pMainMenu->pAddFriendMenu ? &pMainMenu->pAddFriendMenu->vSuits : nullptr,
                                                 pMainMenu && pMainMenu->pFRequestMenu ? &pMainMenu->pFRequestMenu->vRequests : nullptr}) {
        // A missing window feeds -1 and an empty list 0, so the two can be told apart.
        h << (suits ? int64_t(suits->size()) : -1);
        if (suits && !suits->empty()) h.Bytes(suits->data(), suits->size() * sizeof(SuitFriend));
    }
    if (!menu) return;
    h << menu->xInvite.dwRequest << menu->xInvite.dwUin << menu->xInvite.byKind << menu->byGiftNotice;
    h.Field(menu->szGiftName, sizeof menu->szGiftName);
}

// Shared by the member list and the list of applicants, so a field added here counts for both.
void Member(Hash& h, const HomeMember& m) {
    h << m.byLv;
    h.Field(m.szName, sizeof m.szName) << m.dwUin << m.byDuty << m.nContribute << m.byJob << m.byOnline;
}

// Hashes the list of guilds, then the own guild's fields, members and applicants. The pointer
// comes from pLeague, so this part does not depend on the player record.
void Guild(Hash& h, const FamilyCenter& c) {
    List<HomeInfo>(h, c.pListHome, [&](const HomeInfo& i) {
        h << i.byLv;
        h.Field(i.szName, sizeof i.szName) << i.wHomeID << i.wMemberCnt;
        h.Field(i.szLeader, sizeof i.szLeader) << i.byCountry << i.byApplied;
    });
    h << c.byLv << c.byInfo << c.dwResource << c.wMemberCnt << c.byResearchLv;
    h.Field(c.szName, sizeof c.szName).Field(c.szNotice, sizeof c.szNotice);
    List<HomeMember>(h, c.pListMember, [&](const HomeMember& m) { Member(h, m); });
    List<HomeMember>(h, c.pListApply, [&](const HomeMember& m) { Member(h, m); });
}

void Team(Hash& h, const TeamTable& t) {
    // The slots are a fixed array and all of them go in as raw bytes, empty ones included, so a
    // member changing slots is seen.
    for (const _TeamNet& slot : t.slots) h.Bytes(&slot, sizeof slot);
    h << t.nSelect;
}

void Mail(Hash& h, const UserData& u) {
    // Each mail starts with its map key and has length-led texts, so the entries stay apart
    // without a count, and nothing follows the last one.
    for (const auto& e : u.mails) {
        const MailObj& m = e.second;
        h << e.first << m.dwMailID << m.dwVal1 << m.dwVal2;
        h.Field(m.szSender, sizeof m.szSender).Field(m.szText, sizeof m.szText);
        h << m.byState << m.dwGold;
        h.Values(m.dwItemID).Values(m.dwItemCnt).Values(m.dwItemTag);
        h << m.dwExpireSec;
    }
}

// Joins the activity, degree, achievement, quiz and turntable centers in one part. A center that
// is null is skipped without a marker.
void Activity(Hash& h, const UserData& u) {
    if (const GameActivityCenter* a = u.activityCenter) {
        List<GameActivity>(h, a->pListOpen, [&](const GameActivity& g) { h << g.nID; });
        List<GameActivity>(h, a->pListStarted, [&](const GameActivity& g) { h << g.nID; });
        h << a->dwListStamp << a->byWarn << a->byNoticeReady;
        IntList(h, a->pListNotice);
    }
    if (const ACDegreeCenter* d = u.degreeCenter) {
        List<ACDegreeData>(h, d->pList, [&](const ACDegreeData& e) { h << e.byVariant << e.byCount << e.byDone; });
        h << d->byLevel;
    }
    if (const CAchievementCenter* a = u.achievement) {
        List<ClientAchievement>(h, a->pList, [&](const ClientAchievement& e) {
            h << e.nID << e.nCount << e.byDone << e.nFloor << e.nGroup;
        });
        IntList(h, a->pListCompleted);
        h << a->byReset << a->nPoint << a->nCompleted;
    }
    if (const WorldTestCenter* t = u.testCenter) {
        // nDeadline is an absolute time in seconds, so two digests agree on a running question
        // only when the wall clock stood at the same time as it arrived. The question itself is
        // fed by ID, -1 for none.
        h << t->nIndex << t->nScore << t->nRight << t->nRank << t->nDeadline << (t->pQuestion ? t->pQuestion->nID : -1);
        h << t->byFinished;
        h.Values(t->byOrder) << t->nRankCnt << t->nRankEnd;
        for (const auto& name : t->szRankName) h.Field(name, sizeof name);
        h.Values(t->nRankScore);
    }
    if (const TurntableCenter* t = u.turntableCenter) {
        // The end of the spin is fed as set or not set, because the tick depends on the clock.
        h.Values(t->byTenResult) << t->byResult << (t->dwSpinEnd != 0) << t->nTotal << t->nGifts << t->nToday;
        h << t->byTenShown;
    }
}

// Five award centers share this part, so a difference in "rewards" says that one of them changed
// but not which. As in Activity, a null center adds nothing.
void Rewards(Hash& h, const UserData& u) {
    if (const OnlineAwardCenter* o = u.onlineAward) h << o->byStep << o->nDueSec << o->nRemain << o->byCanGet;
    if (const RechargeAwardCenter* r = u.rechargeAward) {
        h.Values(r->byClaimed).Values(r->byReached) << r->byRecharged << r->byUnclaimed;
    }
    if (const LvupAwardCenter* l = u.lvupAward) h.Values(l->byClaimed) << l->byCanGet;
    if (const LoginAwardCenter* l = u.loginAward) h.Values(l->byClaimed) << l->byCanGet << l->nLastDue;
    if (const MounthAwardCenter* m = u.monthAward) {
        h << m->nFirstCell << m->nYear << m->nMonth << m->nToday;
        h.Values(m->bySigned).Values(m->byGiftTaken) << m->nMissed << m->nSignedCnt << m->byGiftReady;
    }
}

void Relations(Hash& h, const UserData& u) {
    if (const MentoringClient* m = u.mentoring) {
        // One callback serves both pListTeacher and pListRequest, which hold the same record type.
        auto request = [&](const MCRequest& r) {
            h << r.nID << r.byJob << r.byLv << r.byExtra;
            h.Field(r.szName, sizeof r.szName);
        };
        List<MCRequest>(h, m->pListTeacher, request);
        List<MCData>(h, m->pListRelation, [&](const MCData& d) {
            h << d.nID << d.byStudentGift << d.byTeacherGift << d.dwTeacher << d.dwStudent;
            h.Field(d.szTeacher, sizeof d.szTeacher).Field(d.szStudent, sizeof d.szStudent);
            h << d.byTeacherJob << d.byStudentJob << d.byTeacherLv << d.byStudentLv << d.nTeacherVal;
        });
        List<MCRequest>(h, m->pListRequest, request);
        IntList(h, m->pListMyRequest);
        h << m->nListStamp << m->byInstruct << m->byRequestTip;
    }
    // Marriages, requests and the waiting message go into the same hash as the mentoring data
    // above.
    if (const MarryClient* m = u.marryClient) {
        List<ClientMarryData>(h, m->pListMarry, [&](const ClientMarryData& d) {
            h << d.nID << d.byStage << d.nHusbandPoint << d.nHusbandBond << d.nWifePoint << d.nWifeBond;
            h << d.dwHusband << d.dwWife;
            h.Field(d.szHusband, sizeof d.szHusband).Field(d.szWife, sizeof d.szWife);
            h.Field(d.szHusbandHome, sizeof d.szHusbandHome).Field(d.szWifeHome, sizeof d.szWifeHome);
            h << d.byHusbandJob << d.byWifeJob << d.byHusbandLv << d.byWifeLv;
            h.Values(d.nHusbandSkill).Values(d.nWifeSkill);
        });
        List<MarryRequest>(h, m->pListRequest, [&](const MarryRequest& r) {
            h << r.dwUin << r.byJob << r.byLv << r.bySex;
            h.Field(r.szName, sizeof r.szName);
        });
        h << m->nListStamp << m->bySeeking << m->byTitleShown;
        h.Field(m->szMsgTitle, sizeof m->szMsgTitle).Field(m->szMsgText, sizeof m->szMsgText) << m->byMsgWaiting;
    }
}

// Used for board rows, for the player's own row and for the damage row, so all three are compared
// on the same fields.
void RankRow(Hash& h, const Rank_Data& r) {
    h << r.dwUin << r.nKey;
    for (const auto& text : r.szText) h.Field(text, sizeof text);
    h.Values(r.nVal) << r.nPos << r.nBoard;
}

void Ranks(Hash& h, const RankCenter& c) {
    for (const RankList& board : c.boards) {
        List<Rank_Data>(h, board.pListRows, [&](const Rank_Data& r) { RankRow(h, r); });
        // The -1 keeps a board without an own row apart from one whose own row is filled.
        if (board.pMine) RankRow(h, *board.pMine);
        else h << -1;
        h << board.nStamp;
    }
    // Three fields that Player feeds for this same type (nUnknown24, byModel and nUnknown41) do
    // not go in here, so a change in them does not show for listed users.
    List<ClientUserInfo>(h, c.pListUser, [&](const ClientUserInfo& v) {
        h << v.dwUin;
        h.Field(v.szName, sizeof v.szName) << v.nPower << v.nBodySkin << v.nWeaponSkin;
        h.Values(v.byItemLen);
        h.Bytes(v.itemData, sizeof v.itemData);
    });
    List<RankEquipView>(h, c.pListEquip, [&](const RankEquipView& v) {
        h << v.dwUin << v.nKey << v.byItemLen;
        h.Bytes(v.itemData, sizeof v.itemData);
    });
    if (c.pDamage) RankRow(h, *c.pDamage);
    else h << -1;
}

// Serves both the challengers and the top ten; each call feeds its own count or -1, so the two
// lists cannot merge.
void Arena(Hash& h, const xnList* list) {
    List<ArenaEntry>(h, list, [&](const ArenaEntry& e) {
        h << e.dwUin << e.wRank;
        h.Field(e.szName, sizeof e.szName) << e.byLevel << e.byJob << e.bySex << e.nPower << e.wBodySkin << e.wWeaponSkin;
    });
}

void Fort(Hash& h, const FortCenter& c) {
    for (const auto& e : c.mapManor) {
        // The map key goes in ahead of the manor's data, and the two-dimensional arrays are fed
        // row by row because Values takes one dimension of numbers.
        const ManorDataEx& m = e.second;
        h << e.first << m.dwBought << m.nExp << m.byLevel;
        h.Values(m.nPlantTime).Values(m.dwSeed).Values(m.nValue);
        for (const auto& row : m.nWaterer) h.Values(row);
        for (const auto& row : m.nRobber) h.Values(row);
    }
    // Closes the manors before the next map begins, for the same reason as in Flags; the other two
    // maps are closed likewise.
    h << -1;
    for (const auto& e : c.mapWarRank) h << e.first << e.second.nRank << e.second.nScore << e.second.nValue;
    h << -1;
    for (const auto& e : c.mapRecord) {
        h << e.first << e.second.dwUin << e.second.wItem;
        h.Field(e.second.szName, sizeof e.second.szName);
    }
    Arena(h, c.pListChallenger);
    Arena(h, c.pListTopTen);
    h << c.dwFriendManorAsked;
}

void Sale(Hash& h, const NASaleMenu& s) {
    // Both lists go through the same callback, the general sale first and then the player's own;
    // the order is part of the hash.
    for (const xnList* list : {s.pListSale, s.pListMine})
        List<NASaleItem>(h, list, [&](const NASaleItem& i) {
            h << i.dwId << i.byState << i.dwExpire << i.dwPrice << i.wItemId << i.wCount << i.dwIndex;
        });
    h << s.nPage << s.nLastPage << s.nProceeds << s.nMyCount;
}

void Login(Hash& h) {
    // The back key counts as present or absent, and its text does not enter the digest.
    h.Text(g_szZoneName) << (g_szBackKey != nullptr) << g_nServerID << g_nClientAreaLock << g_bySvrLockClient;
}

void MapObject(Hash& h, const MapAIObj& o) {
    h << o.kind << o.id << o.mapStamp << o.x << o.y;
    h.Field(o.name, sizeof o.name).Field(o.title, sizeof o.title).Field(o.line3, sizeof o.line3);
    h.Values(o.skins) << o.maxHp << o.hp << o.typeId << o.speed << o.targetX << o.targetY << o.ownerId;
    h << o.level << o.camp << o.mode << o.vipLevel << o.linkId << o.isBoss;
    // States are fed by id alone, so a change inside a state that keeps its id is not seen. An
    // object without a state center adds nothing.
    if (o.states) List<StateBase>(h, o.states->pListState, [&](const StateBase& s) { h << s.id; });
}

void Map(Hash& h, const MapControl& m) {
    h << m.weatherKind << m.mapId << m.mapIndex << m.myId << m.myKind;
    // The casts give the four managers one common type, which the braced list needs. The order
    // monsters, pets, npcs, players is fixed, and a missing manager feeds -1 so that its place
    // stays marked.
    for (const MapObjManager* manager : {static_cast<MapObjManager*>(m.monsters), static_cast<MapObjManager*>(m.pets),
                                         static_cast<MapObjManager*>(m.npcs), static_cast<MapObjManager*>(m.players)}) {
        if (!manager) {
            h << -1;
            continue;
        }
        List<MapObj>(h, manager->objList, [&](const MapObj& o) {
            // Objects that are not a MapAIObj have just their kind and id hashed.
            if (const MapAIObj* ai = dynamic_cast<const MapAIObj*>(&o)) MapObject(h, *ai);
            else h << o.kind << o.id;
        });
    }
    // The selection is fed by the kind and id of its object rather than by pointer; with nothing
    // selected, or a selection without an object, both are -1.
    const MapAIObj* chosen = m.selected ? m.selected->obj : nullptr;
    h << (chosen ? int64_t(chosen->kind) : -1) << (chosen ? int64_t(chosen->id) : -1);
}

// Hashes what the control holds and shows: texts, flags, progress, color and effects. Its position
// is not fed, so moving a control inside its form goes unseen.
void Component(Hash& h, const DComponent& c) {
    h.Text(c.szName).Text(c.szCaption).Text(c.szSprName).Text(c.szEdit).Text(c.szSelectSpr).Text(c.szCartoonAction);
    h << c.bVisible << c.bEnable << c.nProgress << c.nProgressMax << c.nColorR << c.nColorG << c.nColorB;
    List<DCompEffect>(h, c.pListEffect, [&](const DCompEffect& e) { h << e.nEffectID << e.nSlot; });
}

// Closed forms are walked as well, so a text set in a window that is not open still counts. The
// order of the forms in the list matters too.
void Forms(Hash& h, const DInterface& ui) {
    List<DForm>(h, ui.pListForm, [&](const DForm& f) {
        h.Text(f.szName) << f.bOpened << f.nPosX << f.nPosY;
        List<DComponent>(h, f.pListComp, [&](const DComponent& c) { Component(h, c); });
    });
    // No modal form hashes like one with an empty name.
    h.Text(ui.pModalForm ? ui.pModalForm->szName : "");
}

// Takes the tip globals directly. Of pListTip just the count is fed, while the entries of pListGet
// go in with their texts.
void Tips(Hash& h) {
    if (pMainToopTip) {
        h << (pMainToopTip->pListTip ? pMainToopTip->pListTip->nCount : -1);
        List<DTGetTipObj>(h, pMainToopTip->pListGet, [&](const DTGetTipObj& t) {
            h.Text(t.szName).Text(t.szText) << t.nIcon << t.nCount << t.byIconSet;
        });
    }
    if (pMainMenu) IntList(h, pMainMenu->pListEffect);
}

}  // namespace

// The names must stand in the order of the part constants. A part added without a name here leaves
// a null entry at the end, which Differences would then turn into a string. An index out of range
// gives "?".
const char* ClientDigest::Name(int part) {
    static const char* const kNames[PART_COUNT] = {
        "player", "flags", "records", "items", "pets", "mounts", "quests", "skills", "chat", "friends", "guild", "team",
        "mail", "activity", "rewards", "relations", "ranks", "fort", "sale", "login", "map", "forms", "tips",
    };
    return part >= 0 && part < PART_COUNT ? kNames[part] : "?";
}

// Two digests are equal when every part is; a single differing part is enough to tell them apart.
bool ClientDigest::operator==(const ClientDigest& other) const {
    return std::memcmp(part, other.part, sizeof part) == 0;
}

// Gives the differing parts in table order, for example "items, map", and an empty string for
// equal digests.
std::string ClientDigest::Differences(const ClientDigest& other) const {
    std::string names;
    for (int i = 0; i < PART_COUNT; i++)
        if (Differs(i, other)) names += std::string(names.empty() ? "" : ", ") + Name(i);
    return names;
}

// Each part gets a fresh Hash, so a change in one leaves the others as they were and Differences
// can name it.
ClientDigest DigestClient() {
    Hash parts[ClientDigest::PART_COUNT];
    // Without a player record the parts fed in this block keep the starting value, as does a part
    // whose center is null. Such a part matches another digest in which it was absent too.
    if (const UserData* u = pChar) {
        Player(parts[ClientDigest::PLAYER], *u);
        if (u->flagCenter) Flags(parts[ClientDigest::FLAGS], *u->flagCenter);
        if (u->amzData) Records(parts[ClientDigest::RECORDS], *u->amzData);
        if (u->itemCenter) Items(parts[ClientDigest::ITEMS], *u->itemCenter);
        if (u->slaveCenter) Pets(parts[ClientDigest::PETS], *u->slaveCenter);
        if (u->horseCenter) Mounts(parts[ClientDigest::MOUNTS], *u->horseCenter);
        if (u->questCenter) Quests(parts[ClientDigest::QUESTS], *u->questCenter);
        if (u->skillCenter) Skills(parts[ClientDigest::SKILLS], *u->skillCenter);
        if (u->chatCenter) Chat(parts[ClientDigest::CHAT], *u->chatCenter);
        // Called even without a menu, because the friend maps live on the record.
        Friends(parts[ClientDigest::FRIENDS], *u, pMainMenu ? pMainMenu->pFriendMenu : nullptr);
        Team(parts[ClientDigest::TEAM], u->team);
        Mail(parts[ClientDigest::MAIL], *u);
        Activity(parts[ClientDigest::ACTIVITY], *u);
        Rewards(parts[ClientDigest::REWARDS], *u);
        Relations(parts[ClientDigest::RELATIONS], *u);
        if (u->rankCenter) Ranks(parts[ClientDigest::RANKS], *u->rankCenter);
        if (u->fortCenter) Fort(parts[ClientDigest::FORT], *u->fortCenter);
    }
    if (pLeague) Guild(parts[ClientDigest::GUILD], *pLeague);
    if (pMainMenu && pMainMenu->pNASaleMenu) Sale(parts[ClientDigest::SALE], *pMainMenu->pNASaleMenu);
    // Runs without any pointer check, since it reads plain globals.
    Login(parts[ClientDigest::LOGIN]);
    if (g_pMapCenter) Map(parts[ClientDigest::MAP], *g_pMapCenter);
    if (pMainInterface) Forms(parts[ClientDigest::FORMS], *pMainInterface);
    Tips(parts[ClientDigest::TIPS]);
    ClientDigest digest;
    // Copied out at the end, so the parts that nothing was fed to are written as well.
    for (int i = 0; i < ClientDigest::PART_COUNT; i++) digest.part[i] = parts[i].Value();
    return digest;
}
