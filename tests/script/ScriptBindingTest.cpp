#include "social/WindowFixture.h"

#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "script/ClientLuaManager.h"
#include "script/LuaEngine.h"
#include "state/PlayerPacket.h"
#include "state/StatePackets.h"
#include "support/GbkText.h"
#include "state/TipCapture.h"
#include "ui/DToopTipCenter.h"
#include "world/MapAIObj.h"
#include "world/MapControl.h"

namespace {

lua_State* L() { return LuaEngine::defaultEngine()->getLuaState(); }

// The game's classes as the scripts see them, over the client's forms, a player record and
// the main menu, with requests read back from a loopback server.
class ScriptBindingTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        LuaEngine::end();
        ClientLuaManager::sharedHD();
    }
    void TearDown() override {
        LuaEngine::end();
        WindowFixture::TearDown();
    }
    // Runs a chunk; "" when it ran, else its error message. The stack is left as found.
    std::string Run(const std::string& code) {
        const int top = lua_gettop(L());
        std::string error;
        if (luaL_dostring(L(), code.c_str()) != 0) {
            const char* s = lua_tostring(L(), -1);
            error = s ? s : "(no message)";
        }
        lua_settop(L(), top);
        return error;
    }
    std::string Global(const char* name) {
        lua_getglobal(L(), name);
        const char* s = lua_tostring(L(), -1);
        std::string out = s ? s : (lua_isboolean(L(), -1) ? (lua_toboolean(L(), -1) ? "true" : "false") : "(nil)");
        lua_pop(L(), 1);
        return out;
    }
};

TEST_F(ScriptBindingTest, ArgumentsAreCheckedByKindAndCountWithTheFunctionsName) {
    ASSERT_EQ(Run("form = DInterface:GetDefault():GetDForm('zudui'); c = form:GetComponent('name1')"), "");
    const struct {
        const char* call;
        const char* error;  // "" = runs
    } cases[] = {
        {"c:SetCaption('x', 1)", ""},
        {"c:SetCaption('x')", "error in function 'SetCaption'."},        // one missing
        {"c:SetCaption('x', 1, 2)", "error in function 'SetCaption'."},  // one too many
        {"c:SetCaption(1, 'x')", "error in function 'SetCaption'."},
        {"form:Open(1)", "error in function 'Open'."},  // a number is no box
        {"form:Open(UserData:GetDefault():GetServerTime())", "error in function 'Open'."},  // the wrong box
        {"form:Open(UserData:GetDefault():GetHomeCopyLv())", ""},
        {"UserData.GetLevel(nil)", "invalid 'self' in function 'GetLevel'"},
        {"DComponent.SetVisible(nil, true)", "invalid 'self' in function 'SetVisible'"},
        {"c:SetSelectSpr('pic.png')", ""},  // the flag may be left out
        {"c:SetSelectSpr('pic.png', 1)", "error in function 'SetSelectSpr'."},
    };
    for (const auto& c : cases) {
        const std::string error = Run(c.call);
        if (*c.error == 0)
            EXPECT_EQ(error, "") << c.call;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
    }
    EXPECT_TRUE(Form("zudui")->bOpened);  // the one good Open went through
}

TEST_F(ScriptBindingTest, RenamedFunctionsNameThemselvesAsScriptsCallThem) {
    // The three functions bound under another name than their own report the script's name
    // for a null object as for bad arguments.
    const struct {
        const char* call;
        const char* self;
        const char* args;
    } cases[] = {
        {"MainMenu.PopTipMsg(nil, 'x')", "invalid 'self' in function 'PopTipMsg'", "MainMenu:GetDefault():PopTipMsg({})"},
        {"UserData.CheckLoadCfgOk(nil)", "invalid 'self' in function 'CheckLoadCfgOk'",
         "UserData:GetDefault():CheckLoadCfgOk(1)"},
        {"DInterface.CloseAllFormBut(nil, 10, 1)", "invalid 'self' in function 'CloseAllFormBut'",
         "DInterface:GetDefault():CloseAllFormBut(10)"},
    };
    for (const auto& c : cases) {
        const std::string self = Run(c.call);
        EXPECT_NE(self.find(c.self), std::string::npos) << c.call << ": " << self;
        const std::string self_ = c.self;
        const std::string name = self_.substr(self_.find("function ") + 9);
        const std::string args = Run(c.args);
        EXPECT_NE(args.find("error in function " + name + "."), std::string::npos) << c.args << ": " << args;
    }
}

