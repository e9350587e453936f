/*
 * Keeps the player's own record in step with the server and drives the state centers it owns.
 * Packets enter through PacketProcess: group 50 is decoded there or in the _Recv helpers, the
 * account group goes to AccountPacketProcess, and other groups are left to the next listener.
 * Decoded values land in the record's fields or in a center, and windows hear of them through
 * pMainMenu and pMainInterface, which may both be null. Update runs once a frame and turns stored
 * ticks (country change, recharge wait) into actions. InitData empties the record between roles
 * while the centers stay alive, so pointers to them hold until the destructor.
 */
#include "state/UserData.h"

#include <cstdio>
#include <cstring>
#include <sched.h>
#include <string>
#include <vector>

#include "core/GameLoadScene.h"
#include "core/GameScene.h"
#include "core/IosThirdPlat.h"
#include "core/JniUtil.h"
#include "core/ResControl.h"
#include "core/TextConvert.h"
#include "core/xnClamp.h"
#include "core/xnTime.h"
#include "data/CfgReader.h"
#include "data/FaceConfig.h"
#include "data/ItemConfig.h"
#include "data/TableLoadList.h"
#include "data/TitleConfig.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ReconnectModel.h"
#include "net/ZPacket.h"
#include "script/ClientLuaManager.h"
#include "state/ACDegreeCenter.h"
#include "state/AmzDataManager.h"
#include "state/CAchievementCenter.h"
#include "state/ChatCenter.h"
#include "state/ClientFlagCenter.h"
#include "state/ClientQuestCenter.h"
#include "state/EquipCenter.h"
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
#include "state/PlayerPacket.h"
#include "state/RankCenter.h"
#include "state/RechargeAwardCenter.h"
#include "state/SkillCenter.h"
#include "state/SlaveCCenter.h"
#include "state/TurntableCenter.h"
#include "state/WorldTestCenter.h"
#include "ui/CCtrlFrame.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/ShopMenu.h"
#include "windows/hud/StarSysMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/hud/SkillMenu.h"
#include "windows/hud/SkillSPMenu.h"
#include "windows/activity/LoginAwardMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/trade/MakeSkillMenu.h"
#include "windows/trade/MallMenu.h"
#include "world/GuideCenter.h"
#include "world/MapAIObj.h"
#include "world/MapCommand.h"
#include "world/MapControl.h"
#include "world/MapPacket.h"

// The current player record, null when there is none. The constructor does not set it; the
// destructor clears it.
UserData* pChar = nullptr;

namespace {

using namespace PlayerPacket;

// Set when the table list was read: once per process, however many records are built.
bool s_bCfgLoadStarted = false;

// Delay between the country change notice and the return to the login scene, so that the waiting
// text can be read. CMD_COUNTRY_CHANGE starts it and Update ends it.
constexpr uint32_t kBackLoginMs = 2000;
// The client flags that the fortress ranking window shows.
constexpr uint16_t kWarRankFlagA = 19, kWarRankFlagB = 31;

// The message services of the main menu; without one (a tool, a test) the text still reaches the log.
void systemMsg(const char* gbk, bool wait) {
    if (pMainMenu) {
        pMainMenu->PopSystemMsg(gbk, wait);
        return;
    }
    // The converter's result is tested because a null passed to a %s format is undefined
    // behaviour.
    const char* utf8 = IConvConvert_GBKToUTF8(gbk);
    engine::logf(engine::LogLevel::Info, "player: %s", utf8 ? utf8 : "");
}

// Without a main menu the question is dropped and the callback never runs, so no caller may rely
// on getting an answer.
void askMsg(const char* gbk, MainMenu::AskFn callback, void* user, unsigned char style) {
    if (pMainMenu) pMainMenu->PopAskMsgBox(gbk, callback, user, style);
}

DForm* findForm(const char* name) { return pMainInterface ? pMainInterface->GetDForm(name) : nullptr; }

// Null when the interface is not there. Callers test the result, since packets can arrive before
// the windows are built.
DComponent* findComponent(const char* form, const char* comp) {
    return pMainInterface ? pMainInterface->GetComponent(form, comp) : nullptr;
}

void closeForm(const char* name) {
    DForm* form = findForm(name);
    if (form && form->bOpened) form->Close();
}

// A list back at its start: the frame is laid out again from its first part.
void resetScroll(CCtrlFrame* list) {
    // Offsets and pending movement are zeroed together: a movement left over would carry the list
    // away from its start again.
    if (!list) return;
    list->nScrollPos = 0;
    list->nMoveX = list->nMoveY = list->nGoX = list->nGoY = 0;
    list->bRebuild = true;
}

// The bag window closes itself, through its own tab operation, when it is open.
void closeBag() {
    BagMenu* bag = pMainMenu ? pMainMenu->pBagMenu : nullptr;
    if (bag && bag->pForm && bag->pForm->bOpened) bag->Close();
}

// Every handler that runs out of payload ends here: the packet is logged and dropped, and the
// connection stays up.
void logShort(ZPacket* packet, const PacketReader& reader) {
    engine::logf(engine::LogLevel::Warn, "player: short packet %u/%u ignored (%u bytes)", unsigned(packet->byGroup),
                 unsigned(packet->byCmd), unsigned(reader.Size()));
}

// Whole records of `size` bytes from `offset` that the payload holds, at most `count`.
size_t wholeRecords(const PacketReader& reader, size_t offset, size_t size, size_t count) {
    // This test comes first because the subtraction below is unsigned: an offset past the end
    // would wrap to a huge number of records. Example: 47 bytes, offset 2 and records of 6 give 45
    // / 6 = 7, and the 3 bytes left over are ignored. A packet that announces 10 records then
    // yields 7, one that announces 4 yields 4.
    if (offset > reader.Size()) return 0;
    const size_t fit = (reader.Size() - offset) / size;
    return count < fit ? count : fit;
}

// A text field of `width` bytes that may end early at the payload's end: always terminated.
void copyName(PacketReader& reader, size_t offset, char* dst, size_t width) {
    std::string text = reader.TailText(offset);
    // The length is capped at width - 1 to leave room for the terminator, and then cut so that a
    // two-byte GBK character is not split. The memset below supplies the NUL and clears what a
    // longer, earlier name left behind.
    size_t n = PacketReader::GbkCutLength(text.c_str(), text.size() < width - 1 ? text.size() : width - 1);
    std::memset(dst, 0, width);
    std::memcpy(dst, text.data(), n);
}

} // namespace

