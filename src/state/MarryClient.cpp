/*
 * Keeps the client's copy of marriage data and carries questions and requests between player and
 * server. PacketProcess decodes server packets into the two owned lists and a few state bytes,
 * raising the changed flags when a list alters, or opens a question box whose answer goes back
 * through one of the static callbacks. The request methods check what can be checked locally and
 * then send; money, skills and relations are not altered by them, so new relation data arrives
 * only as later packets.
 */
#include "state/MarryClient.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/xnList.h"
#include "data/MentoringCfg.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/CenterSupport.h"
#include "state/ClientFlagCenter.h"
#include "state/UserData.h"
#include "windows/hud/MainMenu.h"
#include "windows/social/MarryAskMenu.h"

namespace CS = CenterSupport;

namespace {

// The literal is split before the digits because a hex escape takes in every hex digit that
// follows it; joined, \xac and 30 would be read as one escape. The other texts with numbers are
// split for the same reason.
const char kTipTooYoung[] =
    "\xc4\xfa\xbb\xb9\xce\xb4\xb3\xc9\xc4\xea\xa3\xac" "30\xbc\xb6\xb2\xc5\xc4\xdc\xd1\xb0\xd5\xd2\xd3\xd0\xd4\xb5"  // 您还未成年，30级才能寻找有缘
    "\xc8\xcb\xa1\xa3";  // 人。
const char kTipNeed52[] = "\xd0\xe8\xd2\xaa" "52\xd7\xea\xca\xaf";  // 需要52钻石
const char kTipNeed520[] = "\xd0\xe8\xd2\xaa" "520\xd7\xea\xca\xaf";  // 需要520钻石
const char kTipNeedGold[] = "\xd0\xe8\xd2\xaa" "50000\xbd\xf0\xb1\xd2";  // 需要50000金币
const char kTipNoRingsLeft[] = "\xbd\xf1\xc8\xd5\xb5\xc4\xd4\xf9\xcb\xcd\xb4\xce\xca\xfd\xd2\xd1\xd3\xc3\xcd\xea";  // 今日的赠送次数已用完
const char kProposeTitle[] = "\xc7\xf3\xbb\xe9";  // 求婚: the marriage box's title
const char kAskDivorce[] =
    "\xca\xc7\xb7\xf1\xd3\xeb[%s]\xcd\xd1\xc0\xeb\xb7\xf2\xc6\xde\xb9\xd8\xcf\xb5\xa3\xbf\xd0\xe8\xd6\xa7\xb8\xb6"  // 是否与[%s]脱离夫妻关系？需支付
    "1000000\xbd\xf0\xb1\xd2";  // 1000000金币
const char kAskPropose[] =
    "\xb0\xae\xd0\xe8\xd2\xaa\xb4\xf3\xb5\xa8\xcb\xb5\xb3\xf6\xc0\xb4\xa1\xa3%s\xcf\xf2\xc4\xfa\xcf\xd7\xc9\xcf\xd7\xea"  // 爱需要大胆说出来。%s向您献上钻
    "\xbd\xe4\xd2\xbb\xc3\xb6\xa3\xac\xc4\xfa\xca\xc7\xb7\xf1\xd4\xb8\xd2\xe2\xd3\xeb%s\xb6\xa9\xcf\xc2\xbb\xe9\xd4\xbc?";  // 戒一枚，您是否愿意与%s订下婚约?
const char kAskVow[] =
    "%s,\xc4\xe3\xd4\xb8\xd2\xe2\xbd\xd3\xca\xdc%s\xd7\xf7\xce\xaa\xc4\xe3\xb5\xc4\xba\xcf\xb7\xa8%s\xc2\xf0\xa3\xbf";  // %s,你愿意接受%s作为你的合法%s吗？
const char kHer[] = "\xcb\xfd";  // 她
const char kHim[] = "\xcb\xfb";  // 他
const char kWife[] = "\xc6\xde\xd7\xd3";  // 妻子
const char kHusband[] = "\xd5\xc9\xb7\xf2";  // 丈夫

// Reads the packed wire record field by field, since the struct in memory has padding the wire
// does not. It makes no length check of its own: the caller must have made sure that kRelationSize
// bytes follow at.
ClientMarryData readRelation(PacketReader& r, size_t at) {
    ClientMarryData d;
    d.nID = r.I32(at);
    d.byStage = r.U8(at + 4);
    d.nHusbandPoint = r.I32(at + 5);
    d.nHusbandBond = r.I32(at + 9);
    d.nWifePoint = r.I32(at + 13);
    d.nWifeBond = r.I32(at + 17);
    d.dwHusband = r.U32(at + 21);
    d.dwWife = r.U32(at + 25);
    r.CopyText(at + 29, MarryClient::kNameWidth, d.szHusband, sizeof d.szHusband);
    r.CopyText(at + 49, MarryClient::kNameWidth, d.szWife, sizeof d.szWife);
    r.CopyText(at + 69, MarryClient::kNameWidth, d.szHusbandHome, sizeof d.szHusbandHome);
    r.CopyText(at + 89, MarryClient::kNameWidth, d.szWifeHome, sizeof d.szWifeHome);
    d.byHusbandJob = r.U8(at + 109);
    d.byWifeJob = r.U8(at + 110);
    d.byHusbandLv = r.U8(at + 111);
    d.byWifeLv = r.U8(at + 112);
    // The husband's five skills come first and the wife's follow, at 113 to 132 and 133 to 152,
    // which ends the record at 153 bytes.
    for (int i = 0; i < MARRY_SKILLS; i++) {
        d.nHusbandSkill[i] = r.I32(at + 113 + 4 * i);
        d.nWifeSkill[i] = r.I32(at + 133 + 4 * i);
    }
    return d;
}

// A name that runs to the end of the payload, bounded by the name field's width.
std::string tailName(PacketReader& r, size_t at) {
    std::string name = r.TailText(at);
    // The limit is 19 bytes, leaving room for a terminator in a name field. GbkCutLength chooses
    // the cut because a plain one could split a two-byte character.
    const size_t keep = PacketReader::GbkCutLength(name.data(), std::min(name.size(), MarryClient::kNameWidth - 1));
    name.resize(keep);
    return name;
}

// The proposer's id comes back in the user pointer, put there when the question was asked. Any
// answer other than 1 is sent as a refusal.
void onProposalAnswer(void* user, int answer) {
    PacketWriter w(MarryClient::kGroup, MarryClient::CMD_PROPOSAL_ANSWER, 5);
    w.PutU8(0, answer == 1 ? 1 : 0);
    w.PutU32(1, uint32_t(reinterpret_cast<uintptr_t>(user)));
    CS::Send(w.Packet());
}

void onVowAnswer(void*, int answer) {
    PacketWriter w(MarryClient::kGroup, MarryClient::CMD_VOW_ANSWER, 1);
    w.PutU8(0, answer == 1 ? 1 : 0);
    CS::Send(w.Packet());
}

// Only a yes sends anything. The client is looked up again through pChar because the box may be
// answered after the client that asked is gone.
void onDivorceAnswer(void*, int answer) {
    if (answer == 1 && pChar && pChar->marryClient) pChar->marryClient->SendCmd(MarryClient::kGroup, MarryClient::CMD_BREAK);
}

} // namespace

