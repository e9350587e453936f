/*
 * Builds the HUD's windows once, groups some of them into tab controllers, and then drives them
 * from a single per-frame Update. The constructor fills the member pointers in a fixed order,
 * Update refreshes the windows and then derives badges, blinking pictures, popups and notice icons
 * from the player's state in pChar, and the destructor deletes what was built. Message, input and
 * talk boxes, the cast bar and the network spinner are started by their own calls and then run on
 * stored tick values. Screen effects go through PlayEffect into a list, and _checkEffect starts
 * the follow-up of an id once it has stopped playing. A tick member of zero means "not running"
 * for the cast bar, the spinner and the score popup.
 */
#include "windows/hud/MainMenu.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/DisplayGlobals.h"
#include "core/xnList.h"
#include "core/xnTime.h"
#include "net/PacketWriter.h"
#include "state/FortCenter.h"
#include "state/GameActivityCenter.h"
#include "state/HorseCCenter.h"
#include "state/ItemCenter.h"
#include "state/LoginAwardCenter.h"
#include "state/LvupAwardCenter.h"
#include "state/MarryClient.h"
#include "state/MentoringClient.h"
#include "state/MounthAwardCenter.h"
#include "state/OnlineAwardCenter.h"
#include "state/RechargeAwardCenter.h"
#include "state/UserData.h"
#include "ui/CObjButton.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/DToopTipCenter.h"
#include "ui/FormLookup.h"
#include "ui/TabMenuCtrl.h"
#include "windows/activity/ACBossMenu.h"
#include "windows/activity/ACDegreeMenu.h"
#include "windows/activity/AchievementAwardMenu.h"
#include "windows/activity/AchievementListMenu.h"
#include "windows/activity/AchievementMenu.h"
#include "windows/activity/AchievementOpenMenu.h"
#include "windows/activity/AchievementShowMenu.h"
#include "windows/activity/ActivityJoinMenu.h"
#include "windows/activity/ActivityMenu.h"
#include "windows/activity/AppraiseMenu.h"
#include "windows/activity/FortMenu.h"
#include "windows/activity/GreenAwardMenu.h"
#include "windows/activity/GreenModeMenu.h"
#include "windows/activity/InviteAwardMenu.h"
#include "windows/activity/LoginAwardMenu.h"
#include "windows/activity/LuckBetMenu.h"
#include "windows/activity/LvupAwardMenu.h"
#include "windows/activity/MCAwardMenu.h"
#include "windows/activity/ManorAwardMenu.h"
#include "windows/activity/ManorMenu.h"
#include "windows/activity/ManorRecordMenu.h"
#include "windows/activity/MounthAwardMenu.h"
#include "windows/activity/NoticeMenu.h"
#include "windows/activity/OnlineAwardMenu.h"
#include "windows/activity/RankDamageAwardMenu.h"
#include "windows/activity/RankMenuCenter.h"
#include "windows/activity/RankMenuObj.h"
#include "windows/activity/RechargeAwardMenu.h"
#include "windows/activity/TurntableMenu.h"
#include "windows/activity/WTestMenu.h"
#include "windows/activity/WTestRankMenu.h"
#include "windows/activity/WarRankMenu.h"
#include "windows/activity/WarRankMenuEx.h"
#include "windows/activity/WarRankRewardMenu.h"
#include "windows/hud/AutoMenu.h"
#include "windows/hud/BagMenu.h"
#include "windows/hud/CastMenu.h"
#include "windows/hud/ChangePNameMenu.h"
#include "windows/hud/ChooseAutoDrug.h"
#include "windows/hud/ControlMenu.h"
#include "windows/hud/EDuraMenu.h"
#include "windows/hud/EquipInfoMenu.h"
#include "windows/hud/FastEquipMenu.h"
#include "windows/hud/FastSellMenu.h"
#include "windows/hud/FishMenu.h"
#include "windows/hud/GetNumMenu.h"
#include "windows/hud/HorseChooseMenu.h"
#include "windows/hud/HorseCultivateMenu.h"
#include "windows/hud/HorseEatMenu.h"
#include "windows/hud/HorseFeedMenu.h"
#include "windows/hud/HorseMainMenu.h"
#include "windows/hud/HudButtons.h"
#include "windows/hud/ItemInfoMenu.h"
#include "windows/hud/MiniMapMenu.h"
#include "windows/hud/MissionMenu.h"
#include "windows/hud/MyInputBox.h"
#include "windows/hud/MyMessageBox.h"
#include "windows/hud/PetChooseMenu.h"
#include "windows/hud/PetExchangeMenu.h"
#include "windows/hud/PetGetMenu.h"
#include "windows/hud/PetMainMenu.h"
#include "windows/hud/PetSkillMenu.h"
#include "windows/hud/PetStrengthenMenu.h"
#include "windows/hud/PetVariatMenu.h"
#include "windows/hud/SelObjHandleMenu.h"
#include "windows/hud/SelObjInfoMenu.h"
#include "windows/hud/SettingMenu.h"
#include "windows/hud/ShopMenu.h"
#include "windows/hud/ShowPetGetMenu.h"
#include "windows/hud/SkillMenu.h"
#include "windows/hud/SkillSPMenu.h"
#include "windows/hud/SlaveInfoMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"
#include "windows/hud/StarSysMenu.h"
#include "windows/hud/UserParamMenu.h"
#include "windows/hud/UserTitleMenu.h"
#include "windows/hud/WindowAheadCenter.h"
#include "windows/social/AddFriendMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/DropShowMenu.h"
#include "windows/social/FRequestMenu.h"
#include "windows/social/FamilyBuildMenu.h"
#include "windows/social/FamilyCreateMenu.h"
#include "windows/social/FamilyInfoMenu.h"
#include "windows/social/FamilyJoinMenu.h"
#include "windows/social/FamilyListMenu.h"
#include "windows/social/FamilyMemberMenu.h"
#include "windows/social/FamilyNoticeMenu.h"
#include "windows/social/FamilyQuestMenu.h"
#include "windows/social/FamilySkillMenu.h"
#include "windows/social/FriendChooseMenu.h"
#include "windows/social/FriendMenu.h"
#include "windows/social/ItemChooseMenu.h"
#include "windows/social/MRequestMenu.h"
#include "windows/social/MailMenu.h"
#include "windows/social/MapCopyDropMenu.h"
#include "windows/social/MapCopyMenu.h"
#include "windows/social/MarryAskMenu.h"
#include "windows/social/MarryInfoMenu.h"
#include "windows/social/MarryListMenu.h"
#include "windows/social/MarryNpcMenu.h"
#include "windows/social/MarryQuestMenu.h"
#include "windows/social/MarrySkillMenu.h"
#include "windows/social/MentoringMenu.h"
#include "windows/social/SendRingMenu.h"
#include "windows/social/SimpleChatMenu.h"
#include "windows/social/SystemMessageMenu.h"
#include "windows/social/TeamDropMenu.h"
#include "windows/social/TeamMenu.h"
#include "windows/social/WarMessageMenu.h"
#include "windows/trade/BankMenu.h"
#include "windows/trade/EquipBoreMenu.h"
#include "windows/trade/EquipEatMenu.h"
#include "windows/trade/EquipInlayMenu.h"
#include "windows/trade/EquipStarMenu.h"
#include "windows/trade/EquipTransferMenu.h"
#include "windows/trade/FaqHelpMenu.h"
#include "windows/trade/FaqHelpMenuEx.h"
#include "windows/trade/MakeSkillMenu.h"
#include "windows/trade/MallMenu.h"
#include "windows/trade/NASaleFilterMenu.h"
#include "windows/trade/NASaleMenu.h"
#include "windows/trade/NASalePriceMenu.h"
#include "windows/trade/RechargeMenu.h"
#include "windows/trade/StoneComposeMenu.h"
#include "windows/trade/VipMenu.h"
#include "world/HandSignCmd.h"
#include "world/MapControl.h"