UserData::UserData() {
    // Dispatch order: the record, then the centers below in the order they are made.
    fortNotice = fishOpen = 0;
    hurtTick = 0;
    expTipAsked = rideBanPending = 0;
    loginDays = quickItemId = 0;
    fishIdle = 1;

    // The synced record manager comes first because the item and equipment centers receive it in
    // their constructors.
    amzData = new AmzDataManager();
    itemCenter = new ItemCenter(amzData);
    equipCenter = new EquipCenter(amzData);
    questCenter = new ClientQuestCenter();
    if (!g_pMapCommand) g_pMapCommand = new MapCommand();
    flagCenter = new ClientFlagCenter();

    onlineAward = new OnlineAwardCenter();
    rechargeAward = new RechargeAwardCenter();
    lvupAward = new LvupAwardCenter();
    loginAward = new LoginAwardCenter();
    monthAward = new MounthAwardCenter();
    mentoring = new MentoringClient();
    achievement = new CAchievementCenter();
    marryClient = new MarryClient();

    expRate = petExpRate = 100;
    level = 1;
    money = rmb = bindRmb = stamina = exp = 0;
    skillPoints = starLv = 0;
    targetPicked = 0;
    skillTick = 0;
    noReconnect = 1;
    gateTipShown = 0;
    fightTick = enterTick = 0;
    cmdTick = xnGetTickCount();

    slaveCenter = new SlaveCCenter();
    horseCenter = new HorseCCenter();
    chatCenter = new ChatCenter();
    testCenter = new WorldTestCenter();
    skillCenter = new SkillCenter();
    // The record is handed over while its own constructor is still running: the assignments below
    // this line have not been made yet, so FortCenter's constructor must not count on them.
    fortCenter = new FortCenter(this);
    rankCenter = new RankCenter();
    degreeCenter = new ACDegreeCenter();
    activityCenter = new GameActivityCenter();
    turntableCenter = new TurntableCenter();

    gateTick = gateFirstTick = 0;
    vipLvl = 0;
    vipPoints = 0;
    maxMp = mp = fury = 0;
    petsToday = 0;
    vipDirty = 0;
    honor = 0;
    linkStage = mapLinkStage = 0;
    linkCount = mapLinkCount = 0;
    payWaitTick = shutdownTick = 0;
    atkRange = 120;
    TitleConfig* titles = TitleConfig::GetInstance();
    // Both titles follow from honor, here 0. They are looked up again whenever VAL_HONOR arrives,
    // so the three fields change together.
    title = titles ? titles->GetObj(int(honor)) : nullptr;
    nextTitle = titles ? titles->GetNextObj(int(honor)) : nullptr;
    std::memset(legionNote, 0, sizeof legionNote);
    std::memset(bans, 0, sizeof bans);
    std::memset(stats, 0, sizeof stats);
    std::memset(attrs, 0, sizeof attrs);
    tablesLoaded = 0;

    // Must come after the reset of tablesLoaded above, because it ends by setting that flag to 1.
    // In the other order CheckLoadCfgOk would wait for a flag that nobody raises.
    MuliThreadInitCfg();

    duelPending = 0;
    duelSec = 0;
    lifeSkill = 0;
    vigor = 0;
    teamPending = 0;
    autoAtkTick = 0;
    catchPending = 0;
    backLoginTick = 0;
}

UserData::~UserData() {
    // Items and equipment records hold synced records: they go before the manager.
    _ClearViewItems();
    // The centers go in the reverse of the order in which they were made, which leaves the manager
    // that items and equipment depend on until the end.
    delete turntableCenter;
    delete activityCenter;
    delete degreeCenter;
    delete rankCenter;
    delete fortCenter;
    delete skillCenter;
    delete testCenter;
    delete chatCenter;
    delete horseCenter;
    delete slaveCenter;
    delete marryClient;
    delete achievement;
    delete mentoring;
    delete monthAward;
    delete loginAward;
    delete lvupAward;
    delete rechargeAward;
    delete onlineAward;
    delete flagCenter;
    delete questCenter;
    delete g_pMapCommand;
    delete equipCenter;
    delete itemCenter;
    delete amzData;
    // The global is cleared only while it still points here, so destroying an old record does not
    // wipe out the pointer to a newer one.
    if (pChar == this) pChar = nullptr;
}

UserData* UserData::GetDefault() { return pChar; }

// Null outside a map, and possibly null inside one, so callers test it before use.
MapAIObj* UserData::GetMyMapObj() { return g_pMapCenter ? g_pMapCenter->myObj : nullptr; }

// Coordinates travel as two 16-bit numbers; anything above 65535 or below 0 would wrap in the
// cast.
void UserData::_sendMoveTarget(int x, int y) {
    PacketWriter w(MapPacket::kGroup, MapPacket::CMD_MOVE, uint16_t(MapPacket::kMoveSize));
    w.PutU16(0, uint16_t(x));
    w.PutU16(2, uint16_t(y));
    SendPacket(w.Packet());
}

// The fields are packed without padding: kind at 0, id at 1 to 4, skill at 5 and 6. The id is cut
// to 32 bits because unsigned long has 64 on some platforms.
void UserData::_sendAtkTarget(unsigned short skill, unsigned char kind, unsigned long id) {
    PacketWriter w(MapPacket::kGroup, MapPacket::CMD_ATTACK, uint16_t(MapPacket::kAttackSize));
    w.PutU8(0, kind);
    w.PutU32(1, uint32_t(id));
    w.PutU16(5, skill);
    SendPacket(w.Packet());
}

