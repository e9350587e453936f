#pragma once
#include <cstdint>

class DForm;
class WindowAheadCenter;
class ACBossMenu;
class ACDegreeMenu;
class AchievementAwardMenu;
class AchievementListMenu;
class AchievementMenu;
class AchievementOpenMenu;
class AchievementShowMenu;
class ActivityJoinMenu;
class ActivityMenu;
class AddFriendMenu;
class AppraiseMenu;
class AutoMenu;
class BagMenu;
class BankMenu;
class CastMenu;
class ChangePNameMenu;
class ChatMenu;
class ChooseAutoDrug;
class ControlMenu;
class DropShowMenu;
class EDuraMenu;
class EquipBoreMenu;
class EquipEatMenu;
class EquipInfoMenu;
class EquipInlayMenu;
class EquipStarMenu;
class EquipTransferMenu;
class FRequestMenu;
class FamilyBuildMenu;
class FamilyCreateMenu;
class FamilyInfoMenu;
class FamilyJoinMenu;
class FamilyListMenu;
class FamilyMemberMenu;
class FamilyNoticeMenu;
class FamilyQuestMenu;
class FamilySkillMenu;
class FaqHelpMenu;
class FaqHelpMenuEx;
class FastEquipMenu;
class FastSellMenu;
class FishMenu;
class FortMenu;
class FriendChooseMenu;
class FriendMenu;
class GetNumMenu;
class GreenAwardMenu;
class GreenModeMenu;
class HorseChooseMenu;
class HorseCultivateMenu;
class HorseEatMenu;
class HorseFeedMenu;
class HorseMainMenu;
class InviteAwardMenu;
class ItemInfoMenu;
class LoginAwardMenu;
class LuckBetMenu;
class LvupAwardMenu;
class MCAwardMenu;
class MRequestMenu;
class MailMenu;
class MakeSkillMenu;
class MallMenu;
class ManorAwardMenu;
class ManorMenu;
class ManorRecordMenu;
class MapCopyDropMenu;
class MapCopyMenu;
class MarryAskMenu;
class MarryInfoMenu;
class MarryListMenu;
class MarryNpcMenu;
class MarryQuestMenu;
class MarrySkillMenu;
class MentoringMenu;
class MiniMapMenu;
class MissionMenu;
class MounthAwardMenu;
class MyInputBox;
class MyMessageBox;
class NASaleFilterMenu;
class NASaleMenu;
class NASalePriceMenu;
class NoticeMenu;
class OnlineAwardMenu;
class PetChooseMenu;
class PetExchangeMenu;
class PetGetMenu;
class PetMainMenu;
class PetSkillMenu;
class PetStrengthenMenu;
class PetVariatMenu;
class RankDamageAwardMenu;
class RankMenuObj;
class RechargeAwardMenu;
class RechargeMenu;
class SelObjHandleMenu;
class SelObjInfoMenu;
class SendRingMenu;
class SettingMenu;
class ShopMenu;
class ShowPetGetMenu;
class SimpleChatMenu;
class SkillMenu;
class SkillSPMenu;
class SlaveInfoMenu;
class StarSysMenu;
class StoneComposeMenu;
class SystemMessageMenu;
class TabMenuCtrl;
class TeamDropMenu;
class TeamMenu;
class TurntableMenu;
class UserParamMenu;
class UserTitleMenu;
class VipMenu;
class WTestMenu;
class WTestRankMenu;
class WarMessageMenu;
class WarRankMenu;
class WarRankMenuEx;
class WarRankRewardMenu;
struct xnList;

// The window registry and HUD, one instance `pMainMenu` made by the first scene for the
// process. It offers the dialog services every part of the client shows its messages
// through: tips, the message and question box, the input box, the NPC talk box, the cast
// bar and the network wait spinner.
class MainMenu {
public:
    typedef void (*AskFn)(void* pParam, int nAnswer);
    typedef void (*InputFn)(void* pParam, int nAnswer, char* szText);
    typedef void (*CastFn)(void* pParam);

