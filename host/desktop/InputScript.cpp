/*
 * Reads a text script of timed input and turns it into an ordered list of steps: touches, typing,
 * keys, waits and screenshots. A line holds a frame number, a verb and its arguments; load reads
 * the file and parse checks it line by line, stopping at the first bad line with no steps kept.
 * The target helpers define how a component, a part of it or a run of its text is written, and
 * parse uses them to refuse a malformed name before the script runs. Text to be matched in waits
 * is turned into GBK during parsing. The steps are then fetched with stepsAt, frame by frame.
 */
#include "InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "core/TextConvert.h"

namespace host {

namespace {

// Bounds the name as written in the script; the suffix that a second pass adds comes on top.
constexpr size_t kMaxShotName = 64;

// Digits are checked first because strtol would also take a sign. errno catches a number too long
// for a long, and the upper limit keeps the cast to int in range. A refused word leaves out as it
// was.
bool parseFrame(const std::string& word, int& out) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const long v = std::strtol(word.c_str(), nullptr, 10);
    if (errno != 0 || v < 1 || v > 100000000L) return false;
    out = static_cast<int>(v);
    return true;
}

// The character check shuts out signs, exponents, hex and "nan", which strtof would accept.
// "1.2.3" passes it, but strtof stops at the second dot, so the end test refuses it. Both 0 and
// max are allowed.
bool parseCoord(const std::string& word, float max, float& out) {
    if (word.empty() || word.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v < 0.f || v > max) return false;
    out = v;
    return true;
}

bool goodShotName(const std::string& name) {
    if (name.empty() || name.size() > kMaxShotName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

} // namespace

// Some state runs across lines: whether the touch is down, which shot names are used and whether
// "again" was seen. "120 down 480 320" becomes a TouchBegan step at frame 120 with x 480 and y
// 320. A script of nothing but blank lines and comments succeeds with no steps.
bool InputScript::parse(const std::string& text, std::string& error) {
    using Kind = DesktopEvent::Kind;
    m_steps.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Makes the touch steps alternate: a down needs the touch up, a move or up needs it down. A
    // script may end with the touch still down, unless "again" follows.
    bool touchDown = false;
    std::map<std::string, int> shotLines;
    // Sees lineNo by reference, so the message names the line being read. Clearing the steps keeps
    // a half-read script from being played.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        m_steps.clear();
        return false;
    };
    // Line numbers start at 1, so 0 in againLine means that no "again" was seen.
    int againLine = 0, againFrame = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        // Blank lines and comments may still follow "again", as they are skipped above.
        if (againLine) return fail("a step after again (line " + std::to_string(againLine) + ")");
        std::istringstream words(raw);
        std::string frameWord, verb;
        words >> frameWord >> verb;
        ScriptStep step;
        step.line = lineNo;
        if (!parseFrame(frameWord, step.frame)) return fail("bad frame number \"" + frameWord + "\" (1 or more)");
        // Equal frames are fine and keep their file order; only going back is refused. The second
        // pass relies on this order.
        if (!m_steps.empty() && step.frame < m_steps.back().frame)
            return fail("frame " + std::to_string(step.frame) + " comes after frame " +
                        std::to_string(m_steps.back().frame));
        std::vector<std::string> args;
        std::string w, partName, partText;
        if (verb == "down" || verb == "move" || verb == "up") {
            while (words >> w) args.push_back(w);
            const bool aimed = args.size() == 1 && std::any_of(std::begin(kTargets), std::end(kTargets),
                                                               [&](const char* t) { return args[0] == t; });
            const bool component = args.size() == 1 && (IsComponentTarget(args[0]) || IsTextRunTarget(args[0]));
            const bool placed = (args.size() == 2 && args[0] == "npc") || (args.size() == 3 && args[0] == "bigmap");
            // A move towards the gate is the one aimed move let through. This test comes first, so
            // any other aimed move gets this message whatever else is wrong with it.
            if ((aimed || component || placed) && verb == "move" && args[0] != "gate") {
                return fail("move pushes only towards the gate");
            } else if (component && args[0].find('=') != std::string::npos &&
                       !PartByText(args[0], partName, partText)) {
                // PartByText serves only as a check here. Its results are dropped and the target
                // is stored as written, in UTF-8, so whoever reads the step must split and convert
                // it again.
                return fail("bad part text in \"" + args[0] + "\" (text that GBK can hold)");
            } else if (aimed || component) {
                step.target = args[0];
            } else if (placed && args[0] == "npc") {
                if (args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 5)
                    return fail("bad NPC id \"" + args[1] + "\"");
                step.target = "npc " + args[1];
            } else if (placed) {
                float mx = 0, my = 0;
                if (!parseCoord(args[1], 65535.f, mx) || !parseCoord(args[2], 65535.f, my))
                    return fail("bad map point \"" + args[1] + " " + args[2] + "\"");
                // The cast drops fractions: "bigmap 12.7 30" is stored as "bigmap 12 30".
                step.target = "bigmap " + std::to_string(int(mx)) + " " + std::to_string(int(my));
            } else if (args.size() == 1 && args[0].find_first_not_of("0123456789.") != std::string::npos) {
                // Tells a mistyped name from a missing coordinate: "down gat" ends here, while
                // "down 480" goes on to the message about X and Y.
                return fail("unknown target \"" + args[0] + "\" (monster, gate, player or FORM.COMP)");
            } else if (args.size() != 2) {
                return fail(verb + " needs X and Y");
            } else if (!parseCoord(args[0], kDesignWidth, step.event.x)) {
                return fail("bad X \"" + args[0] + "\" (0 to 960)");
            } else if (!parseCoord(args[1], kDesignHeight, step.event.y)) {
                return fail("bad Y \"" + args[1] + "\" (0 to 640)");
            }
            if (verb == "down") {
                if (touchDown) return fail("down while the touch is already down");
                step.event.kind = Kind::TouchBegan;
                touchDown = true;
            } else {
                if (!touchDown) return fail(verb + " without a touch down");
                step.event.kind = verb == "move" ? Kind::TouchMoved : Kind::TouchEnded;
                touchDown = verb == "move";
            }
        } else if (verb == "text") {
            // The text is the rest of the line after the one space that follows the verb.
            std::string rest;
            // What remains starts with the blank after the verb, and just that one is removed.
            // With two spaces before "hi", the typed text is " hi"; trailing spaces are kept too.
            std::getline(words, rest);
            if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
            if (rest.empty()) return fail("text needs something to type");
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and count as control characters. A tab inside the text is refused.
            if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                return fail("text holds a control character");
            step.event.kind = Kind::Text;
            step.event.text = rest;
        } else if (verb == "key") {
            while (words >> w) args.push_back(w);
            if (args.size() != 1) return fail("key needs one key name");
            if (args[0] == "backspace") step.event.kind = Kind::Backspace;
            else if (args[0] == "enter") step.event.kind = Kind::Enter;
            else if (args[0] == "escape") step.event.kind = Kind::Escape;
            else return fail("unknown key \"" + args[0] + "\" (backspace, enter or escape)");
        } else if (verb == "shot") {
            while (words >> w) args.push_back(w);
            if (args.size() != 1) return fail("shot needs one name");
            if (!goodShotName(args[0]))
                return fail("bad screenshot name \"" + args[0] + "\" (1 to 64 letters, digits, - or _)");
            // Names must differ within a script, and the first line is remembered for the message.
            const auto seen = shotLines.find(args[0]);
            if (seen != shotLines.end())
                return fail("screenshot \"" + args[0] + "\" already taken on line " + std::to_string(seen->second));
            shotLines[args[0]] = lineNo;
            step.shot = true;
            step.shotName = args[0];
        } else if (verb == "wait") {
            while (words >> w) args.push_back(w);
            const WaitKind* kind = nullptr;
            for (const WaitKind& k : kWaits)
                if (!args.empty() && args[0] == k.name) kind = &k;
            if (!kind)
                return fail("wait needs form, closed, map, still, dead, guide, unguided, free, selected, number, left, "
                            "chat, team, mail, player, sheets, hp-below, hp-above, aimed, friends, online, gold, mails, requests, flag, done, "
                            "filled, login or shows");
            // The checks below read args[1] without testing that it exists. This count protects
            // them as long as the kinds they name are marked takesArg in kWaits.
            if (args.size() != (kind->takesArg ? 2u : 1u))
                return fail("wait " + args[0] + (kind->takesArg ? " needs one name or number" : " takes nothing more"));
            // Nine digits at most, so the value fits an int when NamesMap converts it; the same
            // bound stands there.
            if ((args[0] == "map" || args[0] == "left") &&
                (args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 9))
                return fail("bad map \"" + args[1] + "\" (a map index)");
            if (args[0] == "team" && (args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 1))
                return fail("bad team size \"" + args[1] + "\" (0 to 9 members)");
            if ((args[0] == "friends" || args[0] == "online" || args[0] == "mails" || args[0] == "requests") &&
                (args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 3))
                return fail("bad count \"" + args[1] + "\" (0 to 999 " + args[0] + ")");
            if (args[0] == "gold" && (args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 9))
                return fail("bad gold \"" + args[1] + "\" (0 to 999999999)");
            if (args[0] == "flag") {
                // "1200:3" splits into ID 1200 and value 3. Without a colon the whole word is the
                // ID and the empty value is refused; a second colon lands in the value and fails
                // the digit check. Length is tested before atol, so the conversion cannot
                // overflow.
                const size_t colon = args[1].find(':');
                const std::string id = args[1].substr(0, colon);
                const std::string value = colon == std::string::npos ? "" : args[1].substr(colon + 1);
                if (id.empty() || id.size() > 5 || id.find_first_not_of("0123456789") != std::string::npos ||
                    std::atol(id.c_str()) > 65535 || value.empty() || value.size() > 9 ||
                    value.find_first_not_of("0123456789") != std::string::npos)
                    return fail("bad flag \"" + args[1] + "\" (ID:VALUE, ID 0 to 65535, VALUE 0 to 999999999)");
            }
            std::string shown;
            if (args[0] == "shows" && !ShowsText(args[1], shown))
                return fail("bad text wait \"" + args[1] + "\" (FORM.COMP=TEXT, text that GBK can hold)");
            if (args[0] == "filled" && !IsComponentTarget(args[1]))
                return fail("bad component \"" + args[1] + "\" (FORM.COMP or FORM.COMP#N)");
            if (args[0] == "done" && (args[1].find_first_not_of("0123456789") != std::string::npos || args[1].size() > 2))
                return fail("bad tracker row \"" + args[1] + "\" (0 to 99)");
            // The shared prefix covers both hp-below and hp-above.
            if (args[0].compare(0, 3, "hp-") == 0 &&
                (args[1].empty() || args[1].size() > 3 || args[1].find_first_not_of("0123456789") != std::string::npos ||
                 std::atoi(args[1].c_str()) > 100))
                return fail("bad percent \"" + args[1] + "\" (0 to 100)");
            step.wait = true;
            step.waitWhat = args[0];
            if (kind->takesArg) step.waitArg = args[1];
            // Replaces the argument stored just above: everything up to and including the first
            // "=" stays, and the text after it becomes its GBK form.
            if (args[0] == "shows") step.waitArg = args[1].substr(0, args[1].find('=') + 1) + shown;
            if (args[0] == "player" || args[0] == "chat") {
                // The script is UTF-8 text; the game keeps names and chat lines in GBK.
                char gbk[256];
                if (!IConvConvert("UTF-8", "GBK", args[1].data(), args[1].size(), gbk, sizeof gbk))
                    return fail("bad " + std::string(args[0] == "player" ? "name" : "word") + " \"" + args[1] +
                                "\" (text that GBK can hold)");
                // A Chinese name of two characters shrinks here from six bytes of UTF-8 to four of
                // GBK, so the stored argument no longer matches the script's bytes.
                step.waitArg = gbk;
            }
        } else if (verb == "again") {
            if (words >> w) return fail("again takes nothing more");
            // The second pass starts from the first step again, so a touch left down would meet
            // another down.
            if (touchDown) return fail("again while the touch is down");
            if (m_steps.empty()) return fail("again with nothing to play again");
            // Adds no step of its own; it only notes the frame at which the second pass starts.
            againLine = lineNo;
            againFrame = step.frame;
            continue;
        } else if (verb.empty()) {
            return fail("nothing to do at frame " + frameWord);
        } else {
            return fail("unknown step \"" + verb + "\" (down, move, up, text, key, shot or wait)");
        }
        m_steps.push_back(std::move(step));
    }
    if (againLine) {
        // The second pass keeps the steps' distances in frames and their lines.
        const int shift = againFrame - m_steps.front().frame;
        // The count is taken before the loop because the loop appends to the same vector. With
        // steps at 10 and 50 and "again" at 100, the shift is 90 and the copies land at 100 and
        // 140. The frame of "again" is never below the last step's, so the list stays in order.
        const size_t n = m_steps.size();
        for (size_t i = 0; i < n; ++i) {
            // A copy, not a reference: push_back may move the vector's storage.
            ScriptStep copy = m_steps[i];
            copy.frame += shift;
            if (copy.shot) copy.shotName += kAgainSuffix;
            m_steps.push_back(std::move(copy));
        }
    }
    error.clear();
    return true;
}