// Returns 1 when the packet is taken and 0 when other listeners may still have it. Handlers read
// into locals first, ask IsShort once, and store only after that, so a short packet leaves the
// record as it was. A new command should keep this order: `break` leads to the warning at the end,
// `return 1` means handled.
int UserData::PacketProcess(ZPacket* packet) {
    if (!packet) return 0;
    if (packet->byGroup == AccountPacket::kGroup) return AccountPacketProcess(packet) ? 1 : 0;
    if (packet->byGroup != kGroup) return 0;

    PacketReader reader(packet);
    switch (packet->byCmd) {
    case CMD_IDENTITY: {
        const uint32_t id = reader.U32(0);
        const uint8_t j = reader.U8(4), s = reader.U8(5), c = reader.U8(6);
        if (reader.IsShort()) break;
        uin = id;
        job = j;
        sex = s;
        country = c;
        copyName(reader, kIdentityName, name, sizeof name);
        if (pMainMenu) pMainMenu->byIdentityMark = 1;
        if (DComponent* portrait = findComponent("team", "tx1")) {
            char pic[32];
            // Each job has two portraits, the odd number for a sex other than 0 and the even one
            // for 0. Job 3 gives MB_S_MAN5.png or MB_S_MAN6.png.
            std::snprintf(pic, sizeof pic, "MB_S_MAN%d.png", 2 * int(job) - (sex ? 1 : 0));
            portrait->SetViewSpr(pic);
        }
        // Auto buy, repair and skills are kept per role.
        if (pMainMenu && pMainMenu->pAutoMenu) pMainMenu->pAutoMenu->LoadPersonalCfg();
        // The first text that is there wins: the back key if it is not empty, then the zone name,
        // then an empty string, so a null never reaches the platform call.
        const char* extra = g_szBackKey && g_szBackKey[0] ? g_szBackKey : (g_szZoneName ? g_szZoneName : "");
        JniUtil().TPSubmitUser(int(uin), g_nServerID, level, name, extra);
        return 1;
    }
    case CMD_ROLE_ERROR: {
        // Six messages made of eight literals: the fourth and the sixth are split in two and
        // joined because no comma stands between the halves. A comma added there would shift the
        // messages after it.
        static const char* const kTexts[] = {
            "\xB7\xFE\xCE\xF1\xC6\xF7\xD5\xFD\xD4\xDA\xCE\xAC\xBB\xA4,\xC7\xEB\xC9\xD4\xBA\xF3\xD4\xD9\xCA\xD4",  // 服务器正在维护,请稍后再试
            "\xBD\xC7\xC9\xAB\xC3\xFB\xB2\xBB\xBA\xCF\xB7\xA8",  // 角色名不合法
            "\xD6\xB0\xD2\xB5\xB9\xFA\xBC\xD2\xC9\xE8\xB6\xA8\xB4\xED\xCE\xF3",  // 职业国家设定错误
            "\xD1\xFB\xC7\xEB\xC2\xEB\xB2\xBB\xB4\xE6\xD4\xDA,\xC7\xEB\xD0\xA3\xB6\xD4(\xC8\xF4\xCE\xDE\xD1\xFB\xC7\xEB"  // 邀请码不存在,请校对(若无邀请
            "\xC2\xEB\xC7\xEB\xC9\xBE\xB3\xFD)",  // 码请删除)
            "\xBD\xC7\xC9\xAB\xC3\xFB\xD2\xD1\xB4\xE6\xD4\xDA",  // 角色名已存在
            "\xB8\xC3\xB9\xFA\xBC\xD2\xB3\xC9\xD4\xB1\xD2\xD1\xB1\xAC\xC2\xFA\xA3\xAC\xC7\xEB\xD1\xA1\xD4\xF1\xC1\xED"  // 该国家成员已爆满，请选择另
            "\xD2\xBB\xB8\xF6\xB9\xFA\xBC\xD2",  // 一个国家
        };
        const uint8_t code = reader.U8(0);
        if (reader.IsShort()) break;
        // Codes count from 1 and the table from 0, so code 5 shows kTexts[4], the name already in
        // use. Code 0 and codes above 6 show nothing, but the packet still counts as handled.
        if (code >= 1 && code <= 6) systemMsg(kTexts[code - 1], false);
        return 1;
    }
    case CMD_NOTICE_BOX: {
        const std::string text = reader.TailText(0);
        systemMsg(text.c_str(), false);
        return 1;
    }
    case CMD_NOTHING:
        return 1;
    case CMD_TIP: {
        const std::string text = reader.TailText(0);
        // The server's text goes in as an argument of "%s", not as the format, so a percent sign
        // in it is printed and not interpreted.
        if (pMainMenu) pMainMenu->PopTipMsg("%s", text.c_str());
        return 1;
    }
    case CMD_STATS: {
        int32_t values[kStatCount];
        for (int i = 0; i < kStatCount; ++i) values[i] = reader.I32(size_t(i) * 4);
        if (reader.IsShort()) break;
        // The score is worked out from the stats, so it has to be taken once before they are
        // overwritten and once after. The copy takes sizeof stats bytes from the local array, so
        // both arrays must keep the same size.
        const int before = GetScore();
        std::memcpy(stats, values, sizeof stats);
        const int after = GetScore();
        if (pMainMenu) pMainMenu->ShowScoreUp(before, after);
        return 1;
    }
    case CMD_ALL_FLAGS: {
        const uint16_t n = reader.U16(0);
        if (reader.IsShort()) break;
        // The full list replaces the old one: a flag the server leaves out is gone afterwards.
        // Clearing comes after the length check, so a packet too short for its count does not
        // empty the map.
        flagCenter->mapFlag.clear();
        const size_t count = wholeRecords(reader, 2, kFlagRecord, n);
        for (size_t i = 0; i < count; ++i)
            flagCenter->mapFlag[reader.U16(2 + i * kFlagRecord)] = reader.I32(4 + i * kFlagRecord);
        return 1;
    }
    case CMD_ONE_FLAG: {
        const uint16_t id = reader.U16(0);
        const int32_t value = reader.I32(2);
        if (reader.IsShort()) break;
        flagCenter->mapFlag[id] = value;
        // These two flags are shown by the fortress ranking window, which redraws on its own when
        // marked; other flags need no notice here.
        if ((id == kWarRankFlagA || id == kWarRankFlagB) && pMainMenu && pMainMenu->pWarRankMenu)
            pMainMenu->pWarRankMenu->byDirty = 1;
        return 1;
    }
    case CMD_ALL_SWITCHES: {
        const uint16_t n = reader.U16(0);
        if (reader.IsShort()) break;
        size_t count = wholeRecords(reader, 2, 1, n);
        // The count is limited twice, by what the payload holds and by the size of bySLimit.
        // Switches past the count keep their old values, as nothing is cleared first.
        if (count > size_t(ClientFlagCenter::kSwitchCount)) count = ClientFlagCenter::kSwitchCount;
        for (size_t i = 0; i < count; ++i) flagCenter->bySLimit[i] = reader.U8(2 + i);
        return 1;
    }
    case CMD_ONE_SWITCH: {
        const uint16_t index = reader.U16(0);
        const int32_t value = reader.I32(2);
        if (reader.IsShort()) break;
        if (index < ClientFlagCenter::kSwitchCount) flagCenter->bySLimit[index] = uint8_t(value);
        return 1;
    }
    case CMD_QUEST_FLAGS: {
        const uint16_t a = reader.U16(0);
        const uint16_t b = reader.U16(2);
        if (reader.IsShort()) break;
        flagCenter->mapQLineStep.clear();
        flagCenter->mapQDayTime.clear();
        // Both maps share one run of records. The first a go to mapQLineStep and those from a up
        // to b to mapQDayTime, so b is a running end and not a second length. With a = 3 and b =
        // 5, records 0 to 2 are line steps and 3 and 4 are day counts; with b at or below a there
        // are no day counts.
        const size_t count = wholeRecords(reader, 4, kQuestFlagRecord, a > b ? a : b);
        for (size_t i = 0; i < count; ++i) {
            const size_t at = 4 + i * kQuestFlagRecord;
            if (i < a)
                flagCenter->mapQLineStep[reader.U16(at)] = reader.U8(at + 2);
            else if (i < b)
                flagCenter->mapQDayTime[reader.U16(at)] = reader.U8(at + 2);
        }
        // Comes after both maps are filled, so that the check for acceptable quests works on the
        // new flags and not on half of them.
        questCenter->ReCheckCanAccept();
        return 1;
    }
    case CMD_ONE_QUEST_FLAG: {
        const uint8_t map = reader.U8(0);
        const uint16_t id = reader.U16(1);
        const uint8_t value = reader.U8(3);
        if (reader.IsShort()) break;
        (map == 0 ? flagCenter->mapQLineStep : flagCenter->mapQDayTime)[id] = value;
        questCenter->ReCheckCanAccept();
        return 1;
    }
    case CMD_VALUE: {
        const uint8_t kind = reader.U8(0);
        const uint32_t value = reader.U32(1);
        if (reader.IsShort()) break;
        _RecvValueByKind(kind, value);
        if (pGuideCenter) pGuideCenter->SetUserLvGuide();
        return 1;
    }
    case CMD_QUEST_INFO: {
        const uint16_t id = reader.U16(0);
        if (reader.IsShort()) break;
        // No count is sent. The byte size serves as a limit that can never be reached, so the
        // payload alone decides: 8 bytes hold the id and (8 - 2) / 2 = 3 counters. An odd last
        // byte is ignored.
        std::vector<unsigned short> counters(wholeRecords(reader, 2, 2, reader.Size()));
        for (size_t i = 0; i < counters.size(); ++i) counters[i] = reader.U16(2 + 2 * i);
        // The guide sees the quest before the quest center takes it.
        if (pGuideCenter) pGuideCenter->SetQuestInfoGuide(&id);
        questCenter->RecvQuestInfo(id, counters.data(), int(counters.size()));
        return 1;
    }
    case CMD_QUEST_REMOVED: {
        const uint16_t id = reader.U16(0);
        const uint8_t completed = reader.U8(2);
        if (reader.IsShort()) break;
        if (pGuideCenter) pGuideCenter->SetQuestRemoveGuide(&id);
        questCenter->RecvDeleteQuest(id, completed != 0);
        return 1;
    }
    case CMD_SCREEN_EFFECT: {
        const int32_t effect = reader.I32(0);
        if (reader.IsShort()) break;
        if (pMainMenu) pMainMenu->PlayEffect(effect);
        return 1;
    }
    case CMD_ONE_SKILL: {
        const uint16_t id = reader.U16(0);
        const uint8_t lv = reader.U8(2);
        if (reader.IsShort()) break;
        // Level 0 is how the server takes a skill away; any other level adds the skill or changes
        // it.
        if (lv == 0)
            skillCenter->RemoveSkill(id);
        else
            skillCenter->SetSkill(id, lv);
        if (pMainMenu) {
            if (pMainMenu->pSkillMenu) pMainMenu->pSkillMenu->OnSkillLevel(id, lv);
            SkillSPMenu* rage = pMainMenu->pSkillSPMenu;
            if (rage && rage->pForm && rage->pForm->bOpened) rage->Open(2);
        }
        return 1;
    }
    case CMD_ALL_SKILLS: {
        const uint8_t n = reader.U8(0);
        if (reader.IsShort()) break;
        // Nothing is cleared here: skills the list does not name stay. The skill center is emptied
        // in InitData, when the role is left.
        const size_t count = wholeRecords(reader, 1, kSkillRecord, n);
        for (size_t i = 0; i < count; ++i)
            skillCenter->SetSkill(reader.U16(1 + i * kSkillRecord), reader.U8(3 + i * kSkillRecord));
        return 1;
    }
    case CMD_LEGION_NOTE: {
        // The note has a fixed width and is copied as raw bytes. The null test takes the place of
        // IsShort: a payload with fewer bytes changes nothing.
        const uint8_t* note = reader.Bytes(0, sizeof legionNote);
        if (!note) break;
        std::memcpy(legionNote, note, sizeof legionNote);
        if (pLeague) pLeague->_familyUpdate();
        return 1;
    }
    case CMD_SERVER_TIME: {
        const int32_t sec = reader.I32(0);
        if (reader.IsShort()) break;
        // Server time and local time are stored as a pair taken at the same moment. GetServerTime
        // works from their difference, so neither may be changed alone.
        srvSec = sec;
        localSec = int32_t(xnGetTickCount() / 1000u);
        return 1;
    }
    case CMD_QUICK_POTION: {
        const uint32_t id = reader.U32(0);
        if (reader.IsShort()) break;
        quickItemId = id;
        // The whole id is kept, but the table is searched with its low 16 bits. An id the table
        // does not know leaves the button with the item it had.
        ItemExBase* base = ItemConfig::GetInstance() ? ItemConfig::GetInstance()->GetItemBase(uint16_t(id)) : nullptr;
        if (DComponent* potion = base ? findComponent("main4", "yao") : nullptr) potion->SetTag(base);
        return 1;
    }
    case CMD_ALL_COOLDOWNS: {
        const uint16_t n = reader.U16(0);
        if (reader.IsShort()) break;
        flagCenter->mapCoolDown.clear();
        const uint32_t now = xnGetTickCount();
        const size_t count = wholeRecords(reader, 2, kCooldownRecord, n);
        for (size_t i = 0; i < count; ++i) {
            const size_t at = 2 + i * kCooldownRecord;
            // The server sends seconds left, the map keeps the tick at which they run out. At tick
            // 5000 a cooldown of 30 s is stored as 35000. The sum is done unsigned so that a wrap
            // of the tick counter is well defined; readers should compare by difference, not by
            // size.
            flagCenter->mapCoolDown[reader.U16(at)] = int32_t(now + uint32_t(reader.I32(at + 2)) * 1000u);
        }
        return 1;
    }
    case CMD_ONE_COOLDOWN: {
        const uint16_t id = reader.U16(0);
        const int32_t sec = reader.I32(2);
        if (reader.IsShort()) break;
        flagCenter->mapCoolDown[id] = int32_t(xnGetTickCount() + uint32_t(sec) * 1000u);
        return 1;
    }
    case CMD_ALL_CPLIMITS: {
        const uint16_t n = reader.U16(0);
        if (reader.IsShort()) break;
        flagCenter->mapCPLimit.clear();
        const size_t count = wholeRecords(reader, 2, kCPLimitRecord, n);
        for (size_t i = 0; i < count; ++i)
            flagCenter->mapCPLimit[reader.U16(2 + i * kCPLimitRecord)] = reader.U8(4 + i * kCPLimitRecord);
        return 1;
    }
    case CMD_ONE_CPLIMIT: {
        const uint32_t id = reader.U32(0);
        const uint8_t value = reader.U8(4);
        if (reader.IsShort()) break;
        // The id is 32 bits wide here but 16 in the full list. Cutting it to 16 makes both packets
        // reach the same entry.
        flagCenter->mapCPLimit[uint16_t(id)] = value;
        return 1;
    }
    case CMD_EXP_RATES: {
        const int32_t rate = reader.I32(0), petRate = reader.I32(4);
        const int32_t cardSec = reader.I32(8), petCardSec = reader.I32(12);
        if (reader.IsShort()) break;
        expRate = rate;
        petExpRate = petRate;
        // The rates are always stored, but the tip appears only as the answer to a request. The
        // mark is cleared so that the next rate packet the server sends unasked stays silent.
        if (expTipAsked) {
            expTipAsked = 0;
            _ShowExpRateTip(cardSec, petCardSec);
        }
        return 1;
    }
    case CMD_LIFE_SKILL: {
        const uint8_t kind = reader.U8(0);
        const uint32_t value = reader.U32(1);
        if (reader.IsShort()) break;
        lifeSkill = kind;
        vigor = value;
        // The component is looked up only when the crafting menu exists, because the next line
        // calls through pMakeSkillMenu without testing it again.
        if (DComponent* energy = pMainMenu && pMainMenu->pMakeSkillMenu ? findComponent("zhizuo1", "sx") : nullptr)
            energy->SetCaptionEx("%d/%d", 0, int(vigor), pMainMenu->pMakeSkillMenu->GetPowerMax());
        return 1;
    }
    case CMD_LOGIN_DAYS: {
        const uint32_t days = reader.U32(0);
        if (reader.IsShort()) break;
        loginDays = days;
        return 1;
    }
    case CMD_COUNTRY_CHANGE:
        // Only starts the clock. Update compares this tick with kBackLoginMs and then calls
        // ReturnLogin, so the connection stays open while the text is on screen.
        backLoginTick = xnGetTickCount();
        closeBag();
        systemMsg("\xD5\xFD\xD4\xDA\xD7\xAA\xB9\xFA\xD6\xD0\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2...", true);  // 正在转国中，请稍候...
        return 1;
    case CMD_RENAMED:
        if (pMainMenu)
            pMainMenu->PopTipMsg("%s", "\xB8\xC4\xC3\xFB\xB3\xC9\xB9\xA6\xA3\xAC\xBD\xAB\xC1\xA2\xBC\xB4\xB7\xB5\xBB\xD8"  // 改名成功，将立即返回
                                       "\xB5\xC7\xC8\xEB");  // 登入
        closeForm("rwgaiming");
        ReturnLogin();
        return 1;
    case CMD_SHUTDOWN: {
        const uint32_t sec = reader.U32(0);
        if (reader.IsShort()) break;
        // The remaining seconds become a tick on the local clock, so a countdown needs no further
        // packets: 60 s received at tick 100000 gives 160000.
        shutdownTick = xnGetTickCount() + sec * 1000u;
        return 1;
    }
    case CMD_CONTRIB_CAP: {
        const uint32_t cap = reader.U32(0);
        if (reader.IsShort()) break;
        contribCap = cap;
        return 1;
    }
    case CMD_SCRIPT: {
        int values[kScriptValueCount];
        // A short packet still reaches the scripts: the numbers past its end read as 0.
        for (int i = 0; i < kScriptValueCount; ++i) values[i] = reader.I32(kScriptValues + size_t(i) * 4);
        ClientLuaManager::sharedHD()->PacketRecv(values);
        return 1;
    }
    case CMD_TEAM_STATE:
        // The _Recv helpers answer false to have the packet logged as short. Either way it is
        // taken, and no other listener gets it.
        if (_RecvTeamState(reader)) return 1;
        break;
    case CMD_TEAM_MEMBER:
        if (_RecvTeamMember(reader)) return 1;
        break;
    case CMD_DUEL_REQUEST:
        if (_RecvDuelRequest(reader)) return 1;
        break;
    case CMD_MAIL:
        if (_RecvMail(reader)) return 1;
        break;
    case CMD_MAIL_TAKEN:
        if (_RecvMailTaken(reader)) return 1;
        break;
    case CMD_MAIL_DELETED:
        if (_RecvMailDeleted(reader, false)) return 1;
        break;
    case CMD_MAILS_DELETED:
        if (_RecvMailDeleted(reader, true)) return 1;
        break;
    case CMD_FORM:
        if (_RecvForm(reader)) return 1;
        break;
    case CMD_PLAYER_VIEW:
        if (_RecvPlayerView(reader)) return 1;
        break;
    case CMD_LEGION_QUEST:
    case CMD_LEGION_QUEST2:
    case CMD_COPY_CARDS:
    case CMD_ONE_CARD:
    case CMD_TEAM_COPY_ASK:
    case CMD_TEAM_SEARCH:
    case CMD_TEAM_LOOT:
    case CMD_OPEN_WINDOW:
    case CMD_BET_RESULT:
    case CMD_BET_RESULT_EX:
    case CMD_LOOT_SHOWN:
    case CMD_ALL_CARDS:
    case CMD_FORT_NOTICE:
    case CMD_INVITE_INFO:
    case CMD_GRANT_SKILL:
    case CMD_GRANT_FIX:
    case CMD_GRANT_BUY:
    case CMD_NOTICE_TEXT:
    case CMD_MENU_VALUE:
        if (_RecvWindowPacket(packet->byCmd, reader)) return 1;
        break;
    default:
        // Commands without a handler are taken so that no later listener sees group 50.
        return 1;
    }
    logShort(packet, reader);
    return 1;
}