MarryClient::MarryClient() : pListMarry(xnList::Create()), pListRequest(xnList::Create()) {}

// Entries are freed by their own type before the lists, which hold only untyped pointers.
MarryClient::~MarryClient() {
    CS::FreeAll<ClientMarryData>(pListMarry);
    CS::FreeAll<MarryRequest>(pListRequest);
    pListMarry->Free();
    pListRequest->Free();
}

void MarryClient::_ask(const char* text, void (*answer)(void*, int), void* user) {
    if (pMainMenu) pMainMenu->PopAskMsgBox(text, answer, user, 1);
}

void MarryClient::_askMarry(const char* text, void (*answer)(void*, int), void* user) {
    if (!pMainMenu || !pMainMenu->pMarryAskMenu) return;
    // The box is given writable copies of title and text, and both end with this call.
    char title[sizeof kProposeTitle];
    std::memcpy(title, kProposeTitle, sizeof title);
    std::string copy(text);
    pMainMenu->pMarryAskMenu->PopMsgbox(title, &copy[0], answer, user, 0);
}

// Returns 1 for a command of this client, even when its payload is too short to use, and 0 for
// another group or an unknown command.
int MarryClient::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    switch (packet->byCmd) {
    case CMD_SEEKERS: {
        if (!r.Has(0, 9)) {
            engine::logf(engine::LogLevel::Warn, "marriage: short seeker list (%zu bytes)", r.Size());
            return 1;
        }
        // A nonzero first byte replaces the list; zero appends to it, so a long list can arrive in
        // several packets.
        if (r.U8(0)) CS::FreeAll<MarryRequest>(pListRequest);
        nListStamp = r.I32(1);
        // The loop runs on the result of Fitting, not on the count the packet claims. Entries
        // start after the 9-byte header, so entry 2 lies at 9 + 2 * 27 = 63.
        const size_t n = CS::Fitting(r, 9, r.I32(5), kSeekerSize);
        for (size_t i = 0; i < n; i++) {
            const size_t at = 9 + i * kSeekerSize;
            MarryRequest* s = new MarryRequest();
            s->dwUin = r.U32(at);
            s->byJob = r.U8(at + 4);
            s->byLv = r.U8(at + 5);
            s->bySex = r.U8(at + 6);
            r.CopyText(at + 7, kNameWidth, s->szName, sizeof s->szName);
            pListRequest->Add(s);
        }
        CS::CapList(pListRequest, kMaxEntries, CS::Drop<MarryRequest>);
        byRequestChanged = 1;
        return 1;
    }
    case CMD_RELATIONS: {
        if (!r.Has(0, 4)) return 1;
        const size_t n = CS::Fitting(r, 4, r.I32(0), kRelationSize);
        for (size_t i = 0; i < n; i++) {
            // The decoded record lives on the stack; AddData stores a copy of it. The second
            // record starts at 4 + 153 = 157.
            ClientMarryData d = readRelation(r, 4 + i * kRelationSize);
            AddData(&d);
        }
        byMarryChanged = 1;
        return 1;
    }
    case CMD_SEEKING:
        if (r.Has(0, 1)) bySeeking = r.U8(0);
        return 1;
    case CMD_TITLE_SHOWN:
        if (r.Has(0, 1)) byTitleShown = r.U8(0);
        return 1;
    case CMD_RELATION_ADD:
    case CMD_RELATION_SET: {
        if (!r.Has(0, kRelationSize)) {
            engine::logf(engine::LogLevel::Warn, "marriage: short relation (%zu bytes)", r.Size());
            return 1;
        }
        ClientMarryData d = readRelation(r, 0);
        if (packet->byCmd == CMD_RELATION_ADD) AddData(&d);
        else UpdateData(&d);
        return 1;
    }
    case CMD_RELATION_DEL:
        if (r.Has(0, 4)) DeleteData(r.I32(0));
        return 1;
    case CMD_PROPOSAL: {
        if (!r.Has(0, 4)) return 1;
        const uint32_t from = r.U32(0);
        const std::string name = tailName(r, 4);
        // The question speaks of the proposer, so a male player reads "her" and anyone else, or a
        // missing player, reads "him".
        const bool male = pChar && pChar->sex == 1;
        char text[512];
        std::snprintf(text, sizeof text, kAskPropose, name.c_str(), male ? kHer : kHim);
        _askMarry(text, onProposalAnswer, reinterpret_cast<void*>(uintptr_t(from)));
        return 1;
    }
    case CMD_VOW: {
        const std::string partner = tailName(r, 0);
        const bool male = pChar && pChar->sex == 1;
        char own[kNameWidth] = {0};
        // The precision stops reading at the size of the name array, so the name need not be
        // terminated there; the result is cut to 19 bytes.
        if (pChar) std::snprintf(own, sizeof own, "%.*s", int(sizeof pChar->name), pChar->name);
        char text[512];
        // The last word is the partner's role, not the player's: a male player is asked about his
        // wife.
        std::snprintf(text, sizeof text, kAskVow, own, partner.c_str(), male ? kWife : kHusband);
        _askMarry(text, onVowAnswer, nullptr);
        return 1;
    }
    case CMD_MESSAGE:
        if (!r.Has(0, kTitleWidth + kTextWidth)) {
            engine::logf(engine::LogLevel::Warn, "marriage: short message (%zu bytes)", r.Size());
            return 1;
        }
        // One message is held at a time: a new one overwrites the title and text still waiting.
        r.CopyText(0, kTitleWidth, szMsgTitle, sizeof szMsgTitle);
        r.CopyText(kTitleWidth, kTextWidth, szMsgText, sizeof szMsgText);
        byMsgWaiting = 1;
        return 1;
    default:
        return 0;
    }
}

