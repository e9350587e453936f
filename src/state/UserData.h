#pragma once
#include <cstdint>
#include <map>

#include "net/PacketListener.h"
#include "state/FriendObj.h"
#include "state/MailObj.h"
#include "state/RankCenter.h"
#include "state/TeamTable.h"

class AmzDataManager;
class ItemCenter;
class EquipCenter;
class ClientFlagCenter;
class ClientQuestCenter;
class SlaveCCenter;
class HorseCCenter;
class ChatCenter;
class WorldTestCenter;
class SkillCenter;
class FortCenter;
class RankCenter;
class ACDegreeCenter;
class GameActivityCenter;
class TurntableCenter;
class OnlineAwardCenter;
class RechargeAwardCenter;
class LvupAwardCenter;
class LoginAwardCenter;
class MounthAwardCenter;
class MentoringClient;
class CAchievementCenter;
class MarryClient;
struct TitleObj;
class MapAIObj;
class PacketReader;
class ItemObj;

// Life-skill kinds of CheckSkill: 1 to 3 ask for any kind of that family.
enum MAKE_SKILL_TYPE {
    MAKE_SKILL_MINE = 1,
    MAKE_SKILL_GATHER = 2,
    MAKE_SKILL_FISH = 3,
};

// The player record: the signed-in role's own values, the owner of every state center and
// the first packet listener of the player state. One instance, `pChar`, created by the
// first scene that needs it and kept for the process; returning to login only empties it.
// Its constructor creates the listening centers in their dispatch order.
class UserData : public PacketListener {
public:
    static constexpr uint8_t kGroup = 50;
    static constexpr uint8_t kLinkProbeCmd = 79;  // 50/79, empty: anything that is not of the map answers it
    static constexpr int kStatCount = 13;
    static constexpr int kBanCount = 7;
    static constexpr int kPayPlatform = 10;
    static constexpr uint32_t kPayTimeoutMs = 40000;
    static constexpr uint32_t kLevelEffectDelayMs = 8000;  // after entering, level-ups show effects
    static constexpr uint32_t kFightMs = 5000;

    UserData();
    ~UserData() override;

    // Group 50 (every packet taken) and the group-1 commands of a role in the game.
    int PacketProcess(ZPacket* packet) override;
    // Group 1 commands 6 (the role entered the game) and the kicks 14, 20, 26; false otherwise.
    bool AccountPacketProcess(ZPacket* packet);

    // Per-frame update (the platform payment poll) and once-a-second pass.
    void Update();
    void UpdateSec();
    // Per frame: the hurt stamp the fishing spot checks, and the end of a catch cast (50/99).
    void CheckFishAct();
    void UpdateCatchFishSkin();

    // The command executor (its own source file): at most every 100 ms, or at once with
    // `now` (the own object reached its move target).
    void _checkUserCommand(bool now);
    // 1 when the skill use was handled (cast, or an approach started).
    int _checkUseSkill(unsigned short skill, MapAIObj* target);
    // Gates under the player, every frame.
    void _checkMapPosEvent();
    // The interaction with an NPC the player has reached.
    void _clickNpc(MapAIObj* npc);
    // End of a gathering cast bar; the user value is the monster's id, looked up again.
    static void fun_cbCastKillEnemy(void* id);

    // One step of the two link watches, once a second (its own source file).
    void CheckNetLink();
    // Answer of the link questions: OK returns to login, anything else reconnects.
    static void fun_cbBackLogin(void* user, int answer);

    // Empties the record and its centers (identity, flags and rankings stay until overwritten).
    void InitData();
    // Drops the connection and goes back to a new login scene with the reconnect model off.
    void ReturnLogin();
    // After a drop in the world: empties the record and lets the reconnect model log in again.
    void ReConnect();
    // Every map entry: lifts the bans, applies a pending riding ban.
    void ChgMapEvent();

    // Once per process: the table list and the three game scripts; then tablesLoaded = 1.
    void MuliThreadInitCfg();
    // Entering the game: the face table, then the wait for the loading above.
    void CheckLoadCfgOk();
    // The scripts' form: while the tables and scripts still load it returns at once, since
    // waiting on the loader from inside it would never end.
    void CheckLoadCfgOkForScript();
    // Answer of the resource-pack question: 1 leaves for the patch scene.
    static void ResUrlAskMsg(void* user, int answer);