// One packet form carries many single numbers, always as 32 bits; narrower fields keep only the
// low bits. Windows that show a value are marked or updated beside its assignment. An unknown kind
// is ignored.
void UserData::_RecvValueByKind(uint8_t kind, uint32_t value) {
    switch (kind) {
    case VAL_RMB:
        rmb = value;
        if (pMainMenu && pMainMenu->pMallMenu) pMainMenu->pMallMenu->byDirty = 1;
        if (pMainMenu && pMainMenu->pShopMenu) pMainMenu->pShopMenu->byDirty = 1;
        break;
    case VAL_MONEY:
        money = value;
        if (pMainMenu && pMainMenu->pShopMenu) pMainMenu->pShopMenu->byDirty = 1;
        break;
    case VAL_LEVEL: _RecvLevel(value); break;
    case VAL_EXP: exp = value; break;
    case VAL_STAMINA:
        stamina = value;
        if (pMainMenu && pMainMenu->pMapCopyMenu) pMainMenu->pMapCopyMenu->Update();
        break;
    case VAL_SKILL_POINTS: skillPoints = uint16_t(value); break;
    case VAL_VIP_LEVEL:
        vipLvl = uint8_t(value);
        vipDirty = 1;
        break;
    case VAL_VIP_POINTS:
        vipPoints = value;
        vipDirty = 1;
        break;
    case VAL_PETS_TODAY: petsToday = value; break;
    case VAL_HONOR: {
        honor = value;
        // The table walks a signed honour: past its range the honour is the most there is,
        // never a negative one below the first title.
        TitleConfig* titles = TitleConfig::GetInstance();
        title = titles ? titles->GetObj(xnClampI32(honor)) : nullptr;
        nextTitle = titles ? titles->GetNextObj(xnClampI32(honor)) : nullptr;
        break;
    }
    case VAL_STAR_LEVEL:
        starLv = uint16_t(value);
        if (pMainMenu && pMainMenu->pStarSysMenu) pMainMenu->pStarSysMenu->SetStarLv(uint8_t(starLv));
        break;
    case VAL_BIND_RMB: bindRmb = value; break;
    default: break;
    }
}