// The constructor does not set this pointer; the destructor clears it when it still points at the
// dying object. GetDefault hands it out as it stands, so it may be null.
MainMenu* pMainMenu = nullptr;

MainMenu* MainMenu::GetDefault() { return pMainMenu; }

namespace {

// "操作提示" and "系统提示"
const char kAskTitle[] = "\xb2\xd9\xd7\xf7\xcc\xe1\xca\xbe";  // 操作提示
// The texts are GBK bytes written as escapes, which keeps them the same whatever encoding this
// source is saved in. An edit has to change the bytes, since the readable text beside them is just
// a comment.
const char kSystemTitle[] = "\xcf\xb5\xcd\xb3\xcc\xe1\xca\xbe";  // 系统提示
// "你已经战胜了对手,排名升至%d,点击确定离开竞技场?"
const char kArenaWin[] =
    "\xc4\xe3\xd2\xd1\xbe\xad\xd5\xbd\xca\xa4\xc1\xcb\xb6\xd4\xca\xd6,\xc5\xc5\xc3\xfb\xc9\xfd\xd6\xc1%d,"  // 你已经战胜了对手,排名升至%d,
    "\xb5\xe3\xbb\xf7\xc8\xb7\xb6\xa8\xc0\xeb\xbf\xaa\xbe\xba\xbc\xbc\xb3\xa1?";  // 点击确定离开竞技场?
// "你已经战败,点击确定离开竞技场"
const char kArenaLose[] =
    "\xc4\xe3\xd2\xd1\xbe\xad\xd5\xbd\xb0\xdc,\xb5\xe3\xbb\xf7\xc8\xb7\xb6\xa8\xc0\xeb\xbf\xaa\xbe\xba\xbc\xbc\xb3\xa1";  // 你已经战败,点击确定离开竞技场
// "你已经战败,点击确定离开梦境"
const char kDreamLose[] =
    "\xc4\xe3\xd2\xd1\xbe\xad\xd5\xbd\xb0\xdc,\xb5\xe3\xbb\xf7\xc8\xb7\xb6\xa8\xc0\xeb\xbf\xaa\xc3\xce\xbe\xb3";  // 你已经战败,点击确定离开梦境
// "可领取"
const char kClaimable[] = "\xbf\xc9\xc1\xec\xc8\xa1";  // 可领取

// These ids are matched in _effectFinished, so a caller that plays one of them also gets its
// follow-up. 220 is started as the follow-up of 219 and has no case of its own, which ends that
// chain.
constexpr int kEffArenaIntro = 219;
constexpr int kEffArenaGo = 220;
constexpr int kEffArenaWin = 221;
constexpr int kEffArenaLose = 222;
constexpr int kEffLevelUp = 269;
// The three badge ids go to SetEffect in _updateBadges, where 0 takes a badge away.
constexpr int kBadge = 140;
constexpr int kBadgeFort = 271;
constexpr int kBadgeRecharge = 270;
// Gift steps run from 0 to 4; once byStep reaches 5 the countdown and its button are hidden.
constexpr int kOnlineGifts = 5;
constexpr uint32_t kParticleMs = 2000;

// Set when the constructor had to make the rank centre itself, and null when the global slot was
// already filled. The destructor uses it to delete its own centre and leave a caller's alone.
RankMenuCenter* s_ownRanks = nullptr;

// Accepts a null form and returns null for it, so a caller needs a single test on the component.
DComponent* Comp(DForm* form, const char* name) { return form ? form->GetComponent(name) : nullptr; }

bool IsOpen(DForm* form) { return form && form->bOpened; }

// A template, because the windows share no common Update through a base: the call is bound to the
// pointer's own type at compile time. A null window is skipped, so a member that was not built
// costs nothing.
template <class T>
void Tick(T* window) {
    if (window) window->Update();
}

}  // namespace