TEST_F(ScriptBindingTest, BoxesAreTypeNamesWithoutClassTables) {
    // The classes are tables; the boxes and the types only named are nothing a script can reach.
    for (const char* cls : {"UserData", "MainMenu", "DComponent", "DForm", "DInterface", "MObjAIModel", "MapAIObj",
                            "MapSprObj", "MapControl"}) {
        ASSERT_EQ(Run(std::string("kind = type(") + cls + ")"), "");
        EXPECT_EQ(Global("kind"), "table") << cls;
    }
    for (const char* name : {"BYTE", "WORD", "DWORD", "MAKE_SKILL_TYPE", "PacketListener", "MapObj", "ZPacket",
                             "ChatInfo", "DCompEffect"}) {
        ASSERT_EQ(Run(std::string("kind = type(") + name + ")"), "");
        EXPECT_EQ(Global("kind"), "nil") << name;
    }
    // Boxes still come out typed and go back in; many of them dropped at once are all freed.
    ASSERT_EQ(Run("me = UserData:GetDefault()\n"
                  "for i = 1, 200 do local lv = me:GetHomeCopyLv(); local t = me:GetServerTime() end\n"
                  "lv = me:GetHomeCopyLv(); lvType = tolua.type(lv)\n"
                  "collectgarbage('collect')"),
              "");
    EXPECT_EQ(Global("lvType"), "BYTE");
    EXPECT_EQ(Run("DInterface:GetDefault():GetDForm('zudui'):Open(lv)"), "");
}

TEST_F(ScriptBindingTest, TheRecordsGettersReadWhatItsPacketsStored) {
    namespace PP = PlayerPacket;
    PacketCopy identity(50, PP::CMD_IDENTITY, Bytes().u32(77).u8(2).u8(0).u8(1).raw(std::string(20, 'q')));
    ASSERT_EQ(player->PacketProcess(identity.packet), 1);
    PacketCopy money(50, PP::CMD_VALUE, Bytes().u8(PP::VAL_MONEY).u32(1234));
    ASSERT_EQ(player->PacketProcess(money.packet), 1);
    player->level = 1;
    ASSERT_EQ(Run("local u = UserData:GetDefault()\n"
                  "seen = u:GetName() .. ',' .. u:GetUin() .. ',' .. u:GetJob() .. ',' .. u:GetMoney() .. ',' .. u:GetLevel()"),
              "");
    EXPECT_EQ(Global("seen"), std::string(19, 'q') + ",77,2,1234,1");
    // No record behind the call, or a receiver of another type, is a script error.
    EXPECT_NE(Run("none = UserData.GetMoney(nil)").find("invalid 'self' in function 'GetMoney'"), std::string::npos);
    EXPECT_NE(Run("UserData.GetMoney(5)"), "");
}

TEST_F(ScriptBindingTest, BoxesComeFromTheGameAndGoBackIntoIt) {
    player->level = 37;
    player->friendOnline[77] = true;
    ASSERT_EQ(Run("me = UserData:GetDefault(); lv = me:GetHomeCopyLv(); t = me:GetServerTime()\n"
                  "lvType = tolua.type(lv); tType = tolua.type(t)\n"
                  "online = me:CheckFriendOnline(t)"),
              "");
    EXPECT_EQ(Global("lvType"), "BYTE");
    EXPECT_EQ(Global("tType"), "DWORD");
    EXPECT_EQ(Global("online"), "false");
    // A box is never made from a number, and boxes of the other kinds do not fit.
    EXPECT_NE(Run("me:CheckFriendOnline(77)"), "");
    EXPECT_NE(Run("me:CheckFriendOnline(lv)"), "");
    EXPECT_NE(Run("b = BYTE()"), "");
    // The level box opens a form with that effect; the values read as the record holds them.
    ASSERT_EQ(Run("DInterface:GetDefault():GetDForm('zudui'):Open(lv)"), "");
    EXPECT_EQ(Form("zudui")->byOpenEffect, 37);
    ASSERT_EQ(Run("level = me:GetLevel(); uin = me:GetUin(); name = me:GetName()"), "");
    EXPECT_EQ(Global("level"), "37");
    // Dropped boxes are collected.
    EXPECT_EQ(Run("lv = nil; t = nil; collectgarbage('collect')"), "");
}