// A script may name a map by either of its two numbers, so a match with one is enough. Text that
// is not one to nine digits matches nothing.
bool InputScript::NamesMap(const std::string& n, int mapId, int mapIndex) {
    if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return false;
    const int named = std::atoi(n.c_str());
    return named == mapId || named == mapIndex;
}

// Accepts FORM.COMP alone or followed by "#N" with up to three digits, "#" and kLastPart, or
// "#PART=TEXT". It judges the spelling only; whether such a component exists is not looked at.
bool InputScript::IsComponentTarget(const std::string& target) {
    const size_t hash = target.find('#');
    const std::string comp = target.substr(0, hash);
    const size_t dot = comp.find('.');
    // Exactly one dot, with something on both sides: "Bag", ".Close", "Bag." and "A.B.C" all fail.
    if (dot == std::string::npos || dot == 0 || dot + 1 == comp.size() || comp.find('.', dot + 1) != std::string::npos)
        return false;
    const auto named = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) {
            return c == '.' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    };
    // Looked for only after the "#". In "Bag.Close=x" the "=" therefore stays in the component
    // name, where named() refuses it.
    const size_t equals = hash == std::string::npos ? std::string::npos : target.find('=', hash + 1);
    if (equals != std::string::npos) {
        // "#PART=TEXT": a part's component name, then any text but spaces (the words of a line).
        const std::string part = target.substr(hash + 1, equals - hash - 1);
        // The first "=" ends the part's name, so the text may hold more of them:
        // "Bag.List#Name=a=b" has the part Name and the text "a=b". Blanks are refused because a
        // script line is split into words at them.
        if (part.empty() || part.find('.') != std::string::npos || !named(part) || equals + 1 == target.size() ||
            target.find_first_of(" \t", equals + 1) != std::string::npos)
            return false;
    } else if (hash != std::string::npos && target.compare(hash + 1, std::string::npos, kLastPart) != 0 &&
               (hash + 1 == target.size() || target.size() - hash - 1 > 3 ||
                target.find_first_not_of("0123456789", hash + 1) != std::string::npos)) {
        // "#12" passes; a bare "#", "#1234" and "#x1" end here.
        return false;
    }
    return named(comp);
}