// Builds the windows, then looks up the HUD forms and binds their buttons. The order of the
// statements is part of the behaviour, so a new window has to be placed with regard to who must
// hear a packet first. It also needs a delete in the destructor and, if it refreshes per frame, a
// line in Update.
MainMenu::MainMenu() {
    // Every member starts empty; the construction order below is the listeners' order.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // Has to come after the zero fill, which would otherwise wipe it. That fill also means the
    // members must stay plain data: a std::string or a virtual method in this class would be
    // overwritten by it.
    byLeftPanel = 1;
    pFormScore = FormLookup::Form("zhanlizhi");
    if (DComponent* up = FormLookup::Comp(pFormScore, "up")) up->SetSprColor(0, 255, 0);
    FormLookup::Comp(pFormScore, "moneyC3");

    // A controller already in the global slot is kept. It is in place before the windows below are
    // built.
    if (!g_pSlaveMenuCtrl) g_pSlaveMenuCtrl = new SlaveMenuCtrl();
    // Before the boards: each registers itself with it when built.
    if (!g_pRankMenuCenter) g_pRankMenuCenter = s_ownRanks = new RankMenuCenter();
    pCastMenu = new CastMenu();
    pMessageBox = new MyMessageBox();
    pMiniMapMenu = new MiniMapMenu();
    pBagMenu = new BagMenu();
    pMailMenu = new MailMenu();
    // The array index is the tab number. Slot 1 has no window of its own but must stay in the
    // array, or the mail would move from tab 2 to tab 1.
    TabMenuObj* bagTabs[3] = {pBagMenu, nullptr, pMailMenu};
    pBagTab = new TabMenuCtrl(bagTabs, 3);

    pEquipInfoMenu = new EquipInfoMenu();
    pItemInfoMenu = new ItemInfoMenu();
    pSlaveInfoMenu = new SlaveInfoMenu();
    pBankMenu = new BankMenu();
    pLuckBetMenu = new LuckBetMenu();
    pFastEquipMenu = new FastEquipMenu();
    pSkillMenu = new SkillMenu();
    pSkillSPMenu = new SkillSPMenu();
    pMakeSkillMenu = new MakeSkillMenu();
    TabMenuObj* skillTabs[3] = {pSkillMenu, pMakeSkillMenu, pSkillSPMenu};
    pSkillTab = new TabMenuCtrl(skillTabs, 3);
    // Called after the tab group exists, with the same count as the group has tabs; the two
    // numbers have to change together.
    pSkillMenu->InitTabEvent(3);

    pPetMainMenu = new PetMainMenu();
    pPetSkillMenu = new PetSkillMenu();
    pPetStrengthenMenu = new PetStrengthenMenu();
    pPetExchangeMenu = new PetExchangeMenu();
    pPetVariatMenu = new PetVariatMenu();
    // The swipe recogniser lives for the process; buttons feed it from the first form on.
    if (!g_pHandSign) g_pHandSign = new HandSignCmd();
    pVipMenu = new VipMenu();
    pRechargeMenu = new RechargeMenu();
    // Five windows that were built apart are gathered here, so the group can be made no earlier
    // than the last of them, pPetVariatMenu.
    TabMenuObj* petTabs[5] = {pPetMainMenu, pPetSkillMenu, pPetStrengthenMenu, pPetExchangeMenu, pPetVariatMenu};
    pPetTab = new TabMenuCtrl(petTabs, 5);
    pPetChooseMenu = new PetChooseMenu();
    pPetGetMenu = new PetGetMenu();
    pAutoMenu = new AutoMenu();
    pChooseAutoDrug = new ChooseAutoDrug();
    pSettingMenu = new SettingMenu();
    pShowPetGetMenu = new ShowPetGetMenu();
    pChangePNameMenu = new ChangePNameMenu();
    pMissionMenu = new MissionMenu();
    // The market listens before the friends window (built below): both read some packets.
    pNASaleMenu = new NASaleMenu();
    pNASalePriceMenu = new NASalePriceMenu();

    pHorseMainMenu = new HorseMainMenu();
    pHorseFeedMenu = new HorseFeedMenu();
    pHorseCultivateMenu = new HorseCultivateMenu();
    pHorseEatMenu = new HorseEatMenu();
    TabMenuObj* horseTabs[4] = {pHorseMainMenu, pHorseFeedMenu, pHorseCultivateMenu, pHorseEatMenu};
    pHorseTab = new TabMenuCtrl(horseTabs, 4);
    pHorseChooseMenu = new HorseChooseMenu();
    pFamilyNoticeMenu = new FamilyNoticeMenu();
    pWTestMenu = new WTestMenu();
    pWTestRankMenu = new WTestRankMenu();
    pTurntableMenu = new TurntableMenu();
    pChatMenu = new ChatMenu();
    pSystemMessageMenu = new SystemMessageMenu();
    pWarMessageMenu = new WarMessageMenu();
    pSimpleChatMenu = new SimpleChatMenu();

    pEquipStarMenu = new EquipStarMenu();
    pEquipBoreMenu = new EquipBoreMenu();
    pEquipInlayMenu = new EquipInlayMenu();
    pEquipEatMenu = new EquipEatMenu();
    pEquipTransferMenu = new EquipTransferMenu();
    pMapCopyMenu = new MapCopyMenu();
    pWindowAhead = new WindowAheadCenter();
    pMapCopyDropMenu = new MapCopyDropMenu();
    pStarSysMenu = new StarSysMenu();
    pMCAwardMenu = new MCAwardMenu();
    pGreenModeMenu = new GreenModeMenu();
    pGreenAwardMenu = new GreenAwardMenu();
    pActivityMenu = new ActivityMenu();
    pACDegreeMenu = new ACDegreeMenu();
    pACBossMenu = new ACBossMenu();
    pAppraiseMenu = new AppraiseMenu();
    pNoticeMenu = new NoticeMenu();
    TabMenuObj* activityTabs[5] = {pActivityMenu, pACDegreeMenu, pACBossMenu, pAppraiseMenu, pNoticeMenu};
    pActivityTab = new TabMenuCtrl(activityTabs, 5);
    pActivityJoinMenu = new ActivityJoinMenu();
    TabMenuObj* equipTabs[5] = {pEquipStarMenu, pEquipBoreMenu, pEquipInlayMenu, pEquipEatMenu, pEquipTransferMenu};
    pEquipTab = new TabMenuCtrl(equipTabs, 5);

    pAchievementListMenu = new AchievementListMenu();
    pAchievementShowMenu = new AchievementShowMenu();
    // One class serves two tabs, told apart by the constructor argument; they become tabs 0 and 1
    // of the achievement group.
    pAchievementMenu1 = new AchievementMenu(1);
    pAchievementMenu2 = new AchievementMenu(2);
    pAchievementAwardMenu = new AchievementAwardMenu();
    TabMenuObj* achievementTabs[3] = {pAchievementMenu1, pAchievementMenu2, pAchievementAwardMenu};
    pAchievementTab = new TabMenuCtrl(achievementTabs, 3);
    pStoneComposeMenu = new StoneComposeMenu();
    pGetNumMenu = new GetNumMenu();
    pUserParamMenu = new UserParamMenu();
    pUserTitleMenu = new UserTitleMenu();
    pFortMenu = new FortMenu();
    pAchievementOpenMenu = new AchievementOpenMenu();
    // Form names count from 1 while the board id counts from 0: i = 0 gives "bang1" with id 0, i =
    // 6 gives "bang7" with id 6.
    for (int i = 0; i < kRankBoards; i++) {
        char form[16];
        std::snprintf(form, sizeof form, "bang%d", i + 1);
        pRankMenu[i] = new RankMenuObj(form, static_cast<unsigned char>(i));
    }
    // The first board stands at tab 2 as well as among the seven boards.
    TabMenuObj* characterTabs[11] = {pUserParamMenu, pUserTitleMenu, pRankMenu[0], pAchievementOpenMenu};
    // Board i goes to tab 4 + i, so the seventh board (i = 6) lands on index 10, the last slot of
    // the array. Another board would need a longer array and a larger count in the call below.
    for (int i = 0; i < kRankBoards; i++) characterTabs[4 + i] = pRankMenu[i];
    pCharacterTab = new TabMenuCtrl(characterTabs, 11);

    pMallMenu = new MallMenu();
    pShopMenu = new ShopMenu();
    pFastSellMenu = new FastSellMenu();
    pTeamMenu = new TeamMenu();
    pFriendMenu = new FriendMenu();
    pFamilyListMenu = new FamilyListMenu();
    pAddFriendMenu = new AddFriendMenu();
    pFRequestMenu = new FRequestMenu();
    pMentoringMenu = new MentoringMenu();
    pMRequestMenu = new MRequestMenu();
    pMarryListMenu = new MarryListMenu();
    TabMenuObj* socialTabs[4] = {pFriendMenu, pMarryListMenu, pMentoringMenu, pFamilyListMenu};
    pSocialTab = new TabMenuCtrl(socialTabs, 4);
    // The 4 repeats the size of the social group built on the line before.
    pMentoringMenu->InitTabEvent(4);

    pMarryInfoMenu = new MarryInfoMenu();
    pMarrySkillMenu = new MarrySkillMenu();
    pMarryQuestMenu = new MarryQuestMenu();
    pMarryAskMenu = new MarryAskMenu();
    pSendRingMenu = new SendRingMenu();
    pMarryNpcMenu = new MarryNpcMenu();
    TabMenuObj* marryTabs[3] = {pMarryInfoMenu, pMarrySkillMenu, pMarryQuestMenu};
    pMarryTab = new TabMenuCtrl(marryTabs, 3);
    pFamilyInfoMenu = new FamilyInfoMenu();
    pFamilyMemberMenu = new FamilyMemberMenu();
    pFamilySkillMenu = new FamilySkillMenu();
    pFamilyBuildMenu = new FamilyBuildMenu();
    pFamilyQuestMenu = new FamilyQuestMenu();
    TabMenuObj* familyTabs[5] = {pFamilyInfoMenu, pFamilyMemberMenu, pFamilySkillMenu, pFamilyBuildMenu,
                                 pFamilyQuestMenu};
    pFamilyTab = new TabMenuCtrl(familyTabs, 5);
    pFamilyCreateMenu = new FamilyCreateMenu();
    pFamilyJoinMenu = new FamilyJoinMenu();
    pManorMenu = new ManorMenu();
    pManorAwardMenu = new ManorAwardMenu();

    pOnlineAwardMenu = new OnlineAwardMenu();
    pMounthAwardMenu = new MounthAwardMenu();
    pLvupAwardMenu = new LvupAwardMenu();
    pLoginAwardMenu = new LoginAwardMenu();
    // Built among the award windows but not put into their tab array, so it is no tab of the award
    // group.
    pRechargeAwardMenu = new RechargeAwardMenu();
    pInviteAwardMenu = new InviteAwardMenu();
    // The empty slot 3 keeps the invitation at tab 4 and the login award at tab 5.
    TabMenuObj* awardTabs[6] = {pOnlineAwardMenu, pMounthAwardMenu, pLvupAwardMenu, nullptr, pInviteAwardMenu,
                                pLoginAwardMenu};
    pAwardTab = new TabMenuCtrl(awardTabs, 6);
    pFriendChooseMenu = new FriendChooseMenu();
    pSelObjHandleMenu = new SelObjHandleMenu();
    pSelObjInfoMenu = new SelObjInfoMenu();
    pTeamDropMenu = new TeamDropMenu();
    pDropShowMenu = new DropShowMenu();
    pWarRankMenu = new WarRankMenu();
    pWarRankMenuEx = new WarRankMenuEx();
    pWarRankRewardMenu = new WarRankRewardMenu();
    pEDuraMenu = new EDuraMenu();
    pNASaleFilterMenu = new NASaleFilterMenu();
    pFishMenu = new FishMenu();
    pFaqHelpMenu = new FaqHelpMenu();
    pFaqHelpMenuEx = new FaqHelpMenuEx();
    pRankDamageAwardMenu = new RankDamageAwardMenu();
    pManorRecordMenu = new ManorRecordMenu();

    pFormMain = FormLookup::Form("main");
    pFormMain6 = FormLookup::Form("main6");
    pFormMain7 = FormLookup::Form("main7");
    pFormMain5 = FormLookup::Form("main5");
    pFormTrack = FormLookup::Form("renwuxs");
    pFormTalk = FormLookup::Form("npcchat");
    // Runs after the HUD forms have been looked up, so the binder receives a menu whose form
    // pointers are already filled in.
    gfun_BindHudButtons(this);

    pControlMenu = new ControlMenu();

    pFormWait = FormLookup::Form("quanquan");
    // The z-order is set once here, while the form is still to be opened by ShowNetWaiting;
    // opening it does not set it again.
    if (pFormWait) pFormWait->byZOrder = kWaitZOrder;
    FormLookup::Comp(pFormWait, "eff");
    pFormEff = FormLookup::Form("eff");
    if (pFormEff) pFormEff->byZOrder = kEffZOrder;
    FormLookup::Comp(pFormEff, "eff");
    // Must exist before the first PlayEffect, which adds to it without a test.
    pListEffect = xnList::Create();
    byGuideReset = 0;
    pFormRename = FormLookup::Form("rwgaiming");
    gfun_BindRenameDialog(pFormRename);
}