// The old level is needed for the comparison and the button, so the field is overwritten only
// after the effects. They need a rise and an object on the map; the new level itself is stored in
// any case.
void UserData::_RecvLevel(uint32_t value) {
    const uint8_t old = level;
    MapAIObj* me = GetMyMapObj();
    if (value > level && me) {
        // Levels restored right after entering the game come without the show.
        if (enterTick && uint32_t(xnGetTickCount() - enterTick) > kLevelEffectDelayMs) {
            me->AddEff(22, 0, 0, 0, true);
            me->AddEff(23, 0, 0, 0, true);
            if (pMainMenu) pMainMenu->PlayEffect(269);
        }
        if (DComponent* up = findComponent("map", "up")) up->SetVisible(old + 1 > 8);
    }
    level = uint8_t(value);
    questCenter->ReCheckCanAccept();
    ResControl* packs = ResControl::GetInstance();
    // Null for a level that has no resource pack tied to it. Only a level with a pack leads to the
    // download question.
    ResControlObj* pack = packs ? packs->GetByLv(level) : nullptr;
    if (pack && pack->szRes) {
        engine::UserDefaults* store = engine::UserDefaults::getInstance();
        // The address is written to disk before the player is asked, so that it is already there
        // when a yes opens the patch scene.
        store->setStringForKey("ResUrl1", pack->szRes);
        store->flush();
        askMsg("\xCE\xAA\xC1\xCB\xC4\xFA\xB8\xFC\xBA\xC3\xB5\xC4\xBC\xCC\xD0\xF8\xD3\xCE\xCF\xB7\xA3\xAC\xC7\xEB\xC4\xFA"  // 为了您更好的继续游戏，请您
               "\xCF\xC2\xD4\xD8\xBA\xF3\xD0\xF8\xD7\xCA\xD4\xB4\xB0\xFC\xA3\xAC\xCA\xC7\xB7\xF1\xC1\xA2\xBC\xB4\xCF\xC2\xD4\xD8?",  // 下载后续资源包，是否立即下载?
               &UserData::ResUrlAskMsg, this, 1);
    }
}