TEST_F(ScriptBindingTest, BothFormsOfTheTeamRequestAndABadOne) {
    Connect();
    player->uin = 5;
    player->level = 7;
    ASSERT_EQ(Run("me = UserData:GetDefault(); seven = me:GetHomeCopyLv()"), "");
    player->level = 4;
    ASSERT_EQ(Run("four = me:GetHomeCopyLv()"), "");
    EXPECT_EQ(Run("me:SendTeamState(four, seven)"), "");
    EXPECT_EQ(Run("me:SendTeamState(four, 'Ann', seven)"), "");
    const std::string bad = Run("me:SendTeamState(four, 'Ann')");
    EXPECT_NE(bad.find("error in function 'SendTeamState'."), std::string::npos) << bad;
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{4, 7, 7}));
    EXPECT_EQ(sent[1].payload, (std::vector<uint8_t>{4, 7, 'A', 'n', 'n', 0, 0}));
}

TEST_F(ScriptBindingTest, PositionsTruncateAndOnlyTheComponentsSetPosAnswers) {
    ASSERT_EQ(Run("c = DInterface:GetDefault():GetComponent('zudui', 'name1')\n"
                  "changed = c:SetPos(1.9, -1.9, 0); x = c:GetPosX(); y = c:GetPosY()\n"
                  "f = DInterface:GetDefault():GetDForm('zudui'); formAnswer = f:SetPos(3, 4, 0)"),
              "");
    EXPECT_EQ(Global("x"), "1");
    EXPECT_EQ(Global("y"), "-1");
    EXPECT_EQ(Global("changed"), "true");
    EXPECT_EQ(Global("formAnswer"), "(nil)");
}

TEST_F(ScriptBindingTest, CloseAllFormButSparesOneLayerAndGivesItBack) {
    DForm* low = Form("zudui");
    DForm* chat = Form("zuduidiaoluo");
    ASSERT_TRUE(low && chat);
    const uint8_t chatLayer = 10;
    chat->byZOrder = chatLayer;
    ASSERT_NE(low->byZOrder, chatLayer);
    for (int count : {1, 5}) {  // a count past the one entry reads only that entry
        low->Open(1);
        chat->Open(1);
        ASSERT_EQ(Run("kept = DInterface:GetDefault():CloseAllFormBut(" + std::to_string(chatLayer) + ", " +
                      std::to_string(count) + ")"),
                  "");
        EXPECT_EQ(Global("kept"), std::to_string(chatLayer));
        EXPECT_FALSE(low->bOpened) << count;
        EXPECT_TRUE(chat->bOpened) << count;
    }
    ASSERT_EQ(Run("DInterface:GetDefault():CloseAllFormBut(" + std::to_string(chatLayer) + ", 0)"), "");
    EXPECT_FALSE(chat->bOpened);  // a count of 0 spares nothing
}

TEST_F(ScriptBindingTest, ATipFromAScriptIsShownAsItStands) {
    TakeLastTip();
    ASSERT_EQ(Run("MainMenu:GetDefault():PopTipMsg('%s%n%d')"), "");
    EXPECT_EQ(TakeLastTip(), "%s%n%d");
}

TEST_F(ScriptBindingTest, ConstantsAndObjectsTheScriptsOwn) {
    ASSERT_EQ(Run("h = INTERFACE_EVENT_HANDSIGN; i = FORM_ZORDER_ITEMSHOW; w = FORM_ZORDER_NET_WAIT\n"
                  "p = MAPPLATE_SIZE; s = MAX_SKILL_ICON; d = OBJ_ACTION_DEAD"),
              "");
    EXPECT_EQ(Global("h"), "100");
    EXPECT_EQ(Global("i"), "22");
    EXPECT_EQ(Global("w"), "999");
    EXPECT_EQ(Global("p"), "128");
    EXPECT_EQ(Global("s"), "35");
    EXPECT_EQ(Global("d"), "7");
    // Made and dropped, made and deleted, copied and deleted.
    EXPECT_EQ(Run("local c = DComponent('tmp'); c:SetCaption('x', 0); c = nil; collectgarbage('collect')"), "");
    EXPECT_EQ(Run("local f = DForm:new('tmp'); f:delete()"), "");
    EXPECT_EQ(Run("local o = MapAIObj(); local a = o:GetAction(); o = nil; collectgarbage('collect')"), "");
    EXPECT_EQ(Run("local c = DInterface:GetDefault():GetComponent('zudui', 'name1'):BeCopy(); c:delete()"), "");
    // Nil where an object is declared reaches the game as null and does no harm.
    EXPECT_EQ(Run("local o = MapAIObj(); o:SetNAtk(nil); o:SetSkillAtk(nil); o:SetTalkInfo(nil)\n"
                  "UserData:GetDefault():_clickNpc(nil); DInterface:GetDefault():RequestOpen(nil)"),
              "");
    // A script loading the tables again while they load returns instead of waiting forever.
    player->tablesLoaded = 0;
    EXPECT_EQ(Run("UserData:GetDefault():CheckLoadCfgOk()"), "");
}

} // namespace

