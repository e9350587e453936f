#pragma once
#include <string>
#include <vector>

#include "DesktopFeed.h"

namespace host {

// One line of an input script: at a frame, something a person does (an event for the
// runner's feed) or a named screenshot of that frame.
struct ScriptStep {
    int frame = 0;
    int line = 0;        // line of the script it came from
    bool shot = false;   // true: a screenshot named shotName, taken after the frame is drawn
    std::string shotName;
    bool wait = false;   // true: the script holds here until the condition waitWhat holds
    std::string waitWhat, waitArg;
    // A touch at an object of the world instead of a fixed point ("" = the point given):
    // its point is looked up when the step is due, and the script holds until there is one.
    std::string target;
    DesktopEvent event;  // for the other steps; touch points in design-screen points
};

// An input script for the desktop runner, one step a line, frames never going back:
//   FRAME down X Y | FRAME move X Y | FRAME up X Y   a touch at a design-screen point
//                                                    (960x640, origin top left)
//   FRAME text WORDS                                 typed text (the rest of the line)
//   FRAME key backspace|enter|escape                 an editing key
//   FRAME shot NAME                                  screenshot NAME.png (letters, digits, - and _)
//   FRAME down monster | FRAME up monster            a touch on the nearest monster in view
//   FRAME down gate | FRAME up gate                  a touch on the nearest gate of the map
//   FRAME move gate                                  the touch pushed from where it went down
//                                                    towards that gate (the joystick aimed at it)
//   FRAME wait form NAME | wait closed NAME          the script's frames stop counting until
//   FRAME wait map N | wait still | wait dead        the condition holds (see kWaits; N is a
//                                                    map or dungeon instance number)
//   FRAME wait guide | wait unguided | wait free | wait selected | wait number | wait left N
//   FRAME down player | FRAME up player              a touch on the player named by the last
//                                                    "wait player NAME", where no figure in
//                                                    front of it takes the touch (the script
//                                                    holds until there is such a point)
//   FRAME down FORM.COMP | FRAME up FORM.COMP        a touch on the middle of a component of
//                                                    an open form (the script holds until it is)
//   FRAME down FORM.COMP#N | up FORM.COMP#N          the same of part N of the form's frame,
//                                                    once the frame rests and shows the part
//   FRAME down FORM.COMP#last | up FORM.COMP#last    the same of the frame's last part
//   FRAME down FORM.COMP#PART=TEXT | up ...          the same of the first part whose
//                                                    component PART shows TEXT
//   FRAME down FORM.COMP@N | up FORM.COMP@N          a touch on touchable run N (or "last") of a
//                                                    rich text, once the text rests and shows it
//   FRAME down npc ID | up npc ID                    a touch on the NPC of that id in view
//   FRAME down bigmap X Y | up bigmap X Y            a touch on the big map where map point X, Y shows
//   FRAME wait hp-below P | wait hp-above P          the own figure's life below or above P percent
//   FRAME wait aimed                                 the client selected a living monster (the
//                                                    monster of "dead" and "number" from then on)
//   FRAME again                                      the whole script once more from FRAME (the last
//                                                    line; its screenshots named NAME-again)
//   FRAME wait chat WORD | wait team N | wait mail | wait player NAME   what the client hears
//                                                    of the other players (see kWaits)
//   FRAME wait sheets
//   FRAME wait friends N                             N players in the friend list
//   FRAME wait online N                              N of them in the game (a line in a channel
//                                                    reaches only those in the game)
//   FRAME wait gold N                                the player holds N gold or more
//   FRAME wait flag ID:VALUE                         the player's server flag ID holds VALUE
//   FRAME wait done N                                row N of the quest tracker (from 0) holds
//                                                    a quest with every goal met
//   FRAME wait filled FORM.COMP | FORM.COMP#N        the component shows something (an item
//                                                    cell its item)
//   FRAME wait mails N                               N mails in the mail box
//   FRAME wait requests N                            N friend requests waiting
//   FRAME wait shows FORM.COMP=TEXT                  the component's caption holds TEXT (a window
//                                                    that shows what the server sent)
// Blank lines and lines starting with # are skipped.
class InputScript {
public:
    static constexpr float kDesignWidth = 960.f;
    static constexpr float kDesignHeight = 640.f;
    // The conditions a script can wait for, and whether each takes an argument: a form open
    // or closed (its opening or closing effect over), a map entered and ready for touches, the own figure standing, the monster
    // touched last dead or gone, a tutorial step masking the screen or none, the world
    // free for touches (no tutorial step and no modal box over it), of the monster touched
    // last while it lives, the client's selection being it (a touch on the selected one
    // attacks it), and a hit number shown over it, living or killed by that blow; and map N left (another map loading
    // or entered). Of the other players: a chat line holding a word on any chat page, a
    // team of N members, an unread mail, N mails, a player of that name on the map, N
    // friends in the friend list, N of them in the game and N friend requests waiting; the player's gold at N or more. And no sprite sheet on its way (the
    // figures of the open forms shown). And "flag ID:VALUE", the player's server flag ID
    // holding VALUE (a claimed gift, a counter the server raised); the quest of a row of the
    // tracker done, the row redrawn so; a component of an open form holding what it shows (its tag);
    // the login scene running (whether or not a gateway answers); a component's caption
    // holding a text.
    struct WaitKind {
        const char* name;
        bool takesArg;
    };
    static constexpr WaitKind kWaits[] = {{"form", true}, {"closed", true}, {"map", true}, {"still", false},
                                          {"dead", false},   {"guide", false},   {"unguided", false},
                                          {"free", false},   {"selected", false}, {"number", false},
                                          {"left", true},    {"chat", true},     {"team", true},
                                          {"mail", false},   {"player", true},   {"sheets", false},
                                          {"hp-below", true}, {"hp-above", true}, {"aimed", false},
                                          {"friends", true}, {"gold", true},  {"mails", true},
                                          {"requests", true}, {"flag", true}, {"done", true}, {"filled", true},
                                          {"login", false}, {"shows", true}, {"online", true}};
    // The objects a touch can aim at; besides them a component of a form, "FORM.COMP".
    static constexpr const char* kTargets[] = {"monster", "gate", "player"};
    // "FORM.COMP": two names of letters, digits and _ around one dot, and "FORM.COMP#N" for
    // the component of part N (up to three digits) of the form's frame, or "FORM.COMP#last"
    // for that of its last part (a list whose length the server decides), or
    // "FORM.COMP#PART=TEXT" for that of the first part whose component PART shows TEXT (a
    // row found by what it says, wherever the server's list puts it).
    static bool IsComponentTarget(const std::string& target);
    // The PART and TEXT (in the game's GBK) of a "FORM.COMP#PART=TEXT" target; false for
    // another target or a text that GBK cannot hold.
    static bool PartByText(const std::string& target, std::string& part, std::string& text);
    // The TEXT of a "wait shows FORM.COMP=TEXT" in GBK; false for a bad component or a text
    // that GBK cannot hold. The wait holds once the component's caption holds the text.
    static bool ShowsText(const std::string& arg, std::string& gbk);
    static constexpr const char* kLastPart = "last";
    // "FORM.COMP@N": the touchable run N (from 0, up to three digits, or "last") of the rich
    // text a component shows, a name or a link inside its lines (the chat's names), counted
    // in the order the text lays them out.
    static bool IsTextRunTarget(const std::string& target);
    // Whether N of a "wait map N" or "wait left N" names the map shown: the map entered by
    // its own number (a dungeon's instance, 1012) or by the map it is drawn from (12).
    static bool NamesMap(const std::string& n, int mapId, int mapIndex);
    // The suffix of the screenshot names of the script's second pass ("again").
    static constexpr const char* kAgainSuffix = "-again";

    // False with "line N: what is wrong" in error for the first bad line.
    bool parse(const std::string& text, std::string& error);
    // Reads and parses a file; a missing file is an error too.
    bool load(const std::string& path, std::string& error);

    const std::vector<ScriptStep>& steps() const { return m_steps; }
    // The frame of the last step (0 for an empty script).
    int lastFrame() const { return m_steps.empty() ? 0 : m_steps.back().frame; }
    // The steps of one frame, in script order.
    std::vector<ScriptStep> stepsAt(int frame) const;

private:
    std::vector<ScriptStep> m_steps;
};

} // namespace host