// The list owns its copy, and the cap may free older entries, so pointers taken from the list must
// not be kept across this call.
void MarryClient::AddData(ClientMarryData* data) {
    if (!data) return;
    pListMarry->Add(new ClientMarryData(*data));
    CS::CapList(pListMarry, kMaxEntries, CS::Drop<ClientMarryData>);
    byMarryChanged = 1;
}

// Raises the flag only when OverwriteById reports success, so an update that matches no record
// causes no redraw.
void MarryClient::UpdateData(ClientMarryData* data) {
    if (data && CS::OverwriteById(pListMarry, *data)) byMarryChanged = 1;
}

void MarryClient::DeleteData(int id) {
    if (CS::DeleteById<ClientMarryData>(pListMarry, id)) byMarryChanged = 1;
}

// The pointer belongs to pListMarry and stops being valid once that entry is deleted or the list
// cleared.
ClientMarryData* MarryClient::GetRelation() {
    for (int i = 0; i < pListMarry->nCount; i++) {
        ClientMarryData* d = static_cast<ClientMarryData*>(pListMarry->pItems[i]);
        if (d->byStage) return d;
    }
    return nullptr;
}

void MarryClient::ClearList() {
    CS::FreeAll<ClientMarryData>(pListMarry);
    CS::FreeAll<MarryRequest>(pListRequest);
    // Both flags are raised so that windows drop the freed entries. The stamp goes back to 0
    // because it described the list just emptied, and GetRequestList sends it.
    byMarryChanged = byRequestChanged = 1;
    bySeeking = 0;
    nListStamp = 0;
}