// Deletes by hand what the constructor made; members that were never created are null after the
// zero fill, and deleting null does nothing. The swipe recogniser is left alone, since it outlives
// this object.
MainMenu::~MainMenu() {
    delete pMessageBox;
    // Made on the first PopInputBox rather than in the constructor, so this is still null if no
    // input was ever asked for.
    delete pInputBox;
    delete pCastMenu;
    delete pControlMenu;
    // The tab groups go before the windows they were given, so no group outlives one of its
    // windows.
    for (TabMenuCtrl* tab : {pBagTab, pSkillTab, pPetTab, pHorseTab, pActivityTab, pEquipTab, pAchievementTab,
                             pCharacterTab, pSocialTab, pMarryTab, pFamilyTab, pAwardTab})
        delete tab;
    delete pMiniMapMenu;
    delete pBagMenu;
    delete pMailMenu;
    delete pEquipInfoMenu;
    delete pItemInfoMenu;
    delete pSlaveInfoMenu;
    delete pBankMenu;
    delete pLuckBetMenu;
    delete pFastEquipMenu;
    delete pSkillMenu;
    delete pSkillSPMenu;
    delete pMakeSkillMenu;
    delete pPetMainMenu;
    delete pPetSkillMenu;
    delete pPetStrengthenMenu;
    delete pPetExchangeMenu;
    delete pPetVariatMenu;
    delete pVipMenu;
    delete pRechargeMenu;
    delete pPetChooseMenu;
    delete pPetGetMenu;
    delete pAutoMenu;
    delete pChooseAutoDrug;
    delete pSettingMenu;
    delete pShowPetGetMenu;
    delete pChangePNameMenu;
    delete pMissionMenu;
    delete pNASaleMenu;
    delete pNASalePriceMenu;
    delete pHorseMainMenu;
    delete pHorseFeedMenu;
    delete pHorseCultivateMenu;
    delete pHorseEatMenu;
    delete pHorseChooseMenu;
    delete pFamilyNoticeMenu;
    delete pWTestMenu;
    delete pWTestRankMenu;
    delete pTurntableMenu;
    delete pChatMenu;
    delete pSystemMessageMenu;
    delete pWarMessageMenu;
    delete pSimpleChatMenu;
    delete pEquipStarMenu;
    delete pEquipBoreMenu;
    delete pEquipInlayMenu;
    delete pEquipEatMenu;
    delete pEquipTransferMenu;
    delete pMapCopyMenu;
    delete pWindowAhead;
    delete pMapCopyDropMenu;
    delete pStarSysMenu;
    delete pMCAwardMenu;
    delete pGreenModeMenu;
    delete pGreenAwardMenu;
    delete pActivityMenu;
    delete pACDegreeMenu;
    delete pACBossMenu;
    delete pAppraiseMenu;
    delete pNoticeMenu;
    delete pActivityJoinMenu;
    delete pAchievementListMenu;
    delete pAchievementShowMenu;
    delete pAchievementMenu1;
    delete pAchievementMenu2;
    delete pAchievementAwardMenu;
    delete pStoneComposeMenu;
    delete pGetNumMenu;
    delete pUserParamMenu;
    delete pUserTitleMenu;
    delete pFortMenu;
    delete pAchievementOpenMenu;
    // The first board stands in two tab slots but once in this array, so going through the array
    // deletes it exactly once.
    for (RankMenuObj* board : pRankMenu) delete board;
    delete pMallMenu;
    delete pShopMenu;
    delete pFastSellMenu;
    delete pTeamMenu;
    delete pFriendMenu;
    delete pFamilyListMenu;
    delete pAddFriendMenu;
    delete pFRequestMenu;
    delete pMentoringMenu;
    delete pMRequestMenu;
    delete pMarryListMenu;
    delete pMarryInfoMenu;
    delete pMarrySkillMenu;
    delete pMarryQuestMenu;
    delete pMarryAskMenu;
    delete pSendRingMenu;
    delete pMarryNpcMenu;
    delete pFamilyInfoMenu;
    delete pFamilyMemberMenu;
    delete pFamilySkillMenu;
    delete pFamilyBuildMenu;
    delete pFamilyQuestMenu;
    delete pFamilyCreateMenu;
    delete pFamilyJoinMenu;
    delete pManorMenu;
    delete pManorAwardMenu;
    delete pOnlineAwardMenu;
    delete pMounthAwardMenu;
    delete pLvupAwardMenu;
    delete pLoginAwardMenu;
    delete pRechargeAwardMenu;
    delete pInviteAwardMenu;
    delete pFriendChooseMenu;
    delete pSelObjHandleMenu;
    delete pSelObjInfoMenu;
    delete pTeamDropMenu;
    delete pDropShowMenu;
    delete pWarRankMenu;
    delete pWarRankMenuEx;
    delete pWarRankRewardMenu;
    delete pEDuraMenu;
    delete pNASaleFilterMenu;
    delete pFishMenu;
    delete pFaqHelpMenu;
    delete pFaqHelpMenuEx;
    delete pRankDamageAwardMenu;
    delete pManorRecordMenu;
    if (pListEffect) pListEffect->Free();
    delete g_pSlaveMenuCtrl;
    // Emptying the slot lets the next MainMenu make a new controller, because the constructor
    // creates one just when the slot is null.
    g_pSlaveMenuCtrl = nullptr;
    // Only the one made here: a caller may have put its own in the slot since.
    if (g_pRankMenuCenter == s_ownRanks) g_pRankMenuCenter = nullptr;
    delete s_ownRanks;
    s_ownRanks = nullptr;
    // The test protects a newer menu: if the global already points at another object, it stays.
    if (pMainMenu == this) pMainMenu = nullptr;
}