namespace {

// The client's own scripts, loaded as the game loads them, answering the server's script
// packet through the bindings.
TEST_F(ScriptBindingTest, TheShippedPacketScriptGreetsThePlayerByNameAndLevel) {
    ClientLuaManager* scripts = ClientLuaManager::sharedHD();
    for (const char* file : {"Script/event.lua", "Script/update.lua", "Script/packet.lua"}) {
        std::string path = file;
        ASSERT_EQ(scripts->DoFile(&path[0]), 0) << file;
    }
    std::memcpy(player->name, "Aldo", 5);
    player->level = 12;
    auto script = [&](int32_t kind) {
        Bytes b;
        b.u32(0).i32(kind).i32(0).i32(0).i32(0).i32(0);
        PacketCopy p(UserData::kGroup, 125, b);
        EXPECT_EQ(player->PacketProcess(p.packet), 1);
    };
    TakeLastTip();
    script(1);
    EXPECT_EQ(TakeLastTip(), "Aldo" + GbkText("，欢迎回来！当前等级 ") + "12");
    script(7);  // a kind the script does not know: nothing shown
    EXPECT_EQ(TakeLastTip(), "");
    EXPECT_EQ(Global("scriptPackets"), "2");
}

// The shipped form and per-frame hooks tell the log what they see: each form's openings,
// and the player's gold and level as they change from frame to frame in the world.
TEST_F(ScriptBindingTest, TheShippedScriptsLogFormOpeningsAndGoldAndLevelChanges) {
    std::vector<std::string> said;
    engine::setLogSink(
        [](engine::LogLevel, const std::string& text, void* user) {
            if (text.compare(0, 8, "script: ") == 0) static_cast<std::vector<std::string>*>(user)->push_back(text.substr(8));
        },
        &said);
    ClientLuaManager* scripts = ClientLuaManager::sharedHD();
    for (const char* file : {"Script/event.lua", "Script/update.lua", "Script/packet.lua"}) {
        std::string path = file;
        ASSERT_EQ(scripts->DoFile(&path[0]), 0) << file;
    }
    DForm* chat = pMainInterface->GetDForm("liaotian");
    DForm* friends = pMainInterface->GetDForm("haoyou");
    ASSERT_TRUE(chat && friends);
    chat->Open(0);
    chat->Close();
    friends->Open(0);
    chat->Open(0);
    chat->Open(0);  // already open: no hook
    const std::vector<std::string> opened = {"form liaotian opens, time 1 (1 openings in all)",
                                             "form haoyou opens, time 1 (2 openings in all)",
                                             "form liaotian opens, time 2 (3 openings in all)"};
    EXPECT_EQ(said, opened);
    said.clear();

    // Before the own figure stands on a map nothing is followed.
    MapControl* before = g_pMapCenter;
    MapControl map;
    MapAIObj me;
    g_pMapCenter = &map;
    player->money = 1500;
    player->level = 3;
    scripts->Update();
    map.myObj = &me;
    scripts->Update();  // the first frame in the world: what it holds is where it starts
    scripts->Update();
    player->money = 1250;
    scripts->Update();
    player->money = 1750;
    player->level = 4;
    scripts->Update();
    scripts->Update();
    map.myObj = nullptr;
    g_pMapCenter = before;
    engine::setLogSink(nullptr, nullptr);
    const std::vector<std::string> followed = {"gold 1500 -> 1250 at frame 4", "gold 1250 -> 1750 at frame 5",
                                               "level 3 -> 4 at frame 5"};
    EXPECT_EQ(said, followed);
    // A value that is no string still prints, tab-separated.
    said.clear();
    engine::setLogSink(
        [](engine::LogLevel, const std::string& text, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(text); },
        &said);
    EXPECT_EQ(Run("print('a', 2, nil, true)"), "");
    engine::setLogSink(nullptr, nullptr);
    EXPECT_EQ(said, std::vector<std::string>{"script: a\t2\tnil\ttrue"});
}

} // namespace