    static constexpr uint32_t kWaitSpinMs = 1000;
    static constexpr int kWaitZOrder = 231;
    static constexpr int kEffZOrder = 230;
    static constexpr int kRankBoards = 7;
    static constexpr uint32_t kScoreShowMs = 1500;    // old score and the gain
    static constexpr uint32_t kScoreCountMs = 1000;   // then the count-up
    static constexpr uint32_t kScoreCloseMs = 4000;
    static constexpr uint32_t kDuelAskSec = 14;       // a duel request waits this long
    static constexpr uint32_t kTeamAskSec = 29;       // a team invitation
    static constexpr uint32_t kBlinkMs = 150;

    MainMenu();
    ~MainMenu();
    // The shared main menu, pMainMenu.
    static MainMenu* GetDefault();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Per-frame refresh of every window, the HUD badges, popups and request expiry.
    void Update();
    // Once a second and once a minute; neither keeps state others read.
    void UpdateSec();
    void UpdateMin();
    // Plays a full-screen effect on the form "eff" and remembers it for the effect check.
    void PlayEffect(int nEffect);
    // Every frame: the follow-ups of the effects that have finished on "eff".
    void _checkEffect();
    // The player record's stat packet: the combat-power popup when the score rose from a
    // non-zero value.
    void ShowScoreUp(int nBefore, int nAfter);
    // The server opens a window by id (50/67): 1001 warehouse, 1002 market, 1005 betting.
    void OpenServerWindow(uint32_t dwWindowId);
    // Answer of the arena questions: 1 leaves (50/34); with no user value every answer leaves.
    static void fun_cbLeaveWarRank(void* pParam, int nAnswer);
    // Sends request 50/115 with the button id (u32) for buttons without a handler.
    void IBtnDefaulEvent(int nValue);