void UserData::_ShowExpRateTip(int32_t cardSec, int32_t petCardSec) const {
    if (!pMainMenu) return;
    // Whole minutes, rounded down: 119 s shows as 1 and 59 s as 0. The choice of text below goes
    // by the seconds, so a card in its last minute is still mentioned. Each of the four texts has
    // its own set of %d fields, and the arguments must follow their order.
    const int p = cardSec / 60, q = petCardSec / 60;
    if (cardSec > 0 && petCardSec > 0)
        pMainMenu->PopTipMsg(
            "\xB5\xB1\xC7\xB0\xC8\xCB\xCE\xEF\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA\xCE\xAA%d%%   %d\xB7\xD6\xD6\xD3\xBA\xF3\xC8\xCB"  // 当前人物经验倍率为%d%%   %d分钟后人
            "\xCE\xEF\xBE\xAD\xD1\xE9\xBF\xA8\xCA\xA7\xD0\xA7  \xB5\xB1\xC7\xB0\xB3\xE8\xCE\xEF\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA"  // 物经验卡失效  当前宠物经验倍率
            "\xCE\xAA%d%%   %d\xB7\xD6\xD6\xD3\xBA\xF3\xB3\xE8\xCE\xEF\xBE\xAD\xD1\xE9\xBF\xA8\xCA\xA7\xD0\xA7",  // 为%d%%   %d分钟后宠物经验卡失效
            expRate, p, petExpRate, q);
    else if (cardSec > 0)
        pMainMenu->PopTipMsg(
            "\xB5\xB1\xC7\xB0\xC8\xCB\xCE\xEF\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA\xCE\xAA%d%%   %d\xB7\xD6\xD6\xD3\xBA\xF3\xC8\xCB"  // 当前人物经验倍率为%d%%   %d分钟后人
            "\xCE\xEF\xBE\xAD\xD1\xE9\xBF\xA8\xCA\xA7\xD0\xA7  \xB5\xB1\xC7\xB0\xB3\xE8\xCE\xEF\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA"  // 物经验卡失效  当前宠物经验倍率
            "\xCE\xAA%d%%",  // 为%d%%
            expRate, p, petExpRate);
    else if (petCardSec > 0)
        pMainMenu->PopTipMsg(
            "\xB5\xB1\xC7\xB0\xC8\xCB\xCE\xEF\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA\xCE\xAA%d%%   \xB5\xB1\xC7\xB0\xB3\xE8\xCE\xEF"  // 当前人物经验倍率为%d%%   当前宠物
            "\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA\xCE\xAA%d%%  %d\xB7\xD6\xD6\xD3\xBA\xF3\xB3\xE8\xCE\xEF\xBE\xAD\xD1\xE9\xBF\xA8\xCA\xA7"  // 经验倍率为%d%%  %d分钟后宠物经验卡失
            "\xD0\xA7",  // 效
            expRate, petExpRate, q);
    else
        pMainMenu->PopTipMsg("\xB5\xB1\xC7\xB0\xC8\xCB\xCE\xEF\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA\xCE\xAA%d%%  \xB5\xB1\xC7\xB0"  // 当前人物经验倍率为%d%%  当前
                             "\xB3\xE8\xCE\xEF\xBE\xAD\xD1\xE9\xB1\xB6\xC2\xCA\xCE\xAA%d%%",  // 宠物经验倍率为%d%%
                             expRate, petExpRate);
}

// True means the packet is used up. False makes PacketProcess return 0, which leaves the other
// account commands to the listeners after this one.
bool UserData::AccountPacketProcess(ZPacket* packet) {
    switch (packet->byCmd) {
    case AccountPacket::CMD_ENTERED: {
        PacketReader reader(packet);
        const uint16_t legion = reader.U16(6);
        const uint8_t duty = reader.U8(8);
        char entered[sizeof name];
        // The name goes into a local buffer first, because the length check comes after it. A
        // short packet then leaves the old name, legion and duty untouched.
        copyName(reader, 10, entered, sizeof entered);
        if (reader.IsShort()) {
            logShort(packet, reader);
            return true;
        }
        homeID = legion;
        homeDuty = duty;
        std::memcpy(name, entered, sizeof name);
        systemMsg("\xD5\xFD\xD4\xDA\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7", true);  // 正在进入游戏
        // Has to come before the scene is created, since the game scene needs the tables. The tick
        // taken next starts the quiet period in which _RecvLevel shows no level effects.
        CheckLoadCfgOk();
        enterTick = xnGetTickCount();
        if (GameScene* scene = GameScene::create()) engine::Director::getInstance()->replaceScene(scene);
        return true;
    }
    case AccountPacket::CMD_KICK_ELSEWHERE:
    case AccountPacket::CMD_KICK_ACCOUNT:
    case AccountPacket::CMD_KICK_MOVED: {
        static const char kElsewhere[] = "\xD5\xCB\xBA\xC5\xD4\xDA\xB1\xF0\xB4\xA6\xB5\xC7\xC2\xBC,\xC7\xEB\xC8\xB7\xC8\xCF"  // 账号在别处登录,请确认
                                         "\xD5\xCB\xBA\xC5\xB0\xB2\xC8\xAB\xD0\xD4";  // 账号安全性
        static const char kAccount[] = "\xD5\xCB\xBA\xC5\xB4\xE6\xD4\xDA\xD2\xEC\xB3\xA3!";  // 账号存在异常!
        static const char kRemoved[] = "\xC4\xFA\xD2\xD1\xBE\xAD\xB1\xBB\xD2\xC6\xB3\xF6\xD3\xCE\xCF\xB7";  // 您已经被移出游戏
        const uint8_t cmd = packet->byCmd;
        systemMsg(cmd == AccountPacket::CMD_KICK_ELSEWHERE ? kElsewhere
                  : cmd == AccountPacket::CMD_KICK_ACCOUNT ? kAccount
                                                           : kRemoved,
                  false);
        // The drop that follows must not be answered by an automatic reconnection.
        noReconnect = 1;
        theReconnectModel.SetModelWorked(false);
        return true;
    }
    default:
        return false;
    }
}

