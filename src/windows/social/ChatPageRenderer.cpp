/*
 * Turns a ChatInfo line into runs appended to a SpecialTextCenter. AddLine takes the colour from
 * the line's type and emits the run that starts the new line. _names and then _body append behind
 * it, so the order of these calls is the reading order on screen. Run ids come from the shared
 * counter nNextID, and clickable names point into m_names, so Clear resets both together with the
 * text. Clicks come back through two callbacks, ChatNameProcessMenu::ClickNameFunc for names and
 * ClickShowID for items.
 */
#include "windows/social/ChatPageRenderer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/StringHelpers.h"
#include "core/xnList.h"
#include "data/ItemConfig.h"
#include "state/ChatCenter.h"
#include "state/ChatInfo.h"
#include "state/ItemCenter.h"
#include "state/UserData.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/DComDisplay.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/ChatMenu.h"
#include "windows/social/ChatNameProcessMenu.h"

namespace {

// Indexed by the line's type code, in step with kCodeColors: a new channel needs an entry at the
// same place in both tables and a larger kCodes.
const char* const kCodeNames[ChatPageRenderer::kCodes] = {
    "\xcf\xb5\xcd\xb3",  // 系统: system
    "\xca\xc0\xbd\xe7",  // 世界: world
    "\xb9\xfa\xbc\xd2",  // 国家: country
    "\xcb\xbd\xc1\xc4",  // 私聊: private
    "\xb5\xb1\xc7\xb0",  // 当前: current
    "\xb6\xd3\xce\xe9",  // 队伍: team
    "\xbe\xfc\xcd\xc5",  // 军团: legion
    "",
};
const uint8_t kCodeColors[ChatPageRenderer::kCodes][3] = {
    {220, 20, 60}, {255, 140, 0}, {0, 139, 139}, {100, 149, 237},
    {245, 245, 220}, {0, 100, 0}, {0, 255, 255}, {255, 255, 0},
};
const uint8_t kWhite[3] = {255, 255, 255};
const char kYou[] = "\xc4\xe3";                       // "你"
const char kToYou[] = " \xb6\xd4 \xc4\xe3 :";         // " 对 你 :"
const char kTo[] = "\xb6\xd4";                        // "对"
const char kToName[] = " \xb6\xd4 %s :";              // " 对 %s :"
const char kItemMarker[] = "!WP$";
constexpr uint8_t kPrivate = 3, kPlain = 7;
constexpr size_t kMarkerBytes = 4;

// A type outside 0 to 7 falls back to 0, the system channel, which keeps the index into both
// tables in range.
int ClampCode(int code) { return code >= 0 && code < ChatPageRenderer::kCodes ? code : 0; }

// A field filled to its last byte may have no terminator; strnlen stops at the width, so the copy
// never runs into the next member.
std::string Field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

}  // namespace

ChatPageRenderer::ChatPageRenderer(SpecialTextCenter* text, bool links, xnList* faces)
    : pText(text), bLinks(links), pFaceRuns(faces), nNextID(1) {}

// The runs hold raw pointers into m_names, so the text is emptied before the links are freed; the
// other order would leave runs pointing at freed links for a moment.
void ChatPageRenderer::Clear() {
    if (pFaceRuns) pFaceRuns->Clear();
    if (pText) pText->ClearSText();
    m_names.clear();
    nNextID = 1;
}

STextObj* ChatPageRenderer::_text(const char* text, const uint8_t* rgb, bool newLine) {
    STextObj* run = pText->AddSText(nNextID++, 0, newLine, text, rgb[0], rgb[1], rgb[2]);
    return run;
}

// Levels outside 1 to 12 add no run and use up no id; level 3 draws "ui/VIP3.png".
void ChatPageRenderer::_vip(int vip) {
    if (vip < 1 || vip > kVipIcons) return;
    char pic[32];
    std::snprintf(pic, sizeof pic, "ui/VIP%d.png", vip);
    pText->AddSText(nNextID++, 1, false, pic, kWhite[0], kWhite[1], kWhite[2]);
}

// The text is what the run shows, the name is what its link carries: for a sender Bob the run
// reads "Bob : " while the link holds just "Bob".
void ChatPageRenderer::_name(const char* text, const char* name, uint32_t uin, const uint8_t* rgb) {
    if (!bLinks) {
        _text(text, rgb);
        return;
    }
    // The braces zero the link, so copying at most 19 bytes into the 20 of szName leaves a
    // terminator. The vector holds pointers, so a link keeps its address when the vector grows,
    // and the run can keep that address.
    m_names.emplace_back(new ChatNameLink{});
    ChatNameLink* link = m_names.back().get();
    std::memcpy(link->szName, name, strnlen(name, sizeof link->szName - 1));
    link->dwUin = uin;
    STextObj* run =
        pText->AddSText(nNextID++, 0, false, text, rgb[0], rgb[1], rgb[2], link, ChatNameProcessMenu::ClickNameFunc);
    run->bTouchRec = true;
}