    // The map control's own object; null without a map control or before the map sends it.
    static MapAIObj* GetMyMapObj();
    // The command executor's map requests: walk to a point (101/16), attack a target (101/17).
    void _sendMoveTarget(int x, int y);
    void _sendAtkTarget(unsigned short skill, unsigned char kind, unsigned long id);
    uint32_t GetServerTime() const;
    int GetScore() const;
    bool IsNewMail() const;
    bool CheckFriendOnline(unsigned long uin) const;
    // Worn pieces at durability 1 or less miss at least one point and the gold pays 75 a point.
    bool CheckFixEquip() const;
    bool CheckInFight() const;
    bool CheckSkill(int kind) const;

    // Team and duel (their own source file). An invitation goes out for anyone but the
    // player and books the invited player into a free slot.
    void InvitePlayer(unsigned long uin);
    void PreTeamPlayer(unsigned long uin);
    // 50/29 with a name (payload: state, value, name and its NUL, one zero byte) or without
    // (state, value, value). State 2 (refuse) empties the slots first.
    void SendTeamState(unsigned char state, const char* name, unsigned char value);
    void SendTeamState(unsigned char state, unsigned char value);
    void ClearTeamData();
    // Average level of the filled slots (mod 256), the player's level with none.
    int GetHomeCopyLv() const;
    // End a pending duel request or team invitation: accept asks the question, refusal
    // answers the duel at once and lets an invitation lapse.
    void DealFightRequest(bool accept);
    void DealTeamRequest(bool accept);
    static void fun_cbFight(void* user, int answer);
    static void fun_cbTeamInvite(void* user, int answer);
    // Refuses a duel request older than 14 s and lets an invitation older than 29 s lapse;
    // the main menu calls it every frame while it shows their notice icons.
    void CheckPendingRequests();
    // Answer of the team-dungeon question: OK sends 50/33 with the copy id (the user value).
    static void fun_cbTeamMCopy(void* user, int answer);

    static UserData* GetDefault();
    const char* GetName() const { return name; }
    int GetCountry() const { return country; }
    int GetJob() const { return job; }
    int GetSex() const { return sex; }
    unsigned GetUin() const { return uin; }
    int GetLevel() const { return level; }
    unsigned GetHomeID() const { return homeID; }
    unsigned GetMoney() const { return money; }
    unsigned GetRmb() const { return rmb; }
    unsigned GetBindRmb() const { return bindRmb; }
    int GetVipLvl() const { return vipLvl; }