// Sends nValue as the four-byte body of packet 50/115. Without a player there is nothing to send
// through and the click is dropped.
void MainMenu::IBtnDefaulEvent(int nValue) {
    if (!pChar) return;
    PacketWriter w(50, 115, 4);
    w.PutU32(0, static_cast<uint32_t>(nValue));
    pChar->SendPacket(w.Packet());
}

// Formats like printf into a 1024-byte buffer, so a longer tip is cut to 1023 bytes and the
// terminator. The arguments must match the format, as the compiler sees just an ellipsis.
void MainMenu::PopTipMsg(const char* format, ...) {
    if (!pMainToopTip || !format) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    pMainToopTip->ShowInterfaceTip(text);
}

// Shows the question first and stores the callback with its parameter afterwards, replacing those
// of an earlier question. pParam is handed over as a bare pointer, so it has to stay valid until
// the answer comes.
void MainMenu::PopAskMsgBox(const char* szText, AskFn pfnCallback, void* pParam, unsigned char byStyle) {
    pMessageBox->PopMsgbox(kAskTitle, szText, byStyle, true);
    pMessageBox->pfnCallback = pfnCallback;
    pMessageBox->pParam = pParam;
}

// Uses the same box as the questions. Both callback fields are cleared, so that closing a notice
// cannot run the callback of the question shown before it.
void MainMenu::PopSystemMsg(const char* szText, bool bWait) {
    if (!pMessageBox) return;
    pMessageBox->PopMsgbox(kSystemTitle, szText, bWait ? 9 : 0, true);
    pMessageBox->pfnCallback = nullptr;
    pMessageBox->pParam = nullptr;
}

void MainMenu::PopInputBox(const char* szTitle, const char* szText, unsigned char byInputType, InputFn pfnCallback,
                           void* pParam) {
    // Created on first use and then kept for later questions, so the input type and the callback
    // have to be set again on each call.
    if (!pInputBox) pInputBox = new MyInputBox();
    if (pInputBox->pEdit) pInputBox->pEdit->byStyle = byInputType;
    pInputBox->pfnCallback = pfnCallback;
    pInputBox->pParam = pParam;
    pInputBox->PopMsgbox(szTitle, szText, 0, true);
}

// Fills and opens the talk form and makes it the modal form. Null texts become empty captions,
// which also removes what the last speaker said.
void MainMenu::PopTalkMsg(const char* szName, const char* szText, int nSkin) {
    if (!pFormTalk) return;
    pFormTalk->Open(2);
    if (DComponent* name = pFormTalk->GetComponent("name")) name->SetCaption(szName ? szName : "", 1);
    if (DComponent* text = pFormTalk->GetComponent("txt")) text->SetCaption(szText ? szText : "", 0);
    DComponent* figure = pFormTalk->GetComponent("tx");
    // Skin 0 means a speaker without a figure. The component is hidden rather than left alone, as
    // it may still show the figure of an earlier talk.
    if (figure && nSkin == 0) {
        figure->SetVisible(false);
    } else if (figure) {
        // The skin number picks both the sheet and the action: skin 7 gives "skin/7/1.plist" and
        // "skin/7/stand/5".
        char sheet[64];
        char action[64];
        std::snprintf(sheet, sizeof sheet, "skin/%d/1.plist", nSkin);
        std::snprintf(action, sizeof action, "skin/%d/%s/5", nSkin, "stand");
        figure->SetCartoonAction(sheet, action, 600, 100, false);
        figure->SetVisible(true);
    }
    if (pMainInterface) pMainInterface->pModalForm = pFormTalk;
}

// Hands the modal state back to the form that the box had saved when it came up, then forgets that
// form, the callback and the parameter. The saved pointer must be read before it is cleared, or
// the form underneath would lose its modal state.
void MainMenu::CloseMessageBox() {
    MyMessageBox* box = pMessageBox;
    if (!box) return;
    if (pMainInterface) pMainInterface->pModalForm = box->pSaveModalForm;
    box->pSaveModalForm = nullptr;
    if (box->pForm) box->pForm->Close();
    box->pfnCallback = nullptr;
    box->pParam = nullptr;
}

// Starts the cast bar by filling in its fields; a cast that is still running is simply replaced
// and its callback lost. The non-zero start tick is what marks a cast as running, for IsCasting
// and StopCast alike.
void MainMenu::StartCast(unsigned long dwTime, const char* szText, CastFn pfnCallback, void* pParam, bool bModal) {
    CastMenu* cast = pCastMenu;
    cast->dwStartTick = xnGetTickCount();
    cast->dwTime = uint32_t(dwTime);
    // The buffer is zeroed and at most its size less one is copied, so the last byte stays zero
    // and a long text is cut but still terminated. A null text leaves the caption empty.
    std::memset(cast->szText, 0, sizeof cast->szText);
    if (szText) std::strncpy(cast->szText, szText, sizeof cast->szText - 1);
    cast->pParam = pParam;
    cast->bModal = bModal ? 1 : 0;
    cast->pfnCallback = pfnCallback;
}

// Cancels a cast without calling its callback. A stop that comes within kStopGuardMs of the start
// is ignored, so the cast runs on. The unsigned difference stays right when the tick counter
// wraps.
void MainMenu::StopCast() {
    if (pCastMenu->dwStartTick == 0) return;
    if (xnGetTickCount() - pCastMenu->dwStartTick > CastMenu::kStopGuardMs) pCastMenu->dwStartTick = 0;
}

bool MainMenu::IsCasting() { return pCastMenu->dwStartTick != 0; }

