/*
 * Checks the parser that turns the text of an input script into steps, each with a frame, its
 * source line and either an input event, a screenshot or a wait. Good scripts are compared field
 * by field and bad ones by their exact message, so the wording of the errors is fixed here too.
 * Scripts are UTF-8, while texts to be matched against the game are held in GBK after parsing. No
 * game runs: waits and aimed touches are checked only as parsed data, along with the two static
 * helpers, NamesMap and PartByText, that interpret them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputScript.h"
#include "support/TempDir.h"

namespace {

using Kind = host::DesktopEvent::Kind;

// Several steps may share a frame and keep the order of the script, which is why the result is
// compared by position and not looked up by frame.
TEST(InputScriptTest, GoodLinesBecomeStepsInOrder) {
    // Holds the forms that must be tolerated: a comment, a blank line, a Windows line end, leading
    // spaces and non-ASCII text. Only the one space after `text` is a separator, so "text  two
    // words" types " two  words" with its first space and its inner double space.
    const std::string text =
        "# the login form\n"
        "\n"
        "1 down 0 0\r\n"
        "1 move 960 640\n"
        "2 up 480.5 320\n"
        "2 text  two  words\n"
        "3 text 名字\n"
        "3 key backspace\n"
        "3 key enter\n"
        "   4 key escape\n"
        "4 shot login-form_2\n";
    host::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    struct Want {
        int frame, line;
        Kind kind;
        float x, y;
        std::string text;
        bool shot;
    };
    // The last row is the screenshot: its kind and coordinates are filler, since the loop stops at
    // the shot flag before comparing them.
    const std::vector<Want> want = {
        {1, 3, Kind::TouchBegan, 0, 0, "", false},       {1, 4, Kind::TouchMoved, 960, 640, "", false},
        {2, 5, Kind::TouchEnded, 480.5f, 320, "", false}, {2, 6, Kind::Text, 0, 0, " two  words", false},
        {3, 7, Kind::Text, 0, 0, "名字", false},           {3, 8, Kind::Backspace, 0, 0, "", false},
        {3, 9, Kind::Enter, 0, 0, "", false},             {4, 10, Kind::Escape, 0, 0, "", false},
        {4, 11, Kind::TouchBegan, 0, 0, "", true},
    };
    // Must be an ASSERT, as the loop below indexes the steps by the size of `want`.
    ASSERT_EQ(script.steps().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const host::ScriptStep& s = script.steps()[i];
        EXPECT_EQ(s.frame, want[i].frame) << i;
        EXPECT_EQ(s.line, want[i].line) << i;
        EXPECT_EQ(s.shot, want[i].shot) << i;
        // A screenshot carries no input event, so there is nothing further to compare.
        if (s.shot) continue;
        EXPECT_EQ(s.event.kind, want[i].kind) << i;
        // Exact float comparison works here because 480.5 and the whole numbers have exact float
        // values.
        EXPECT_EQ(s.event.x, want[i].x) << i;
        EXPECT_EQ(s.event.y, want[i].y) << i;
        EXPECT_EQ(s.event.text, want[i].text) << i;
    }
    EXPECT_EQ(script.steps().back().shotName, "login-form_2");
    EXPECT_EQ(script.lastFrame(), 4);
    // The text, backspace and enter of frame 3. A frame without steps, even one past the end,
    // gives an empty list and not an error.
    EXPECT_EQ(script.stepsAt(3).size(), 3u);
    EXPECT_TRUE(script.stepsAt(5).empty());
}

// Each script here must fail, and the message must match to the letter, including the line number
// and the quoted word. Changing a message in the parser, or adding a wait or step name to the
// lists it prints, means changing these rows.
TEST(InputScriptTest, BadLineNamesItsNumberAndWhatIsWrong) {
    // One character more than a screenshot name may have; the 64 that are allowed are checked at
    // the end of the test.
    const std::string longName(65, 'a');
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"x down 1 1", "line 1: bad frame number \"x\" (1 or more)"},
        {"0 down 1 1", "line 1: bad frame number \"0\" (1 or more)"},
        {"-1 down 1 1", "line 1: bad frame number \"-1\" (1 or more)"},
        {"# c\n\n2 shot a\n1 shot b", "line 4: frame 1 comes after frame 2"},
        {"1", "line 1: nothing to do at frame 1"},
        {"1 tap 3 3", "line 1: unknown step \"tap\" (down, move, up, text, key, shot or wait)"},
        {"1 down 3", "line 1: down needs X and Y"},
        {"1 down 3 4 5", "line 1: down needs X and Y"},
        {"1 down 960.5 4", "line 1: bad X \"960.5\" (0 to 960)"},
        {"1 down 10 640.1", "line 1: bad Y \"640.1\" (0 to 640)"},
        {"1 down -1 4", "line 1: bad X \"-1\" (0 to 960)"},
        {"1 down 1e2 4", "line 1: bad X \"1e2\" (0 to 960)"},
        {"1 move 1 1", "line 1: move without a touch down"},
        {"1 down 1 1\n2 up 1 1\n3 up 1 1", "line 3: up without a touch down"},
        {"1 down 1 1\n1 down 2 2", "line 2: down while the touch is already down"},
        {"1 text", "line 1: text needs something to type"},
        {"1 text a\tb", "line 1: text holds a control character"},
        {"1 key", "line 1: key needs one key name"},
        {"1 key tab", "line 1: unknown key \"tab\" (backspace, enter or escape)"},
        {"1 shot", "line 1: shot needs one name"},
        {"1 shot a b", "line 1: shot needs one name"},
        {"1 shot ../up", "line 1: bad screenshot name \"../up\" (1 to 64 letters, digits, - or _)"},
        {"1 shot a/b", "line 1: bad screenshot name \"a/b\" (1 to 64 letters, digits, - or _)"},
        {"1 shot " + longName, "line 1: bad screenshot name \"" + longName + "\" (1 to 64 letters, digits, - or _)"},
        {"1 shot a\n\n2 shot a", "line 3: screenshot \"a\" already taken on line 1"},
        {"1 down npc", "line 1: unknown target \"npc\" (monster, gate, player or FORM.COMP)"},
        {"1 down a.", "line 1: unknown target \"a.\" (monster, gate, player or FORM.COMP)"},
        {"1 down .b", "line 1: unknown target \".b\" (monster, gate, player or FORM.COMP)"},
        {"1 down a.b.c", "line 1: unknown target \"a.b.c\" (monster, gate, player or FORM.COMP)"},
        {"1 down a/b.c", "line 1: unknown target \"a/b.c\" (monster, gate, player or FORM.COMP)"},
        {"1 down 5 5\n2 move liaotian.send", "line 2: move pushes only towards the gate"},
        {"1 down 5 5\n2 move player", "line 2: move pushes only towards the gate"},
        {"1 wait team", "line 1: wait team needs one name or number"},
        {"1 wait team two", "line 1: bad team size \"two\" (0 to 9 members)"},
        {"1 wait team 10", "line 1: bad team size \"10\" (0 to 9 members)"},
        {"1 wait mail now", "line 1: wait mail takes nothing more"},
        {"1 wait friends", "line 1: wait friends needs one name or number"},
        {"1 wait friends x", "line 1: bad count \"x\" (0 to 999 friends)"},
        {"1 wait friends 1000", "line 1: bad count \"1000\" (0 to 999 friends)"},
        {"1 wait online", "line 1: wait online needs one name or number"},
        {"1 wait online 1000", "line 1: bad count \"1000\" (0 to 999 online)"},
        {"1 wait mails 1000", "line 1: bad count \"1000\" (0 to 999 mails)"},
        {"1 wait requests 1.5", "line 1: bad count \"1.5\" (0 to 999 requests)"},
        {"1 wait gold -5", "line 1: bad gold \"-5\" (0 to 999999999)"},
        {"1 wait gold 1000000000", "line 1: bad gold \"1000000000\" (0 to 999999999)"},
        {"1 wait chat", "line 1: wait chat needs one name or number"},
        {"1 wait player \xe6\x9e", "line 1: bad name \"\xe6\x9e\" (text that GBK can hold)"},
        {"1 wait chat \xf0\x9f\x98\x80", "line 1: bad word \"\xf0\x9f\x98\x80\" (text that GBK can hold)"},
        {"1 wait flag 60", "line 1: bad flag \"60\" (ID:VALUE, ID 0 to 65535, VALUE 0 to 999999999)"},
        {"1 wait flag 65536:1", "line 1: bad flag \"65536:1\" (ID:VALUE, ID 0 to 65535, VALUE 0 to 999999999)"},
        {"1 wait flag :1", "line 1: bad flag \":1\" (ID:VALUE, ID 0 to 65535, VALUE 0 to 999999999)"},
        {"1 wait flag 60:x", "line 1: bad flag \"60:x\" (ID:VALUE, ID 0 to 65535, VALUE 0 to 999999999)"},
        {"1 wait flag 60:1000000000", "line 1: bad flag \"60:1000000000\" (ID:VALUE, ID 0 to 65535, VALUE 0 to 999999999)"},
        {"1 wait done", "line 1: wait done needs one name or number"},
        {"1 wait done x", "line 1: bad tracker row \"x\" (0 to 99)"},
        {"1 wait done 100", "line 1: bad tracker row \"100\" (0 to 99)"},
        {"1 wait filled shop", "line 1: bad component \"shop\" (FORM.COMP or FORM.COMP#N)"},
        {"1 wait filled shop.bag1#x", "line 1: bad component \"shop.bag1#x\" (FORM.COMP or FORM.COMP#N)"},
        {"1 wait", "line 1: wait needs form, closed, map, still, dead, guide, unguided, free, selected, number, left, chat, team, mail, player, sheets, hp-below, hp-above, aimed, friends, online, gold, mails, requests, flag, done, filled, login or shows"},
        {"1 wait sky", "line 1: wait needs form, closed, map, still, dead, guide, unguided, free, selected, number, left, chat, team, mail, player, sheets, hp-below, hp-above, aimed, friends, online, gold, mails, requests, flag, done, filled, login or shows"},
        {"1 wait form", "line 1: wait form needs one name or number"},
        {"1 wait form a b", "line 1: wait form needs one name or number"},
        {"1 wait still now", "line 1: wait still takes nothing more"},
        {"1 wait map one", "line 1: bad map \"one\" (a map index)"},
        {"1 wait left", "line 1: wait left needs one name or number"},
        {"1 wait left x", "line 1: bad map \"x\" (a map index)"},
        {"1 wait map 1234567890", "line 1: bad map \"1234567890\" (a map index)"},
        {"1 down 5 5\n2 move monster", "line 2: move pushes only towards the gate"},
        {"1 down 5 5\n2 move npc 3", "line 2: move pushes only towards the gate"},
        {"1 down shop.bag4#", "line 1: unknown target \"shop.bag4#\" (monster, gate, player or FORM.COMP)"},
        {"1 down shop.bag4#1000", "line 1: unknown target \"shop.bag4#1000\" (monster, gate, player or FORM.COMP)"},
        {"1 down shop.bag4#x", "line 1: unknown target \"shop.bag4#x\" (monster, gate, player or FORM.COMP)"},
        {"1 down shop.bag4#lastx", "line 1: unknown target \"shop.bag4#lastx\" (monster, gate, player or FORM.COMP)"},
        {"1 down shop.bag4#las", "line 1: unknown target \"shop.bag4#las\" (monster, gate, player or FORM.COMP)"},
        {"1 down liaotian.txt@", "line 1: unknown target \"liaotian.txt@\" (monster, gate, player or FORM.COMP)"},
        {"1 down liaotian.txt@1000", "line 1: unknown target \"liaotian.txt@1000\" (monster, gate, player or FORM.COMP)"},
        {"1 down liaotian.txt@x", "line 1: unknown target \"liaotian.txt@x\" (monster, gate, player or FORM.COMP)"},
        {"1 down liaotian.txt@lastx", "line 1: unknown target \"liaotian.txt@lastx\" (monster, gate, player or FORM.COMP)"},
        {"1 down liaotian@0", "line 1: unknown target \"liaotian@0\" (monster, gate, player or FORM.COMP)"},
        {"1 down shop.bag4#1@0", "line 1: unknown target \"shop.bag4#1@0\" (monster, gate, player or FORM.COMP)"},
        {"1 down huodong.go#=x", "line 1: unknown target \"huodong.go#=x\" (monster, gate, player or FORM.COMP)"},
        {"1 down huodong.go#name=", "line 1: unknown target \"huodong.go#name=\" (monster, gate, player or FORM.COMP)"},
        {"1 down huodong.go#a.b=x", "line 1: unknown target \"huodong.go#a.b=x\" (monster, gate, player or FORM.COMP)"},
        {"1 down huodong.go#name=\xe6\x9e", "line 1: bad part text in \"huodong.go#name=\xe6\x9e\" (text that GBK can hold)"},
        {"1 wait shows zhuangyuan.name2", "line 1: bad text wait \"zhuangyuan.name2\" (FORM.COMP=TEXT, text that GBK can hold)"},
        {"1 wait shows zhuangyuan.name2=", "line 1: bad text wait \"zhuangyuan.name2=\" (FORM.COMP=TEXT, text that GBK can hold)"},
        {"1 wait shows zhuangyuan=x", "line 1: bad text wait \"zhuangyuan=x\" (FORM.COMP=TEXT, text that GBK can hold)"},
        {"1 wait shows zhuangyuan.name2=\xe6\x9e", "line 1: bad text wait \"zhuangyuan.name2=\xe6\x9e\" (FORM.COMP=TEXT, text that GBK can hold)"},
        {"1 wait filled liaotian.txt@0", "line 1: bad component \"liaotian.txt@0\" (FORM.COMP or FORM.COMP#N)"},
        {"1 down npc x", "line 1: bad NPC id \"x\""},
        {"1 down npc 123456", "line 1: bad NPC id \"123456\""},
        {"1 down bigmap 5 x", "line 1: bad map point \"5 x\""},
        {"1 wait hp-below 101", "line 1: bad percent \"101\" (0 to 100)"},
        {"1 wait hp-above x", "line 1: bad percent \"x\" (0 to 100)"},
        {"1 wait hp-above", "line 1: wait hp-above needs one name or number"},
        {"1 again", "line 1: again with nothing to play again"},
        {"1 shot a\n2 again now", "line 2: again takes nothing more"},
        {"1 down 1 1\n2 again", "line 2: again while the touch is down"},
        {"1 shot a\n2 again\n# a comment\n3 shot b", "line 4: a step after again (line 2)"},
        {"5 shot a\n4 again", "line 2: frame 4 comes after frame 5"},
    };
    // The rows do not depend on each other, so a new one can go anywhere in the table.
    for (const Case& c : cases) {
        // A new script for each row, so the empty step list below cannot be owed to an earlier
        // parse.
        host::InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A failed parse keeps nothing, not even the good lines before the bad one: "1 down 1 1\n2
        // up 1 1\n3 up 1 1" has two valid steps and still ends with none.
        EXPECT_TRUE(script.steps().empty()) << c.text;
    }
    // At the bound of a name's length it is still good.
    host::InputScript script;
    std::string error;
    EXPECT_TRUE(script.parse("1 shot " + std::string(64, 'a'), error)) << error;
}

TEST(InputScriptTest, MissingFileIsAnError) {
    // The folder is new and empty, so none.txt is sure to be missing.
    TempDir dir;
    host::InputScript script;
    std::string error;
    EXPECT_FALSE(script.load(dir.file("none.txt"), error));
    // A file that cannot be read has no line to blame, so the message gives the full path instead.
    EXPECT_EQ(error, "cannot read the script " + dir.file("none.txt"));
}

// A wait is stored as a word and an argument, both as text, and an aimed touch as an ordinary down
// or up event with a target in place of coordinates.
TEST(InputScriptTest, WaitsAndAimedTouchesParse) {
    host::InputScript script;
    std::string error;
    // Waits and touches mix freely within a frame, and the touch put down on the monster is lifted
    // again in the same frame.
    ASSERT_TRUE(script.parse("1 wait form denglu\n2 wait map 1\n2 wait dead\n3 down monster\n3 up monster\n4 wait selected\n4 wait number\n",
                             error))
        << error;
    // Guards the fixed indexes below, which follow the order of the script's lines.
    ASSERT_EQ(script.steps().size(), 7u);
    EXPECT_TRUE(script.steps()[0].wait);
    EXPECT_EQ(script.steps()[0].waitWhat, "form");
    EXPECT_EQ(script.steps()[0].waitArg, "denglu");
    EXPECT_EQ(script.steps()[1].waitArg, "1");
    EXPECT_EQ(script.steps()[2].waitWhat, "dead");
    // A wait that takes no argument leaves this empty, so nothing from the previous step carries
    // over.
    EXPECT_TRUE(script.steps()[2].waitArg.empty());
    // The target is kept as a word, to be turned into a point later; the kind beside it still
    // tells down from up.
    EXPECT_EQ(script.steps()[3].target, "monster");
    EXPECT_EQ(script.steps()[3].event.kind, Kind::TouchBegan);
    EXPECT_EQ(script.steps()[4].event.kind, Kind::TouchEnded);
    EXPECT_EQ(script.steps()[5].waitWhat, "selected");
    EXPECT_EQ(script.steps()[6].waitWhat, "number");

    // Components of forms and what the client hears of the other players.
    ASSERT_TRUE(script.parse("1 down liaotian.send\n2 up liaotian.send\n3 wait chat hello\n3 wait team 2\n3 wait mail\n"
                             "3 wait player Mira_7\n3 wait friends 999\n3 wait gold 999999999\n3 wait mails 2\n"
                             "3 wait requests 0\n3 wait flag 65535:999999999\n3 wait done 99\n3 wait filled shop.bag10#0\n"
                             "3 wait online 999\n",
                             error))
        << error;
    // Parsing again replaces the earlier steps: with the seven from above kept there would be 21.
    ASSERT_EQ(script.steps().size(), 14u);
    EXPECT_EQ(script.steps()[0].target, "liaotian.send");
    EXPECT_EQ(script.steps()[0].event.kind, Kind::TouchBegan);
    EXPECT_EQ(script.steps()[1].target, "liaotian.send");
    EXPECT_EQ(script.steps()[2].waitArg, "hello");
    // Checked as a number from 0 to 9 while parsing, but kept as the text that was written.
    EXPECT_EQ(script.steps()[3].waitArg, "2");
    EXPECT_TRUE(script.steps()[4].waitArg.empty());
    EXPECT_EQ(script.steps()[5].waitArg, "Mira_7");
    EXPECT_EQ(script.steps()[6].waitWhat, "friends");
    // The largest count that is accepted; 1000 is among the bad lines above.
    EXPECT_EQ(script.steps()[6].waitArg, "999");
    EXPECT_EQ(script.steps()[7].waitWhat, "gold");
    EXPECT_EQ(script.steps()[7].waitArg, "999999999");
    EXPECT_EQ(script.steps()[8].waitWhat, "mails");
    EXPECT_EQ(script.steps()[8].waitArg, "2");
    EXPECT_EQ(script.steps()[9].waitWhat, "requests");
    EXPECT_EQ(script.steps()[10].waitWhat, "flag");
    // Both halves at their upper limit, still joined by the colon as in the script.
    EXPECT_EQ(script.steps()[10].waitArg, "65535:999999999");
    EXPECT_EQ(script.steps()[11].waitWhat, "done");
    EXPECT_EQ(script.steps()[11].waitArg, "99");
    EXPECT_EQ(script.steps()[12].waitWhat, "filled");
    // Part numbers start at 0, and the number stays in the argument together with the form and
    // component.
    EXPECT_EQ(script.steps()[12].waitArg, "shop.bag10#0");
    EXPECT_EQ(script.steps()[13].waitWhat, "online");
    EXPECT_EQ(script.steps()[13].waitArg, "999");

    // The figures' names and the chat are the game's GBK: a name or word of the script's
    // UTF-8 is waited for as the game holds it.
    ASSERT_TRUE(script.parse("1 wait player \xe6\x9e\x97\xe9\xa3\x8e\n1 wait chat \xe4\xbd\xa0\xe5\xa5\xbd\n", error)) << error;
    // The third parse into the same object, and again only its own steps are left.
    ASSERT_EQ(script.steps().size(), 2u);
    // Two characters take six bytes in UTF-8 and four in GBK. Comparing the script's own bytes
    // with the game's would never match, so the conversion is done once, at parsing.
    EXPECT_EQ(script.steps()[0].waitArg, "\xc1\xd6\xb7\xe7");  // 林风
    EXPECT_EQ(script.steps()[1].waitArg, "\xc4\xe3\xba\xc3");  // 你好
}

// A map wait holds on the map entered, named by its own number (a dungeon's instance) or by
// the map it is drawn from, and on no other.
TEST(InputScriptTest, AMapWaitNamesTheMapEnteredOrTheMapItIsDrawnFrom) {
    struct Case {
        const char* n;
        // The two numbers differ for a dungeon's instance, such as 1012 drawn from 12, and are
        // equal for a plain map.
        int mapId, mapIndex;
        bool holds;
    };
    // A match on either number is enough, and the two directions are not alike: "12" holds inside
    // instance 1012 through its index, while "1012" does not hold on map 12, where both numbers
    // are 12.
    const Case cases[] = {
        {"1012", 1012, 12, true},          // the dungeon's instance
        {"12", 1012, 12, true},            // the map it is drawn from
        {"1012", 12, 12, false},           // that map itself
        {"1012", 1013, 13, false},         // another instance
        {"2", 2, 2, true},                 // a plain map
        {"2", 1, 1, false},
        {"999999999", 999999999, 1, true}, // the longest number
    };
    for (const Case& c : cases) {
        // Both waits take the same kind of argument. NamesMap says only whether the argument names
        // the given map, so the expected answer is the same for `left`, although that wait is
        // about leaving it.
        for (const char* verb : {"map", "left"}) {
            SCOPED_TRACE(std::string(verb) + " " + c.n + " on " + std::to_string(c.mapId) + "/" + std::to_string(c.mapIndex));
            host::InputScript script;
            std::string error;
            // The number goes through the parser first, so the test compares what a step really
            // holds and not the raw literal.
            ASSERT_TRUE(script.parse(std::string("1 wait ") + verb + " " + c.n + "\n", error)) << error;
            EXPECT_EQ(host::InputScript::NamesMap(script.steps()[0].waitArg, c.mapId, c.mapIndex), c.holds);
        }
    }
    // An empty argument names no map, not even one whose numbers are 0.
    EXPECT_FALSE(host::InputScript::NamesMap("", 0, 0));
    // Equal as numbers and small enough for an int, yet refused: a map number has at most nine
    // digits, the same limit the parser puts on `wait map`.
    EXPECT_FALSE(host::InputScript::NamesMap("1234567890", 1234567890, 1234567890));
}

// Covers the longer targets: a part by number, by `last` or by its text with #, a numbered or last
// piece with @, an NPC by id and a point on the big map.
TEST(InputScriptTest, FramePartNpcAndBigMapTouchesAndLifeWaitsParse) {
    host::InputScript script;
    std::string error;
    // Down and up each carry their own target, so a touch may begin on part #0 and end on part
    // #999, the two ends of the allowed range. The percentages 100 and 0 are limits that are still
    // accepted.
    ASSERT_TRUE(script.parse("2 down shop2.ck1#0\n2 up shop2.ck1#999\n3 down npc 3\n3 up npc 3\n"
                             "4 down bigmap 760 1010.5\n4 up bigmap 760 1010\n5 wait hp-below 100\n5 wait hp-above 0\n"
                             "5 wait aimed\n6 down huodong.go#last\n6 up huodong.go#last\n"
                             "7 down liaotian.txt@0\n7 up liaotian.txt@999\n8 down liaotian.txt@last\n8 up liaotian.txt@last\n"
                             "9 down huodong.go#name=\xe9\x87\x8e\xe5\xa4\x96(0/3)\n9 up huodong.go#name=\xe9\x87\x8e\xe5\xa4\x96(0/3)\n",
                             error))
        << error;
    // The indexes below count through the script in order: 0 to 3 are shop and NPC touches, 4 and
    // 5 the big map, 6 to 8 the waits, 9 and 10 the last part, 11 to 14 the @ targets and 15 and
    // 16 the part found by its text.
    ASSERT_EQ(script.steps().size(), 17u);
    // A part found by its text keeps the script's words; the text is looked for in GBK.
    EXPECT_EQ(script.steps()[15].target, "huodong.go#name=\xe9\x87\x8e\xe5\xa4\x96(0/3)");
    std::string part, text;
    // Splits the target after the # at the equals sign, giving `name` and the text to look for.
    // The text is converted here and not in the parser, so the target itself can still be shown as
    // written.
    ASSERT_TRUE(host::InputScript::PartByText(script.steps()[15].target, part, text));
    EXPECT_EQ(part, "name");
    // Only the two Chinese characters change their bytes; the ASCII "(0/3)" is the same in both
    // encodings.
    EXPECT_EQ(text, "\xd2\xb0\xcd\xe2(0/3)");  // 野外 in GBK
    // A part given by number is no search by text, so the answer is false and the caller has to
    // treat the target as a numbered one.
    EXPECT_FALSE(host::InputScript::PartByText("huodong.go#3", part, text));
    EXPECT_EQ(script.steps()[11].target, "liaotian.txt@0");
    EXPECT_EQ(script.steps()[12].target, "liaotian.txt@999");
    // `last` stays a word in the target, since which piece is the last is not known from the
    // script.
    EXPECT_EQ(script.steps()[13].target, "liaotian.txt@last");
    EXPECT_EQ(script.steps()[0].target, "shop2.ck1#0");
    EXPECT_EQ(script.steps()[1].target, "shop2.ck1#999");
    EXPECT_EQ(script.steps()[2].target, "npc 3");
    // The script says 1010.5 for this step. The fraction is accepted but is not in the target, so
    // the target is not a plain copy of the line.
    EXPECT_EQ(script.steps()[4].target, "bigmap 760 1010");
    EXPECT_EQ(script.steps()[6].waitWhat, "hp-below");
    EXPECT_EQ(script.steps()[6].waitArg, "100");
    EXPECT_EQ(script.steps()[8].waitWhat, "aimed");
    EXPECT_EQ(script.steps()[9].target, "huodong.go#last");
    // A caption wait keeps its component and holds the text in GBK.
    host::InputScript caption;
    // There is no line end after this script; the last line is parsed without one.
    ASSERT_TRUE(caption.parse("1 wait shows zhuangyuan.name2=\xe9\x87\x8e\xe5\xa4\x96", error)) << error;
    EXPECT_EQ(caption.steps()[0].waitWhat, "shows");
    // Only the part after the equals sign is converted, six bytes to four. The component before it
    // is kept as written.
    EXPECT_EQ(caption.steps()[0].waitArg, "zhuangyuan.name2=\xd2\xb0\xcd\xe2");
}

// `again` copies the steps before it and moves them so that the first copy falls on the frame of
// the `again` line. The distances between the steps stay the same.
TEST(InputScriptTest, AgainPlaysEveryStepOnceMoreFromItsFrame) {
    host::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("3 shot a\n5 down 1 1\n6 up 1 1\n9 again\n", error)) << error;
    // Three steps and their three copies; `again` itself leaves no step of its own.
    ASSERT_EQ(script.steps().size(), 6u);
    // The shift is 9 - 3 = 6, so frames 3, 5 and 6 come back as 9, 11 and 12.
    EXPECT_EQ(script.steps()[3].frame, 9);
    // A screenshot name may be taken only once in a script, so the copy gets a suffix to keep the
    // two pictures apart. The constant is used here so that the test holds for whatever the suffix
    // is.
    EXPECT_EQ(script.steps()[3].shotName, std::string("a") + host::InputScript::kAgainSuffix);
    // A copy keeps the line it was written on, not the line of `again`, so a message about it
    // leads to the real step.
    EXPECT_EQ(script.steps()[3].line, 1);
    EXPECT_EQ(script.steps()[4].frame, 11);
    EXPECT_EQ(script.steps()[4].event.kind, Kind::TouchBegan);
    EXPECT_EQ(script.steps()[5].frame, 12);
    // The copies count for the end of the script; the last frame is 12 and not the 9 written on
    // the last line.
    EXPECT_EQ(script.lastFrame(), 12);
    // The suffix goes on the copy alone and the first picture keeps its plain name.
    EXPECT_EQ(script.steps()[0].shotName, "a");
}

} // namespace