    uint8_t tablesLoaded = 0;            // 1 once the tables and scripts are loaded
    AmzDataManager* amzData;             // synced data records
    ItemCenter* itemCenter;              // items and equipment in bags
    EquipCenter* equipCenter;            // equipment records
    ClientFlagCenter* flagCenter;        // client flags
    ClientQuestCenter* questCenter;      // quests
    std::map<int, FriendObj> friends;    // filled and emptied by the friends window
    std::map<int, MailObj> mails;        // by mail id
    std::map<uint32_t, bool> friendOnline;
    uint32_t money = 0;                  // gold
    uint32_t rmb = 0;                    // diamonds
    uint32_t bindRmb = 0;                // bound diamonds
    uint32_t stamina = 0;
    uint32_t exp = 0;
    uint8_t level = 1;
    uint32_t uin = 0;                    // the role's player id (the role entered on reconnect)
    uint8_t job = 0;                     // 0 none, 1 to 4
    uint8_t sex = 0;
    uint8_t country = 0;                 // 1 or 2
    int32_t expRate = 100;               // percent
    int32_t petExpRate = 100;
    uint32_t fightTick = 0;              // last hit dealt or taken
    uint32_t contribCap = 0;             // legion contribution ceiling
    uint16_t skillPoints = 0;
    uint32_t homeID = 0;                 // legion id, 0 = none
    uint32_t homeDuty = 0;               // 0 member to 3 leader
    char name[20] = {0};                 // GBK, NUL-padded
    uint8_t vipLvl = 0;
    uint32_t enterTick = 0;              // tick when the server accepted the role, 0 before
    uint32_t vipPoints = 0;
    uint32_t honor = 0;
    uint32_t skillTick = 0;              // last skill cast
    uint16_t skillId = 0;
    uint16_t starLv = 0;
    TitleObj* title = nullptr;           // title reached with `honor`
    TitleObj* nextTitle = nullptr;
    uint8_t vipDirty = 0;                // the VIP window clears it
    uint32_t loginDays = 0;
    SlaveCCenter* slaveCenter;
    HorseCCenter* horseCenter;
    ChatCenter* chatCenter;
    WorldTestCenter* testCenter;
    SkillCenter* skillCenter;
    FortCenter* fortCenter;
    RankCenter* rankCenter;
    ACDegreeCenter* degreeCenter;
    GameActivityCenter* activityCenter;
    TurntableCenter* turntableCenter;
    OnlineAwardCenter* onlineAward;
    RechargeAwardCenter* rechargeAward;
    LvupAwardCenter* lvupAward;
    LoginAwardCenter* loginAward;
    MounthAwardCenter* monthAward;
    MentoringClient* mentoring;
    CAchievementCenter* achievement;
    MarryClient* marryClient;
    uint32_t quickItemId = 0;            // the HUD's quick-use potion
    uint32_t gateTick = 0;               // last transport request
    uint32_t gateFirstTick = 0;          // first transport request since the last map entry
    uint32_t cmdTick = 0;                // last run of the command executor
    uint32_t payWaitTick = 0;            // when a pending payment was first seen, 0 = none
    uint8_t targetPicked = 0;            // the current target was picked by the player
    uint16_t atkRange = 120;             // normal-attack range in map pixels
    uint32_t petsToday = 0;
    uint8_t linkStage = 0;
    uint8_t mapLinkStage = 0;
    uint16_t linkCount = 0;
    uint16_t mapLinkCount = 0;
    uint8_t noReconnect = 1;             // 1 = a drop is not answered by an automatic reconnect
    uint8_t gateTipShown = 0;
    int32_t stats[kStatCount] = {0};     // base combat values; the first 9 make the score
    int32_t attrs[kStatCount] = {0};     // shown attributes
    int32_t maxMp = 0;
    int32_t mp = 0;
    int32_t fury = 0;
    uint8_t bans[kBanCount] = {0};       // 0 all, 2 walk, 3 skills, 4 attacks, 5 items, 6 riding
    uint8_t legionNote[5] = {0};
    char duelFrom[20] = {0};
    uint8_t duelPending = 0;
    uint32_t duelSec = 0;
    uint8_t fortNotice = 0;
    uint8_t fishOpen = 0;
    uint8_t fishIdle = 1;
    int32_t srvSec = 0;                  // server seconds at the last time packet
    int32_t localSec = 0;                // tick / 1000 at that packet
    uint8_t lifeSkill = 0;
    uint32_t vigor = 0;
    uint32_t hurtTick = 0;
    uint8_t expTipAsked = 0;             // the HUD asked for the rate tip
    char teamFrom[20] = {0};
    uint8_t teamPending = 0;
    uint32_t teamSec = 0;
    uint32_t autoAtkTick = 0;
    uint8_t rideBanPending = 0;
    uint8_t catchPending = 0;
    uint32_t backLoginTick = 0;          // country change: back to login 2 s later
    uint32_t shutdownTick = 0;           // when the server goes down for maintenance
    uint32_t heartTick = 0;              // last heartbeat; 0 until the first per-second pass
    uint32_t catchCancelTick = 0;        // last 50/99 of a run-out catch cast

    TeamTable team;                      // the five member slots of the team window
    ClientUserInfo viewUser = {};        // the other player shown last (50/65); its items owned here

private:
    // The group-50 commands of mail, team, duel, views and windows; false when short.
    bool _RecvTeamState(PacketReader& reader);
    bool _RecvTeamMember(PacketReader& reader);
    bool _RecvDuelRequest(PacketReader& reader);
    bool _RecvMail(PacketReader& reader);
    bool _RecvMailTaken(PacketReader& reader);
    bool _RecvMailDeleted(PacketReader& reader, bool list);
    bool _RecvForm(PacketReader& reader);
    bool _RecvPlayerView(PacketReader& reader);
    bool _RecvWindowPacket(uint8_t cmd, PacketReader& reader);
    void _ClearViewItems();
    // After every team notice: a team window left with no joined member closes.
    void _CheckTeamClosed();

    void _RecvValueByKind(uint8_t kind, uint32_t value);
    void _RecvLevel(uint32_t value);
    void _ShowExpRateTip(int32_t cardSec, int32_t petCardSec) const;
};

extern UserData* pChar;