void MarryClient::GetRequestList() {
    PacketWriter w(kGroup, CMD_ASK_SEEKERS, 4);
    w.PutU32(0, uint32_t(nListStamp));
    SendPacket(w.Packet());
}

int MarryClient::RequestInstruct() {
    if (!pChar || pChar->level < kSeekLevel) {
        CS::Tip(kTipTooYoung);
        return 0;
    }
    SendCmd(kGroup, CMD_INSTRUCT);
    return 1;
}

void MarryClient::CancelInstruct() { SendCmd(kGroup, CMD_CANCEL); }

// The partner is whichever side is not the player; if the player is on neither side, nothing is
// asked. A result of 1 means only that the box was requested: the divorce command is sent by
// onDivorceAnswer after a yes.
int MarryClient::RequestBreakRelation() {
    if (pListMarry->nCount == 0 || !pChar) return 0;
    ClientMarryData* d = static_cast<ClientMarryData*>(pListMarry->pItems[0]);
    const char* partner = nullptr;
    if (d->dwHusband == pChar->uin) partner = d->szWife;
    else if (d->dwWife == pChar->uin) partner = d->szHusband;
    if (!partner) return 0;
    char text[256];
    std::snprintf(text, sizeof text, kAskDivorce, partner);
    _ask(text, onDivorceAnswer, nullptr);
    return 1;
}

int MarryClient::RequestUpSkill(unsigned char index) {
    MarrySkillCfg* skills = MarrySkillCfg::GetInstance();
    // The index must name an entry of the skill table, whose length is the only limit checked
    // here.
    if (!skills || index >= skills->pSkillList->nCount) return 0;
    PacketWriter w(kGroup, CMD_UP_SKILL, 1);
    w.PutU8(0, index);
    SendPacket(w.Packet());
    return 1;
}

// Kinds 1 and 2 need 52 and 520 diamonds; kind 0 needs gold and is also limited per day. Other
// kinds are sent without a local check, and nothing is deducted here.
int MarryClient::SendRing(unsigned char kind) {
    if (!pChar) return 0;
    if (kind == 1 && pChar->rmb < kRingDiamonds) {
        CS::Tip(kTipNeed52);
        return 0;
    }
    if (kind == 2 && pChar->rmb < kBigRingDiamonds) {
        CS::Tip(kTipNeed520);
        return 0;
    }
    if (kind == 0) {
        if (pChar->money < kGoldRingCost) {
            CS::Tip(kTipNeedGold);
            return 0;
        }
        // The flag counts rings already given today, so 4 still passes and 5 stops. Without a flag
        // center the limit is not tested.
        if (pChar->flagCenter && pChar->flagCenter->GetFlag(kRingsTodayFlag) >= kRingsPerDay) {
            CS::Tip(kTipNoRingsLeft);
            return 0;
        }
    }
    PacketWriter w(kGroup, CMD_RING, 1);
    w.PutU8(0, kind);
    SendPacket(w.Packet());
    return 1;
}

// byTitleShown is not touched here; it changes when CMD_TITLE_SHOWN arrives.
void MarryClient::ShowMarryTitle(bool show) {
    PacketWriter w(kGroup, CMD_SHOW_TITLE, 1);
    w.PutU8(0, show ? 1 : 0);
    SendPacket(w.Packet());
}

void MarryClient::SendActionEvent(unsigned char action) {
    PacketWriter w(kGroup, CMD_ACTION, 1);
    w.PutU8(0, action);
    SendPacket(w.Packet());
}