// Opens the spinner as the modal form and notes when the wait began. Update hides it once more
// than kWaitSpinMs have passed since that tick.
void MainMenu::ShowNetWaiting(int nElapsedMs) {
    if (!pFormWait) return;
    pFormWait->Open(1);
    if (pMainInterface) pMainInterface->pModalForm = pFormWait;
    // The start is moved back by the time already waited: with nElapsedMs = 3000 the spinner
    // expires three seconds sooner than with 0.
    dwWaitTick = xnGetTickCount() - uint32_t(nElapsedMs);
    if (dwWaitTick == 0) dwWaitTick = 1;  // 0 means no spinner
}

// Resetting the tick matters as much as closing the form, since Update tests the tick to decide
// whether a wait is still on.
void MainMenu::HideNetWaiting() {
    if (pFormWait) pFormWait->Close();
    dwWaitTick = 0;
}

// The per-frame refresh, to be called once a frame. Windows come first and the state derived from
// them after, so the badges, icons and closing rules below see what the windows have just settled.
void MainMenu::Update() {
    // One clock reading serves the spinner, the score popup and the blinking, so they agree within
    // a frame.
    const uint32_t now = xnGetTickCount();
    // Cleared before any window refreshes, so a mark set during one frame does not survive into
    // the next.
    byIdentityMark = 0;
    // 1. the windows with a per-frame refresh, in their fixed order
    Tick(pMiniMapMenu);
    Tick(pBagMenu);
    Tick(pEquipInfoMenu);
    Tick(pItemInfoMenu);
    Tick(pControlMenu);
    Tick(pEquipStarMenu);
    Tick(pEquipBoreMenu);
    Tick(pEquipInlayMenu);
    Tick(pEquipEatMenu);
    Tick(pEquipTransferMenu);
    Tick(pMapCopyMenu);
    Tick(pWindowAhead);
    Tick(pMCAwardMenu);
    Tick(pGreenModeMenu);
    Tick(pBankMenu);
    Tick(pLuckBetMenu);
    Tick(pWarMessageMenu);
    Tick(pSkillMenu);
    Tick(pSkillSPMenu);
    Tick(pNASaleMenu);
    Tick(pStoneComposeMenu);
    Tick(pGetNumMenu);
    Tick(pUserParamMenu);
    Tick(pUserTitleMenu);
    Tick(pAchievementAwardMenu);
    Tick(pMallMenu);
    Tick(pShopMenu);
    Tick(pWarRankMenu);
    Tick(pWarRankRewardMenu);
    Tick(pFastSellMenu);
    Tick(pTeamMenu);
    Tick(pTurntableMenu);
    Tick(pActivityMenu);
    Tick(pACBossMenu);
    Tick(pAppraiseMenu);
    Tick(pActivityJoinMenu);
    Tick(pOnlineAwardMenu);
    Tick(pLvupAwardMenu);
    Tick(pLoginAwardMenu);
    Tick(pMounthAwardMenu);
    Tick(pStarSysMenu);
    Tick(pAddFriendMenu);
    Tick(pFRequestMenu);
    Tick(pAchievementShowMenu);
    Tick(pACDegreeMenu);
    Tick(pChatMenu);
    Tick(pWTestRankMenu);
    Tick(pMissionMenu);
    Tick(pFriendMenu);
    Tick(pFamilyListMenu);
    Tick(pFamilyInfoMenu);
    Tick(pFamilyMemberMenu);
    Tick(pFamilySkillMenu);
    Tick(pFamilyBuildMenu);
    Tick(pFamilyJoinMenu);
    Tick(pFamilyQuestMenu);
    Tick(pChangePNameMenu);
    Tick(pManorMenu);
    Tick(pMailMenu);
    Tick(pFriendChooseMenu);
    Tick(pEDuraMenu);
    Tick(pMentoringMenu);
    Tick(pMRequestMenu);
    Tick(pFastEquipMenu);
    Tick(pFishMenu);
    Tick(pMakeSkillMenu);
    Tick(pMarryNpcMenu);
    Tick(pMarryListMenu);
    Tick(pMarryInfoMenu);
    Tick(pMarrySkillMenu);
    Tick(pMarryQuestMenu);
    Tick(pSendRingMenu);
    Tick(pWTestMenu);
    Tick(pSystemMessageMenu);
    Tick(pVipMenu);
    Tick(pRechargeMenu);
    // 2. the two global companions
    if (g_pSlaveMenuCtrl) g_pSlaveMenuCtrl->Update();
    if (g_pRankMenuCenter) g_pRankMenuCenter->Update();
    // 3. the pet and mount tabs and the rest
    Tick(pPetSkillMenu);
    Tick(pPetStrengthenMenu);
    Tick(pPetExchangeMenu);
    Tick(pPetVariatMenu);
    Tick(pPetGetMenu);
    Tick(pAutoMenu);
    Tick(pSettingMenu);
    Tick(pHorseFeedMenu);
    Tick(pHorseCultivateMenu);
    Tick(pHorseEatMenu);
    // The item chooser is reached through the chat window, so that window has to be tested before
    // its member is read.
    if (pChatMenu) Tick(pChatMenu->pItemChoose);
    // These two spell their refresh method Updata, so Tick, which calls Update, cannot serve them.
    if (pDropShowMenu) pDropShowMenu->Updata();
    if (pTeamDropMenu) pTeamDropMenu->Updata();
    Tick(pRechargeAwardMenu);
    // 4. the tracker's team tab and the fortress button
    if (IsOpen(pFormMain7))
        if (DComponent* page2 = pFormMain7->GetComponent("page2"))
            page2->SetVisible(pTeamMenu && pTeamMenu->GetTeamedCount() != 0);
    // Shown again on each frame, so hiding this button elsewhere lasts until the next Update at
    // most.
    if (DComponent* zy = Comp(pFormMain5, "zy")) zy->SetVisible(true);
    // 5. cast bar, effect follow-ups, help pages
    pCastMenu->Update();
    // Runs after the windows, so an effect started by one of them in this frame is already in the
    // list.
    _checkEffect();
    Tick(pFaqHelpMenu);
    Tick(pFaqHelpMenuEx);
    // 6. the spinner turns a 30-degree step every 100 ms, against the clock
    if (IsOpen(pFormWait))
        if (DComponent* spin = pFormWait->GetComponent("eff")) spin->SetSprRotation(360 - int(now / 100 % 12) * 30);
    // 7, 8. online-gift countdown and the HUD badges
    _updateBadges();
    // 9. repair warning
    _updateRepairWarning();
    // 10. combat-power popup
    _updateScorePopup(now);
    // 11. spinner expiry
    if (dwWaitTick != 0 && now - dwWaitTick > kWaitSpinMs) HideNetWaiting();
    // 12. the market's filter drop-down goes with the market
    if (pNASaleMenu && !IsOpen(pNASaleMenu->pForm) && pNASaleFilterMenu && IsOpen(pNASaleFilterMenu->pForm))
        pNASaleFilterMenu->pForm->Close();
    // 13. blinking HUD pictures
    _updateBlink(now);
    // 14 to 16. duel request, fishing start, team invitation
    _updateRequests();
    // 17. notice icons
    _updateNotices();
}