// Despite its name it loads on the calling thread. Tables and scripts are read once per process,
// but the flag at the end belongs to the record, so a second record finds the tables there and
// only marks itself ready. A script that fails is logged and the rest still run.
void UserData::MuliThreadInitCfg() {
    if (!s_bCfgLoadStarted) {
        s_bCfgLoadStarted = true;
        LoadTableList();
        ClientLuaManager* scripts = ClientLuaManager::sharedHD();
        for (const char* file : {"Script/event.lua", "Script/update.lua", "Script/packet.lua"}) {
            char path[32];
            std::snprintf(path, sizeof path, "%s", file);
            if (scripts->DoFile(path) != 0)
                engine::logf(engine::LogLevel::Warn, "player: script %s did not run", file);
        }
    }
    tablesLoaded = 1;
}

// Blocks until tablesLoaded is set, giving up the processor between looks. The constructor sets
// the flag, so on a finished record the wait ends at once.
void UserData::CheckLoadCfgOk() {
    // Each entry reads the faces again; a second read replaces the first instead of adding.
    if (FaceConfig* faces = FaceConfig::GetInstance()) {
        ClearRecordList<FaceObj>(faces->pList);
        faces->LoadFile("cfg/FaceConfig.txt");
    }
    while (!tablesLoaded) sched_yield();
}

// The form that never waits: with the tables not loaded it does nothing. When they are, it reads
// the faces again like the full call.
void UserData::CheckLoadCfgOkForScript() {
    if (tablesLoaded) CheckLoadCfgOk();
}

void UserData::ResUrlAskMsg(void* user, int answer) {
    (void)user;
    // Only answer 1 starts the download. The current record is taken from pChar and not from the
    // user pointer, so an answer that comes after the record is gone does nothing.
    if (answer != 1 || !pChar) return;
    g_packetCenter.DisConnectServer();
    pChar->InitData();
    if (GameLoadScene* scene = GameLoadScene::create()) engine::Director::getInstance()->replaceScene(scene);
    // The patch scene checks the versions again, now with the pack's list.
    if (g_pTPObj) g_pTPObj->nUpdateLock = 0;
    theReconnectModel.SetModelWorked(false);
    if (pMainMenu) pMainMenu->byGuideReset = !pMainMenu->byGuideReset;
}

// Forgets everything that belongs to the role just left. Items go before the synced records,
// because they hold records of that manager, as in the destructor. noReconnect goes back to 1,
// which stops ReConnect. Identity, name and stats are not reset here; the next role's packets
// overwrite them.
void UserData::InitData() {
    itemCenter->ClearItems();
    amzData->ClearData();
    questCenter->ClearQuest();
    slaveCenter->ClearList();
    horseCenter->ClearList();
    chatCenter->ClearList();
    mentoring->ClearList();
    achievement->ClearList();
    skillCenter->ClearSkill();
    marryClient->ClearList();
    activityCenter->dwListStamp = 0;
    mails.clear();
    if (pMainMenu) pMainMenu->StopCast();
    FriendMenu::ClearAll();
    ClearTeamData();

    level = 1;
    money = rmb = bindRmb = stamina = exp = 0;
    skillPoints = starLv = 0;
    vipLvl = 0;
    vipPoints = 0;
    rideBanPending = targetPicked = 0;
    skillTick = 0;
    noReconnect = 1;
    expRate = petExpRate = 100;
    if (pMainMenu && pMainMenu->pStarSysMenu) pMainMenu->pStarSysMenu->SetStarLv(0);
    petsToday = loginDays = shutdownTick = 0;

    // Everything below works on windows. A reset that is also needed without a main menu belongs
    // above this line.
    if (!pMainMenu) return;
    // The next role's pet mode goes to the server again.
    if (pMainMenu->pAutoMenu) pMainMenu->pAutoMenu->bPetStateRq = true;
    if (pMainMenu->pBagMenu) resetScroll(pMainMenu->pBagMenu->pFrame);
    if (pMainMenu->pLoginAwardMenu && pMainMenu->pLoginAwardMenu->pForm)
        resetScroll(pMainMenu->pLoginAwardMenu->pForm->pFrame);
}

// The link is cut first, so that no packet of the old role arrives in the emptied record. Turning
// the reconnect model off afterwards keeps the login scene from being taken over by an attempt to
// get back in.
void UserData::ReturnLogin() {
    g_packetCenter.DisConnectServer();
    InitData();
    if (LoginScene* scene = LoginScene::create()) engine::Director::getInstance()->replaceScene(scene);
    theReconnectModel.SetModelWorked(false);
    if (pMainMenu) pMainMenu->byGuideReset = !pMainMenu->byGuideReset;
}

void UserData::ReConnect() {
    // Update calls this in every frame without a link, so both tests are needed: the first honours
    // a kick or a fresh login, the second an attempt already running. InitData and the last line
    // set both, so the next frame returns here.
    if (noReconnect == 1 || theReconnectModel.GetModelWorked()) return;
    g_packetCenter.DisConnectServer();
    InitData();
    theReconnectModel.SetModelWorked(true);
}

void UserData::ChgMapEvent() {
    // Bans belong to a map and end with it. The ride ban alone is carried over, in entry 6, for as
    // long as rideBanPending stays set.
    std::memset(bans, 0, sizeof bans);
    if (rideBanPending) bans[6] = 1;
}

uint32_t UserData::GetServerTime() const {
    // Local seconds now, plus the distance between the clocks when CMD_SERVER_TIME came, plus a
    // fixed 5. If the server sent 1000000 at local second 50, then at local second 80 this gives
    // 80 + 1000000 - 50 + 5 = 1000035.
    return xnGetTickCount() / 1000u + uint32_t(srvSec) - uint32_t(localSec) + 5u;
}