    // Formats a message (the format is the caller's own text: outside text goes in as an
    // argument of "%s") and shows it as a floating tip line.
    void PopTipMsg(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
    // A tip shown as it stands, never read as a format (the scripts' form).
    void PopTipText(const char* szText) { PopTipMsg("%s", szText ? szText : ""); }
    // The modal question box titled "操作提示"; styles: 0 OK, 1 OK and cancel, 2 cancel, 3
    // recharge and back, 4 mall and back, 5 to 7 mall and activity, dungeon or gold with the
    // close cross, 9 no buttons. "ok" answers 1, "close" 0, the cross nothing.
    void PopAskMsgBox(const char* szText, AskFn pfnCallback, void* pParam, unsigned char byStyle);
    // The modal box titled "系统提示": no buttons when bWait, else one OK; no callback.
    void PopSystemMsg(const char* szText, bool bWait);
    // The modal text input box (made on first use): title, initial text and input type
    // (0 none, 1 any, 2 digits, 3 password).
    void PopInputBox(const char* szTitle, const char* szText, unsigned char byInputType, InputFn pfnCallback,
                     void* pParam);
    // The NPC talk box "npcchat" with the name, the text and the figure of a skin (0 = none).
    void PopTalkMsg(const char* szName, const char* szText, int nSkin);
    // Closes the message box without an answer and forgets its callback.
    void CloseMessageBox();
    // Starts (or restarts) the cast bar of dwTime ms; the callback follows once at its end.
    void StartCast(unsigned long dwTime, const char* szText, CastFn pfnCallback, void* pParam, bool bModal);
    // Cancels a cast running for more than 300 ms, without its callback.
    void StopCast();
    bool IsCasting();
    // The wait spinner for a second, counting nElapsedMs as already gone.
    void ShowNetWaiting(int nElapsedMs);
    void HideNetWaiting();

    // In declared order: the windows and tab groups the menu owns.
    DForm* pFormWait;        // "quanquan", z-order 231
    uint32_t dwWaitTick;     // spinner start; 0 = not running
    MyInputBox* pInputBox;   // made by the first PopInputBox
    MyMessageBox* pMessageBox;
    MiniMapMenu* pMiniMapMenu;
    TabMenuCtrl* pBagTab;    // bag, no tab, mail
    BagMenu* pBagMenu;
    EquipInfoMenu* pEquipInfoMenu;
    ItemInfoMenu* pItemInfoMenu;
    SlaveInfoMenu* pSlaveInfoMenu;
    FastEquipMenu* pFastEquipMenu;
    PetMainMenu* pPetMainMenu;
    PetSkillMenu* pPetSkillMenu;
    PetStrengthenMenu* pPetStrengthenMenu;
    PetExchangeMenu* pPetExchangeMenu;
    PetVariatMenu* pPetVariatMenu;
    TabMenuCtrl* pPetTab;
    PetChooseMenu* pPetChooseMenu;
    MissionMenu* pMissionMenu;
    ControlMenu* pControlMenu;
    NASaleMenu* pNASaleMenu;
    NASalePriceMenu* pNASalePriceMenu;
    HorseMainMenu* pHorseMainMenu;
    HorseFeedMenu* pHorseFeedMenu;
    HorseCultivateMenu* pHorseCultivateMenu;
    HorseEatMenu* pHorseEatMenu;
    HorseChooseMenu* pHorseChooseMenu;
    AchievementShowMenu* pAchievementShowMenu;
    AchievementListMenu* pAchievementListMenu;
    AchievementMenu* pAchievementMenu1;
    AchievementMenu* pAchievementMenu2;
    AchievementAwardMenu* pAchievementAwardMenu;
    AchievementOpenMenu* pAchievementOpenMenu;
    TabMenuCtrl* pAchievementTab;
    EDuraMenu* pEDuraMenu;
    VipMenu* pVipMenu;
    WTestMenu* pWTestMenu;
    WTestRankMenu* pWTestRankMenu;
    TurntableMenu* pTurntableMenu;
    ChatMenu* pChatMenu;
    SimpleChatMenu* pSimpleChatMenu;
    SystemMessageMenu* pSystemMessageMenu;
    WarMessageMenu* pWarMessageMenu;
    TabMenuCtrl* pHorseTab;
    BankMenu* pBankMenu;
    LuckBetMenu* pLuckBetMenu;
    SkillMenu* pSkillMenu;
    SkillSPMenu* pSkillSPMenu;
    TabMenuCtrl* pSkillTab;  // skills, crafting, rage skills
    MentoringMenu* pMentoringMenu;
    MRequestMenu* pMRequestMenu;
    MarryListMenu* pMarryListMenu;
    MarryInfoMenu* pMarryInfoMenu;
    MarrySkillMenu* pMarrySkillMenu;
    MarryQuestMenu* pMarryQuestMenu;
    MarryAskMenu* pMarryAskMenu;
    SendRingMenu* pSendRingMenu;
    MarryNpcMenu* pMarryNpcMenu;
    TabMenuCtrl* pMarryTab;
    MapCopyMenu* pMapCopyMenu;
    // The pictures of windows about to open, decoded ahead.
    WindowAheadCenter* pWindowAhead;
    MapCopyDropMenu* pMapCopyDropMenu;
    StarSysMenu* pStarSysMenu;
    NoticeMenu* pNoticeMenu;
    AppraiseMenu* pAppraiseMenu;
    ACBossMenu* pACBossMenu;
    ActivityMenu* pActivityMenu;
    ACDegreeMenu* pACDegreeMenu;
    TabMenuCtrl* pActivityTab;   // activity, points, bosses, rating, notice
    ActivityJoinMenu* pActivityJoinMenu;
    MCAwardMenu* pMCAwardMenu;
    GreenModeMenu* pGreenModeMenu;
    GreenAwardMenu* pGreenAwardMenu;
    DForm* pFormMain;        // "main", the function page
    DForm* pFormMain6;       // "main6"
    DForm* pFormMain7;       // "main7", the quest tracker
    DForm* pFormMain5;       // "main5", the right button bar
    DForm* pFormTrack;       // "renwuxs", the folded tracker
    DForm* pFormTalk;        // "npcchat"
    DForm* pFormRename;      // "rwgaiming"
    TabMenuCtrl* pEquipTab;  // star, bore, inlay, refine, transfer
    EquipStarMenu* pEquipStarMenu;
    EquipBoreMenu* pEquipBoreMenu;
    EquipInlayMenu* pEquipInlayMenu;
    EquipEatMenu* pEquipEatMenu;
    EquipTransferMenu* pEquipTransferMenu;
    StoneComposeMenu* pStoneComposeMenu;
    GetNumMenu* pGetNumMenu;
    UserParamMenu* pUserParamMenu;
    UserTitleMenu* pUserTitleMenu;
    RankMenuObj* pRankMenu[kRankBoards];   // "bang1" .. "bang7"
    TabMenuCtrl* pCharacterTab;  // sheet, titles, board 1, achievements, boards 1 to 7
    MallMenu* pMallMenu;
    ShopMenu* pShopMenu;
    FastSellMenu* pFastSellMenu;
    TeamMenu* pTeamMenu;
    CastMenu* pCastMenu;
    TabMenuCtrl* pSocialTab;     // friends, marriage, mentoring, guild list
    FriendMenu* pFriendMenu;
    FamilyListMenu* pFamilyListMenu;
    AddFriendMenu* pAddFriendMenu;
    FRequestMenu* pFRequestMenu;
    PetGetMenu* pPetGetMenu;
    AutoMenu* pAutoMenu;
    ShowPetGetMenu* pShowPetGetMenu;
    SettingMenu* pSettingMenu;
    ChangePNameMenu* pChangePNameMenu;
    FamilyInfoMenu* pFamilyInfoMenu;
    FamilyMemberMenu* pFamilyMemberMenu;
    FamilySkillMenu* pFamilySkillMenu;
    FamilyBuildMenu* pFamilyBuildMenu;
    FamilyQuestMenu* pFamilyQuestMenu;
    TabMenuCtrl* pFamilyTab;
    FamilyCreateMenu* pFamilyCreateMenu;
    FamilyJoinMenu* pFamilyJoinMenu;
    OnlineAwardMenu* pOnlineAwardMenu;
    MounthAwardMenu* pMounthAwardMenu;
    LvupAwardMenu* pLvupAwardMenu;
    LoginAwardMenu* pLoginAwardMenu;
    RechargeAwardMenu* pRechargeAwardMenu;
    InviteAwardMenu* pInviteAwardMenu;
    TabMenuCtrl* pAwardTab;      // online, monthly, level-up, none, invite, login
    ManorMenu* pManorMenu;
    ManorAwardMenu* pManorAwardMenu;
    ChooseAutoDrug* pChooseAutoDrug;
    MailMenu* pMailMenu;
    FriendChooseMenu* pFriendChooseMenu;
    RechargeMenu* pRechargeMenu;
    SelObjHandleMenu* pSelObjHandleMenu;
    SelObjInfoMenu* pSelObjInfoMenu;
    TeamDropMenu* pTeamDropMenu;
    DropShowMenu* pDropShowMenu;
    FortMenu* pFortMenu;
    WarRankMenu* pWarRankMenu;
    WarRankMenuEx* pWarRankMenuEx;
    WarRankRewardMenu* pWarRankRewardMenu;
    NASaleFilterMenu* pNASaleFilterMenu;
    FamilyNoticeMenu* pFamilyNoticeMenu;
    FishMenu* pFishMenu;
    ManorRecordMenu* pManorRecordMenu;
    DForm* pFormScore;       // "zhanlizhi", the combat-power popup
    DForm* pFormEff;         // "eff", z-order 230
    xnList* pListEffect;     // effect ids started by PlayEffect and not finished (intptr)
    uint8_t byGuideReset;    // inverted on each return to login; the tutorial guide reads and clears it
    uint8_t byLeftPanel;     // 1 = "main7", 0 = "renwuxs"
    uint8_t byIdentityMark;  // the role's identity (50/0) came since the last update; the update clears it
    uint16_t wMenuValue;     // the value of 50/123, kept as the server sent it
    MakeSkillMenu* pMakeSkillMenu;
    FaqHelpMenu* pFaqHelpMenu;
    FaqHelpMenuEx* pFaqHelpMenuEx;
    RankDamageAwardMenu* pRankDamageAwardMenu;
    uint32_t dwScoreTick;    // first frame of the open combat-power popup, 0 = not yet
    int nPlayEffect;         // the screen effect asked for last, 0 = none
    int nPlayEffectCnt;      // PlayEffect calls since the menu was made

private:
    void _updateBadges();
    void _updateRepairWarning();
    void _updateScorePopup(uint32_t dwNow);
    void _updateBlink(uint32_t dwNow);
    void _updateRequests();
    void _updateNotices();
    void _effectFinished(int nEffect);
};

extern MainMenu* pMainMenu;