// Sets visibility and badges anew from the player's state on each call, with no memory of the last
// frame. A badge therefore goes out by itself when its cause is gone, and code elsewhere that sets
// one of these effects is overruled on the next frame.
void MainMenu::_updateBadges() {
    OnlineAwardCenter* online = pChar ? pChar->onlineAward : nullptr;
    // False without a player or without the award centre, and the tests of giftsLeft below are
    // what keep online from being read while null.
    const bool giftsLeft = online && online->byStep < kOnlineGifts;
    if (DComponent* time = Comp(pFormMain5, "time")) {
        time->SetVisible(giftsLeft);
        // At zero or less the text says the gift can be claimed. Otherwise it shows minutes and
        // seconds: 125 gives "02:05", and 3725 gives "62:05" because there is no hour part.
        if (giftsLeft && online->nRemain <= 0)
            time->SetCaption(kClaimable, 1);
        else if (giftsLeft)
            time->SetCaptionEx("%02d:%02d", 1, online->nRemain / 60, online->nRemain % 60);
    }
    if (DComponent* zx = Comp(pFormMain5, "zx")) {
        zx->SetVisible(giftsLeft);
        zx->SetEffect(giftsLeft && online->byCanGet ? kBadge : 0, 1);
    }
    // One badge stands for three awards, so it stays lit until the last of the monthly, level and
    // login gifts is gone.
    const bool award = pChar && ((pChar->monthAward && pChar->monthAward->byGiftReady) ||
                                 (pChar->lvupAward && pChar->lvupAward->byCanGet) ||
                                 (pChar->loginAward && pChar->loginAward->byCanGet));
    if (DComponent* jl = Comp(pFormMain5, "jl")) jl->SetEffect(award ? kBadge : 0, 1);
    DForm* fort = pFortMenu ? pFortMenu->pForm : nullptr;
    // Lit while the level is above both starLv and 10. Level 11 with starLv 5 lights it (11 > 10),
    // level 11 with starLv 11 does not, and level 10 never does.
    const bool starShine = pChar && pChar->GetLevel() > std::max<int>(pChar->starLv, 10);
    const bool greenShine = pGreenModeMenu && pGreenModeMenu->CheckShine();
    if (DComponent* ps = Comp(fort, "ps")) ps->SetEffect(starShine ? kBadgeFort : 0, 1);
    if (DComponent* jjc2 = Comp(fort, "jjc2")) jjc2->SetEffect(greenShine ? kBadgeFort : 0, 1);
    // The HUD button sums up the two badges inside the fortress window, so the player sees from
    // outside that one of them is lit.
    if (DComponent* zy = Comp(pFormMain5, "zy")) zy->SetEffect(starShine || greenShine ? kBadge : 0, 1);
    if (DComponent* sc = Comp(pFormMain5, "sc")) {
        RechargeAwardCenter* recharge = pChar ? pChar->rechargeAward : nullptr;
        // Starts as true just when the recharge centre exists. Without it the loop does not run
        // and the button stays visible, instead of vanishing because nothing was found unclaimed.
        bool allTaken = recharge != nullptr;
        for (int i = 0; recharge && i < RechargeAwardCenter::kGifts; i++)
            if (!recharge->byClaimed[i]) allTaken = false;
        if (allTaken) {
            sc->SetEffect(0, 1);
            sc->SetVisible(false);
        } else {
            sc->SetVisible(true);
            // A gift waiting to be claimed selects one badge; with none waiting the button still
            // carries the other, until all gifts are taken.
            sc->SetEffect(recharge && recharge->byUnclaimed ? kBadge : kBadgeRecharge, 1);
        }
    }
}

// Compares the repair flag with the window's own state, so Open and Close are called when the two
// differ and not on each frame. Closing the window while the flag is set brings it back on the
// next frame.
void MainMenu::_updateRepairWarning() {
    if (!pEDuraMenu || !pChar || !pChar->itemCenter) return;
    const bool low = pChar->itemCenter->byRepair != 0;
    if (low && !IsOpen(pEDuraMenu->pForm))
        pEDuraMenu->Open();
    else if (!low && IsOpen(pEDuraMenu->pForm))
        pEDuraMenu->Close();
}

// Plays the popup in three stages by the time since it was first seen open: the old score, a count
// up to the new one, then the new score until the form closes.
void MainMenu::_updateScorePopup(uint32_t now) {
    if (!IsOpen(pFormScore)) return;
    // The first frame that finds the form open just stamps the time. Zero is reserved for "not
    // started", so a clock reading of zero is stored as 1.
    if (dwScoreTick == 0) {
        dwScoreTick = now;
        if (dwScoreTick == 0) dwScoreTick = 1;
        return;
    }
    const uint32_t d = now - dwScoreTick;
    if (d >= kScoreCloseMs) {
        pFormScore->Close();
        // Must be reset together with the close, or the next popup would be measured from this
        // one's start and close at once.
        dwScoreTick = 0;
        return;
    }
    DComponent* number = pFormScore->GetComponent("moneyC3");
    DComponent* up = pFormScore->GetComponent("up");
    // Widened: the server's values may be anything, the difference of two scores too.
    const int64_t score = pChar ? pChar->GetScore() : 0;
    // The gain was put into the tag by ShowScoreUp as a plain number, so it is cast back and must
    // not be used as a pointer.
    const int64_t gain = number ? int64_t(reinterpret_cast<intptr_t>(number->GetTag())) : 0;
    // With a score of 1200 and a gain of 200 this shows 1000 at first, 1100 halfway through the
    // count (1000 + 200 * 1/2) and 1200 from its end on. The multiplication comes before the
    // division, since the fraction alone would round down to 0.
    const long long shown = d < kScoreShowMs                  ? score - gain
                            : d < kScoreShowMs + kScoreCountMs ? score - gain + gain * int64_t(d - kScoreShowMs) / kScoreCountMs
                                                               : score;
    if (number) number->SetCaptionEx("%lld", 0, shown);
    if (!up) return;
    // Shows the part still to be counted, so the two figures add up to the score: "1000 +200",
    // then "1100 +100". After the count the text is emptied.
    if (d < kScoreShowMs + kScoreCountMs)
        up->SetCaptionEx("+%lld", 0, static_cast<long long>(score - shown));
    else
        up->SetCaption("", 0);
}

void MainMenu::_updateBlink(uint32_t now) {
    // The phase comes from the clock alone: it is true for kBlinkMs, then false for as long. All
    // pictures below change together and no blink state has to be stored.
    const bool first = (now / kBlinkMs) % 2 == 0;
    if (!pControlMenu) return;
    if (DComponent* up = pControlMenu->pSkillUp; up && up->bVisible) up->SetViewSpr(first ? "BT_LVUP.png" : "BT_LVUP1.png");
    if (DComponent* mail = pControlMenu->pMail; mail && pChar && pChar->IsNewMail())
        mail->SetViewSpr(first ? "BT_MALL.png" : "BT_MALL1.png");
    // Unlike the two pictures above, this one is also shown and hidden here, following the
    // player's fortNotice.
    if (DComponent* cs = pControlMenu->pManor) {
        const bool notice = pChar && pChar->fortNotice;
        cs->SetVisible(notice);
        if (notice) cs->SetViewSpr(first ? "BT_ZY_CS1.png" : "BT_ZY_CS2.png");
    }
}