// In a private line the player's own id is replaced by "你" on either side. With myUin 7, a line
// from 7 to 9 (Bob, no VIP) gives "你" and then " 对 Bob :"; from 9 to 7 it gives "Bob" and then " 对
// 你 :".
void ChatPageRenderer::_names(const ChatInfo* line, int code, uint32_t myUin, const uint8_t* rgb) {
    const std::string sender = Field(line->szName, sizeof line->szName);
    const std::string target = Field(line->szTargetName, sizeof line->szTargetName);
    char text[64];
    if (code == kPrivate) {
        if (line->dwUin == myUin) {
            _text(kYou, rgb);
        } else {
            if (line->bySenderVip != 0) _vip(line->bySenderVip);
            _name(sender.c_str(), sender.c_str(), line->dwUin, rgb);
        }
        if (line->dwTargetUin == myUin) {
            // With a VIP target the phrase is cut into separate runs so that the icon can stand
            // between "对" and the name; without one, a single clickable run holds it all.
            _text(kToYou, rgb);
        } else if (line->byTargetVip != 0) {
            _text(kTo, rgb);
            _vip(line->byTargetVip);
            _name(target.c_str(), target.c_str(), line->dwTargetUin, rgb);
            _text(" :", rgb);
        } else {
            std::snprintf(text, sizeof text, kToName, target.c_str());
            _name(text, target.c_str(), line->dwTargetUin, rgb);
        }
        return;
    }
    // Read as signed, an id of 0 or from 0x80000000 up is not positive; such a line gets neither
    // icon nor name, just its body.
    if (int32_t(line->dwUin) <= 0) return;
    if (line->bySenderVip != 0) _vip(line->bySenderVip);
    std::snprintf(text, sizeof text, "%s : ", sender.c_str());
    _name(text, sender.c_str(), line->dwUin, rgb);
}

// Splits the text at "/#". Each piece after the first opens with a four-byte marker, either "!WP$"
// for the next item link or the digits of an emoticon. "hi/#1005ok" becomes "hi", the picture
// "ui/face/1005/1.png" and "ok".
void ChatPageRenderer::_body(const ChatInfo* line, const uint8_t* rgb) {
    std::vector<std::string> pieces;
    StringSplit(Field(line->szText, sizeof line->szText), "/#", pieces);
    // nLinkCnt comes with the line, so it is held to 0 to kMaxItems before it bounds the index
    // into xLinks.
    const int links = line->nLinkCnt < 0 ? 0 : (line->nLinkCnt > ChatMenu::kMaxItems ? ChatMenu::kMaxItems : line->nLinkCnt);
    int item = 0;
    for (size_t k = 0; k < pieces.size(); k++) {
        const std::string& piece = pieces[k];
        // The first piece stands before any "/#" and so has no marker. The length test also
        // protects the substr below, which throws when its start lies beyond the end of the
        // string.
        if (k == 0 || piece.size() < kMarkerBytes) {
            _text(piece.c_str(), rgb);
            continue;
        }
        const std::string rest = piece.substr(kMarkerBytes);
        if (piece.compare(0, kMarkerBytes, kItemMarker) == 0) {
            // A marker with no link left shows its remaining text on a new line instead of reading
            // past the links.
            if (item >= links) {
                _text(rest.c_str(), rgb, true);
                continue;
            }
            // The index moves on before the item table is asked, so an unknown item still uses up
            // its link and later markers stay matched to theirs.
            const ChatLink& link = line->xLinks[item++];
            ItemExBase* base = ItemConfig::GetInstance()->GetItemBase(static_cast<unsigned short>(link.dwItemID));
            if (!base) continue;
            const std::string name = "[" + base->name + "]";
            const uint8_t* q = QualityColor(base->quality);
            // The show id itself travels in the user pointer, with nothing allocated; ClickShowID
            // casts it back.
            if (bLinks)
                pText->AddSText(nNextID++, 0, false, name.c_str(), q[0], q[1], q[2],
                                reinterpret_cast<void*>(uintptr_t(link.dwShowID)), ClickShowID);
            else
                _text(name.c_str(), q);
            _text(rest.c_str(), rgb);
            continue;
        }
        // Four digits of an emoticon code; anything else reads as a number all the same.
        const int code = std::atoi(piece.substr(0, kMarkerBytes).c_str());
        char pic[40];
        std::snprintf(pic, sizeof pic, "ui/face/%d/1.png", code);
        // The id is kept in a variable because the face list needs the same number as the run.
        const int id = nNextID++;
        STextObj* face = pText->AddSText(id, 1, false, pic, kWhite[0], kWhite[1], kWhite[2]);
        if (bLinks) {
            face->nOffsetY = 1;
            if (pFaceRuns) pFaceRuns->Add(reinterpret_cast<void*>(intptr_t(id)));
        }
        _text(rest.c_str(), rgb);
    }
}

void ChatPageRenderer::AddLine(const ChatInfo* line, uint32_t myUin) {
    if (!pText || !line) return;
    const int code = ClampCode(line->byType);
    const uint8_t* rgb = kCodeColors[code];
    // Both branches emit a run with the new-line flag; the names and body that follow rely on it
    // to begin on a line of their own.
    if (code == kPlain) {
        _text("", rgb, true);
    } else {
        char tag[16];
        std::snprintf(tag, sizeof tag, "<%s>", kCodeNames[code]);
        _text(tag, rgb, true);
    }
    _names(line, code, myUin, rgb);
    _body(line, rgb);
}

// The pointer is a number in disguise and must not be dereferenced. An entry that is held but has
// no item yet is requested like a missing one.
void ClickShowID(void* id) {
    ChatCenter* chat = pChar ? pChar->chatCenter : nullptr;
    if (!chat) return;
    const int show = int(uintptr_t(id));
    ShowItemObj* shown = chat->GetShowInfo(show);
    if (shown && shown->pItem)
        ItemCenter::ShowItemTip(shown->pItem, 6);
    else
        chat->RequestForItemInfo(show);
}
