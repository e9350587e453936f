/*
 * Builds the social windows one after another and then requires that no form or component they
 * looked up by name was absent from the interface data. A renamed or dropped component thus shows
 * up here by name, before a window test stumbles over an empty pointer. Nothing is opened or
 * clicked, so only lookups made while the windows are built or destroyed are covered.
 */
#include "social/WindowFixture.h"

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

namespace {

using SocialFormsTest = WindowFixture;

// Every form and component the social windows look up is in the client's interface file.
TEST_F(SocialFormsTest, EveryLookedUpFormAndComponentExists) {
    {
        // The windows are wanted only for what their constructors look up. The inner block
        // destroys them, in reverse order, before the misses are read. A window that is not
        // declared here goes unchecked, so a new one needs its own line.
        ChatMenu chat;
        SimpleChatMenu simple;
        SystemMessageMenu system;
        WarMessageMenu war;
        MailMenu mail;
        FriendMenu friends;
        FamilyListMenu guilds;
        AddFriendMenu add;
        FRequestMenu requests;
        FriendChooseMenu chooser;
        FamilyJoinMenu join;
        FamilyInfoMenu info;
        FamilyMemberMenu members;
        FamilySkillMenu skills;
        FamilyBuildMenu builds;
        FamilyQuestMenu quests;
        FamilyCreateMenu create;
        FamilyNoticeMenu notice;
        MapCopyDropMenu drops;
        MentoringMenu mentoring;
        MRequestMenu mrequests;
        SendRingMenu ring;
        MarryNpcMenu npc;
        MarryAskMenu ask;
        MarryListMenu marryList;
        MarryInfoMenu marryInfo;
        MarrySkillMenu marrySkill;
        MarryQuestMenu marryQuest;
        TeamMenu team;
        TeamDropMenu teamDrop;
        DropShowMenu dropShow;
        MapCopyMenu copies;
    }
    // The list of misses is shared by all lookups, so one check is enough, and the failure message
    // carries what Missing reports.
    EXPECT_TRUE(FormLookup::Misses().empty()) << Missing();
}

}  // namespace