// Turns flags raised on the player into icons and windows. Expired requests are dropped first, so
// an icon does not stay up for a request that has just been refused.
void MainMenu::_updateRequests() {
    if (!pChar) return;
    // Requests past their wait (duel 14 s, team 29 s) are refused on the player's behalf.
    pChar->CheckPendingRequests();
    // Passes the flag's current state on each frame, so the icon comes and goes with the pending
    // request.
    if (pFastEquipMenu) pFastEquipMenu->FollowIcon(pFastEquipMenu->pDuel, pChar->duelPending != 0);
    // A one-time signal: it is cleared after use, or the fishing window would be opened again on
    // each frame. A mounted player's ride request goes out before the window opens.
    if (pChar->fishOpen) {
        if (pChar->horseCenter && pChar->horseCenter->byRide) pChar->horseCenter->RequestRide(false, true);
        if (pFishMenu) pFishMenu->Open();
        pChar->fishOpen = 0;
    }
    if (pFastEquipMenu) pFastEquipMenu->FollowIcon(pFastEquipMenu->pTeam, pChar->teamPending != 0);
}

// Raises the notice icons from state held by the marriage, friends and mentoring parts. ShowIcon
// just brings an icon up, while FollowIcon is given the state and can take it away too.
void MainMenu::_updateNotices() {
    if (pFastEquipMenu && pChar) {
        // "fq" and "add" are taken away by their own click, which also clears the notice.
        if (pChar->marryClient && pChar->marryClient->byMsgWaiting) pFastEquipMenu->ShowIcon(pFastEquipMenu->pMarry);
        if (pFriendMenu && pFriendMenu->byGiftNotice) pFastEquipMenu->ShowIcon(pFastEquipMenu->pStamina);
        if (pChar->mentoring) pFastEquipMenu->FollowIcon(pFastEquipMenu->pMentorGift, pChar->mentoring->CheckGift() != 0);
    }
    // Kept outside the block above because it needs no player.
    if (pFastEquipMenu) pFastEquipMenu->UpdateActivityIcon();
    if (pChar && pChar->activityCenter) pChar->activityCenter->OpenActWarnMenu();
}

void MainMenu::UpdateSec() {}

void MainMenu::UpdateMin() {}

// Starts a screen effect and enters its id in the list, which is how _checkEffect learns that a
// follow-up may be due. The form is opened last, when the effect is already set.
void MainMenu::PlayEffect(int nEffect) {
    nPlayEffect = nEffect;
    ++nPlayEffectCnt;
    xnListAddInt(pListEffect, nEffect);
    if (DComponent* eff = Comp(pFormEff, "eff")) {
        // A finished effect still holds its slot; clearing it first lets the same id play again.
        if (CObjButton::IsEffectPlaying(eff, nEffect) == 0) eff->SetEffect(0, 1);
        eff->SetEffect(nEffect, 1);
    }
    if (pFormEff) pFormEff->Open(1);
}

// Finds the listed effects that have ended, runs their follow-ups and closes the form when nothing
// plays any more. It does nothing while the form is closed, so the list waits until it is open.
void MainMenu::_checkEffect() {
    if (!IsOpen(pFormEff)) return;
    DComponent* eff = pFormEff->GetComponent("eff");
    const int any = CObjButton::HasEffectPlaying(eff);
    // A negative result gives no answer about what is playing, so the list and the form are left
    // as they are.
    if (any < 0) return;
    // Goes from the end to the front, so deleting an entry does not shift those still to be looked
    // at.
    for (int i = pListEffect->nCount - 1; i >= 0; i--) {
        const int id = xnListGetInt(pListEffect, i);
        if (CObjButton::IsEffectPlaying(eff, id) == 1) continue;
        // The entry is removed before its follow-up runs, because that may call PlayEffect and add
        // to the same list.
        pListEffect->Delete(i);
        _effectFinished(id);
    }
    // Closed last so that a follow-up effect keeps the form up.
    if (CObjButton::HasEffectPlaying(eff) == 0) {
        // Whatever is still listed is dropped with the form, so no old id gets its follow-up when
        // the form next opens.
        pFormEff->Close();
        while (pListEffect->nCount > 0) pListEffect->Delete(pListEffect->nCount - 1);
    }
}

// The follow-up for an effect that has ended; ids without a case simply end.
void MainMenu::_effectFinished(int id) {
    char text[256];
    switch (id) {
    case kEffArenaIntro:
        PlayEffect(kEffArenaGo);
        break;
    case kEffArenaWin:
        // nTempPos must hold the new rank by the time the effect ends: a value of 12 is what the
        // sentence then names.
        std::snprintf(text, sizeof text, kArenaWin, nTempPos);
        // Passes this as the parameter, which is not used as an object: being non-null, it makes
        // the player's answer count in fun_cbLeaveWarRank.
        PopAskMsgBox(text, fun_cbLeaveWarRank, this, 0);
        break;
    case kEffArenaLose: {
        // Maps 51 to 56 get the dream wording and all others the arena wording, including 0, which
        // stands in when there is no map centre.
        const int map = g_pMapCenter ? g_pMapCenter->mapId : 0;
        PopAskMsgBox(map >= 51 && map <= 56 ? kDreamLose : kArenaLose, fun_cbLeaveWarRank, nullptr, 0);
        break;
    }
    case kEffLevelUp:
        // From level 9 on, three bursts are started at the middle of the screen, with motions 2, 3
        // and 4.
        if (pChar && pChar->GetLevel() >= 9 && g_pMapCenter)
            for (uint8_t motion = 2; motion <= 4; motion++)
                g_pMapCenter->PlayerParticle(g_nDFScreenWidth / 2, g_nDFScreenHeight / 2, kParticleMs, motion);
        break;
    default:
        break;
    }
}

// Leaves the arena on answer 1, or on any answer when param is null. After a win param is the
// menu, so another answer lets the player stay; after a defeat it is null and the player leaves
// whatever was pressed.
void MainMenu::fun_cbLeaveWarRank(void* param, int answer) {
    if (!(answer == 1 || !param) || !pChar) return;
    pChar->SendCmd(50, 34);
    if (g_pMapCenter) g_pMapCenter->HoldLeaveFiguresAhead();
}

// Opens the score popup for a rise and nothing else. A before of 0 is taken as no earlier score,
// so the first value received does not appear as a huge gain; equal or lower scores are ignored as
// well.
void MainMenu::ShowScoreUp(int before, int after) {
    if (before == 0 || after <= before || !pFormScore) return;
    if (DComponent* number = pFormScore->GetComponent("moneyC3")) {
        number->SetCaptionEx("%d", 0, after);
        // Stores the gain for _updateScorePopup: going from 1000 to 1200 puts 200 in the tag. Both
        // values are widened before subtracting, since the difference of two ints may not fit an
        // int.
        number->SetTag(reinterpret_cast<void*>(intptr_t(int64_t(after) - int64_t(before))));
    }
    pFormScore->Open(7);
}

// Maps a window id from the server to the window it opens. An id without a case is ignored, so an
// unfamiliar one does no harm.
void MainMenu::OpenServerWindow(uint32_t id) {
    switch (id) {
    case 1001:
        if (pBankMenu) pBankMenu->Open();
        break;
    case 1002:
        if (pNASaleMenu) pNASaleMenu->OpenForm();
        break;
    case 1005:
        if (pLuckBetMenu) pLuckBetMenu->OpenForm();
        break;
    default:
        break;
    }
}