int UserData::GetScore() const {
    static const int kWeights[9] = {4, 6, 12, 12, 15, 15, 20, 30, 40};
    int32_t sum = 0;
    // Added up unsigned so that extreme stats wrap instead of overflowing a signed int. With all
    // nine stats at 100 the weights total 154 and the sum is 15400. Job 1 then scores 15400 / 30.5
    // = 504, cut down to a whole number, job 4 scores 540, and a job outside 0 to 4 gets the bare
    // 15400.
    for (int i = 0; i < 9; ++i) sum = int32_t(uint32_t(sum) + uint32_t(kWeights[i]) * uint32_t(stats[i]));
    switch (job) {
    case 0: return 0;
    case 1: return int(sum / 30.5);
    case 2: return int(sum / 29.2);
    case 3: return int(sum / 34.4);
    case 4: return int(sum / 28.5);
    default: return sum;
    }
}

bool UserData::IsNewMail() const {
    for (const auto& entry : mails)
        if (entry.second.byState == 1) return true;
    return false;
}

bool UserData::CheckFriendOnline(unsigned long id) const {
    auto it = friendOnline.find(uint32_t(id));
    // An id that is not in the map counts as offline. find is used because operator[] would insert
    // the id and is not allowed on a const map.
    return it != friendOnline.end() && it->second;
}

bool UserData::CheckFixEquip() const {
    constexpr int kEquipSlots = 10, kGoldPerPoint = 75;
    if (!itemCenter) return false;
    long long missing = 0;
    for (int slot = 0; slot < kEquipSlots; slot++) {
        ItemObj* piece = itemCenter->GetEquipBySlot(slot);
        if (!piece || !piece->pBase) continue;
        const int dura = piece->GetVal(ItemObj::VAL_COUNT);
        // Only pieces worn down to 1 or less count, and each adds all its missing points. A piece
        // with 1 of 40 adds 39, which costs 39 * 75 = 2925 gold. The sum is 64 bits wide, so the
        // product with the price cannot overflow.
        if (dura <= 1 && piece->pBase->durability > dura) missing += piece->pBase->durability - dura;
    }
    // True only when there is something to repair and the money covers all of it; a part repair is
    // not considered.
    return missing >= 1 && (long long)money >= kGoldPerPoint * missing;
}

// A tick of 0 means no fight so far. The unsigned difference stays right when the tick counter
// wraps around.
bool UserData::CheckInFight() const { return fightTick != 0 && uint32_t(xnGetTickCount() - fightTick) < kFightMs; }

// The three group kinds accept any of several life skills, asked one by one through the same
// method; other numbers are compared with lifeSkill. A group constant must not equal a number its
// own case asks for, or the call would never end.
bool UserData::CheckSkill(int kind) const {
    switch (kind) {
    case MAKE_SKILL_MINE: return CheckSkill(4) || CheckSkill(6) || CheckSkill(5);
    case MAKE_SKILL_GATHER: return CheckSkill(4) || CheckSkill(6) || CheckSkill(5) || CheckSkill(7);
    case MAKE_SKILL_FISH: return CheckSkill(6) || CheckSkill(8);
    default: return kind == lifeSkill;
    }
}

namespace {

void payMessage(const char* gbk) { systemMsg(gbk, false); }

// 1/24: the login account in a 50-byte field, then the platform's receipt and its NUL.
constexpr uint8_t kPayConfirmCmd = 24;
// Width of the account field, which is sent in full however short the account is. The limit below
// also leaves one byte for the receipt's NUL.
constexpr size_t kPayAccountWidth = 50;
constexpr size_t kPayReceiptMax = ZPACKET_MAX_DATA - kPayAccountWidth - 1;

} // namespace

void UserData::Update() {
    // The synced records are brought up to date first, so the item and equipment centers built on
    // them work with this frame's data.
    amzData->Update();
    itemCenter->Update();
    equipCenter->Update();
    slaveCenter->Update();
    horseCenter->Update();
    questCenter->Update();
    CheckFishAct();
    _checkUserCommand(false);
    _checkMapPosEvent();
    const uint32_t now = xnGetTickCount();
    // Asked in every frame without a link; ReConnect itself decides whether an attempt may start.
    if (g_packetCenter.byLink != 1) ReConnect();
    IosThirdPlat* tp = g_pTPObj;
    // A recharge the host ended by itself leaves no wait behind for the next one to inherit.
    if (tp && tp->TP_GetPlat() == kPayPlatform && tp->nPayState == 0) payWaitTick = 0;
    if (tp && tp->TP_GetPlat() == kPayPlatform && tp->nPayState != 0) {
        // The wait is timed from the first frame that sees a recharge in progress, so the timeout
        // test below starts from a difference of 0.
        if (payWaitTick == 0) payWaitTick = now;
        if (pMainMenu) pMainMenu->ShowNetWaiting(0);
        // The receipt goes whole or not at all: one that a packet cannot carry fails the recharge.
        const char* receipt = tp->szPayReceipt ? tp->szPayReceipt : "";
        const size_t length = std::strlen(receipt);
        if (tp->nPayState == 2 && length <= kPayReceiptMax) {
            // The state is cleared before sending, so one receipt is sent once and the next frame
            // does not enter this block again. A receipt of 100 characters makes a payload of 50 +
            // 100 + 1 = 151 bytes.
            tp->nPayState = 0;
            PacketWriter w(AccountPacket::kGroup, kPayConfirmCmd, uint16_t(kPayAccountWidth + length + 1));
            w.PutText(0, kPayAccountWidth, g_szLoginAcc ? g_szLoginAcc : "");
            w.PutBytes(kPayAccountWidth, receipt, length + 1);
            SendPacket(w.Packet());
            if (pMainMenu) pMainMenu->HideNetWaiting();
            payWaitTick = 0;
            payMessage("\xB3\xE4\xD6\xB5\xB3\xC9\xB9\xA6,\xD7\xEA\xCA\xAF\xBC\xB4\xBD\xAB\xB5\xBD\xD5\xCB!");  // 充值成功,钻石即将到账!
        } else if (tp->nPayState == 2 || tp->nPayState == 9 || uint32_t(now - payWaitTick) > kPayTimeoutMs) {
            tp->nPayState = 0;
            if (pMainMenu) pMainMenu->HideNetWaiting();
            payWaitTick = 0;
            payMessage("\xB3\xE4\xD6\xB5\xC3\xBB\xD3\xD0\xB3\xC9\xB9\xA6!");  // 充值没有成功!
        }
    }
    UpdateCatchFishSkin();
    if (backLoginTick && uint32_t(now - backLoginTick) >= kBackLoginMs) {
        // Cleared first so that the return happens once. With the notice at tick 10000, the first
        // frame at 12000 or later leaves for the login scene.
        backLoginTick = 0;
        ReturnLogin();
    }
    // The scripts run last and so see the results of this frame, including a record that
    // ReturnLogin has just emptied.
    ClientLuaManager::sharedHD()->Update();
}