// Splits at the first "=" and checks the left side as a component, so a part can be given there by
// number or as the last one, but not by its text. gbk is written only on success.
bool InputScript::ShowsText(const std::string& arg, std::string& gbk) {
    const size_t equals = arg.find('=');
    if (equals == std::string::npos || equals + 1 == arg.size() || !IsComponentTarget(arg.substr(0, equals))) return false;
    char out[256];
    const std::string utf8 = arg.substr(equals + 1);
    if (!IConvConvert("UTF-8", "GBK", utf8.data(), utf8.size(), out, sizeof out)) return false;
    gbk = out;
    return true;
}

// False means either that the target has no "#PART=TEXT" form or that its text does not convert.
// In the second case part has already been set while text has not, so use neither unless the call
// returns true.
bool InputScript::PartByText(const std::string& target, std::string& part, std::string& text) {
    const size_t hash = target.find('#');
    const size_t equals = hash == std::string::npos ? std::string::npos : target.find('=', hash + 1);
    if (equals == std::string::npos || !IsComponentTarget(target)) return false;
    part = target.substr(hash + 1, equals - hash - 1);
    char gbk[256];
    const std::string utf8 = target.substr(equals + 1);
    if (!IConvConvert("UTF-8", "GBK", utf8.data(), utf8.size(), gbk, sizeof gbk)) return false;
    text = gbk;
    return true;
}

bool InputScript::IsTextRunTarget(const std::string& target) {
    const size_t at = target.find('@');
    // Any "#" rules the form out. Otherwise "Bag.List#Name=a@1", a part whose text holds an "@",
    // would count as a text run as well.
    if (at == std::string::npos || target.find('#') != std::string::npos) return false;
    const std::string run = target.substr(at + 1);
    const bool numbered = !run.empty() && run.size() <= 3 && run.find_first_not_of("0123456789") == std::string::npos;
    return (numbered || run == kLastPart) && IsComponentTarget(target.substr(0, at));
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read the script " + path;
        return false;
    }
    std::stringstream s;
    s << f.rdbuf();
    if (!parse(s.str(), error)) {
        error = path + " " + error;
        return false;
    }
    return true;
}

// Gives copies in file order, matching the exact frame number. A step whose frame is skipped by
// the caller is not handed out later, so each frame has to be asked for.
std::vector<ScriptStep> InputScript::stepsAt(int frame) const {
    std::vector<ScriptStep> out;
    for (const ScriptStep& s : m_steps)
        if (s.frame == frame) out.push_back(s);
    return out;
}

} // namespace host
