/*
 * Mirrors the server's mentoring data in four capped lists and sends the player's requests about
 * it. PacketProcess decodes the incoming commands and hands records to the add, update and delete
 * methods, which change the lists and raise change marks. The request methods check a row against
 * those lists and send an id, but leave the lists untouched: the outcome arrives later as another
 * packet. Breaking a relation and answering an invitation go through a message box, whose callback
 * does the sending. The marks are raised here and not lowered, so clearing them is left to their
 * reader.
 */
#include "state/MentoringClient.h"

#include <cstdio>
#include <cstring>

#include "core/xnList.h"
#include "engine/base/Log.h"
#include "net/PacketReader.h"
#include "net/PacketWriter.h"
#include "net/ZPacket.h"
#include "state/CenterSupport.h"
#include "state/UserData.h"
#include "windows/hud/MainMenu.h"

namespace CS = CenterSupport;

namespace {

// GBK bytes as hex escapes. The literals are split before digits such as 24 because a hex escape
// takes in every hex digit that follows, so joining the pieces would change the text.
const char kAskLeaveTeacher[] =
    "\xca\xc7\xb7\xf1\xd3\xeb\xb5\xbc\xca\xa6[%s]\xcd\xd1\xc0\xeb\xb9\xd8\xcf\xb5\xa3\xbf\xcd\xd1\xc0\xeb\xba\xf3"  // 是否与导师[%s]脱离关系？脱离后
    "\xbd\xab\xd4\xda" "24\xd0\xa1\xca\xb1\xc4\xda\xce\xde\xb7\xa8\xd1\xb0\xd5\xd2\xb5\xbc\xca\xa6";  // 将在24小时内无法寻找导师
const char kAskExpelStudent[] =
    "\xca\xc7\xb7\xf1\xbf\xaa\xb3\xfd\xd1\xa7\xc9\xfa[%s]\xa3\xbf\xbf\xaa\xb3\xfd\xd1\xa7\xc9\xfa\xd0\xe8\xd6\xa7"  // 是否开除学生[%s]？开除学生需支
    "\xb8\xb6" "100000\xbd\xf0\xb1\xd2\xa3\xac\xb2\xa2\xbd\xab\xd4\xda" "24\xd0\xa1\xca\xb1\xc4\xda\xce\xde\xb7\xa8"  // 付100000金币，并将在24小时内无法
    "\xca\xd5\xcd\xbd";  // 收徒
const char kAskBeStudent[] =
    "%s\xcf\xeb\xd2\xaa\xca\xd5\xc4\xe3\xce\xaa\xd1\xa7\xc9\xfa\xa3\xac\xc4\xfa\xca\xc7\xb7\xf1\xd4\xb8\xd2\xe2\xa3\xbf";  // %s想要收你为学生，您是否愿意？

// Reads field by field because the wire record is packed: dwTeacher sits at offset 6 there, while
// the struct pads it to a 4-byte boundary, so a plain memory copy would misplace it. The caller
// must have checked that kRelationSize bytes are present at the offset.
MCData readRelation(PacketReader& r, size_t at) {
    MCData d;
    d.nID = r.I32(at);
    d.byStudentGift = r.U8(at + 4);
    d.byTeacherGift = r.U8(at + 5);
    d.dwTeacher = r.U32(at + 6);
    d.dwStudent = r.U32(at + 10);
    r.CopyText(at + 14, MentoringClient::kNameWidth, d.szTeacher, sizeof d.szTeacher);
    r.CopyText(at + 34, MentoringClient::kNameWidth, d.szStudent, sizeof d.szStudent);
    d.byTeacherJob = r.U8(at + 54);
    d.byStudentJob = r.U8(at + 55);
    d.byTeacherLv = r.U8(at + 56);
    d.byStudentLv = r.U8(at + 57);
    d.nTeacherVal = r.I32(at + 58);
    return d;
}

MCRequest readEntry(PacketReader& r, size_t at) {
    MCRequest e;
    e.nID = r.I32(at);
    e.byJob = r.U8(at + 4);
    e.byLv = r.U8(at + 5);
    e.byExtra = r.U8(at + 6);
    r.CopyText(at + 7, MentoringClient::kNameWidth, e.szName, sizeof e.szName);
    return e;
}

// Gives 0 while there is no player record.
uint32_t myUin() { return pChar ? pChar->uin : 0; }

void sendId(uint8_t cmd, int32_t id) {
    PacketWriter w(MentoringClient::kGroup, cmd, 4);
    w.PutU32(0, uint32_t(id));
    CS::Send(w.Packet());
}

// The relation id travels inside the user pointer itself, so nothing is allocated or freed.
// Answers other than 1 send nothing.
void onBreakAnswer(void* user, int answer) {
    if (answer == 1) sendId(MentoringClient::CMD_BREAK, int32_t(reinterpret_cast<intptr_t>(user)));
}

// Unlike breaking a relation, a refusal is sent too, as accept 0. The client is looked up again
// through pChar because the box can be answered long after it was opened.
void onTakeMeAnswer(void* user, int answer) {
    if (pChar && pChar->mentoring)
        pChar->mentoring->RequestDealWithST(uint32_t(reinterpret_cast<uintptr_t>(user)), answer == 1);
}

} // namespace

MentoringClient::MentoringClient()
    : pListTeacher(xnList::Create()),
      pListRelation(xnList::Create()),
      pListRequest(xnList::Create()),
      pListMyRequest(xnList::Create()) {}

// FreeAll releases the records before Free releases the lists. pListMyRequest holds plain integers
// in its slots, so it has no records to release.
MentoringClient::~MentoringClient() {
    CS::FreeAll<MCRequest>(pListTeacher);
    CS::FreeAll<MCData>(pListRelation);
    CS::FreeAll<MCRequest>(pListRequest);
    pListTeacher->Free();
    pListRelation->Free();
    pListRequest->Free();
    pListMyRequest->Free();
}

// Returns 0 for a foreign group or an unknown command, so that another listener can take the
// packet. A known command returns 1 even when its payload is too short, since it is still a
// mentoring packet.
int MentoringClient::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != kGroup) return 0;
    PacketReader r(packet);
    const uint8_t cmd = packet->byCmd;
    switch (cmd) {
    case CMD_REGISTERED:
        if (r.Has(0, 1)) byInstruct = r.U8(0);
        return 1;
    case CMD_REQUEST_TIP:
        if (r.Has(0, 1)) byRequestTip = r.U8(0);
        return 1;
    case CMD_RELATIONS:
    case CMD_REQUESTS:
    case CMD_ASKED: {
        if (!r.Has(0, 4)) return 1;
        // The three list commands share one layout, a 4-byte count and then fixed-size rows. The
        // third relation, for example, starts at 4 + 2 * 62 = 128.
        const size_t size = cmd == CMD_RELATIONS ? kRelationSize : (cmd == CMD_REQUESTS ? kEntrySize : 4);
        const size_t n = CS::Fitting(r, 4, r.I32(0), size);
        for (size_t i = 0; i < n; i++) {
            const size_t at = 4 + i * size;
            if (cmd == CMD_RELATIONS) {
                MCData d = readRelation(r, at);
                AddData(&d);
            } else if (cmd == CMD_REQUESTS) {
                MCRequest e = readEntry(r, at);
                AddRequest(&e);
            } else {
                AddMyRequest(r.I32(at));
            }
        }
        // Raised even for an empty list, where AddData has not run and so has not raised it.
        if (cmd == CMD_RELATIONS) byRelationChanged = 1;
        if (cmd == CMD_REQUESTS) byRequestChanged = 1;
        if (cmd == CMD_ASKED && n > 0) byTeacherChanged = 1;
        return 1;
    }
    case CMD_RELATION_ADD:
    case CMD_RELATION_SET: {
        if (!r.Has(0, kRelationSize)) {
            engine::logf(engine::LogLevel::Warn, "mentoring: short relation (%zu bytes)", r.Size());
            return 1;
        }
        MCData d = readRelation(r, 0);
        if (cmd == CMD_RELATION_ADD) AddData(&d);
        else UpdateData(&d);
        return 1;
    }
    case CMD_RELATION_DEL:
        if (r.Has(0, 4)) DeleteData(r.I32(0));
        return 1;
    case CMD_REQUEST_ADD: {
        if (!r.Has(0, kEntrySize)) return 1;
        MCRequest e = readEntry(r, 0);
        AddRequest(&e);
        return 1;
    }
    case CMD_REQUEST_DEL:
        if (r.Has(0, 4)) DeleteRequest(r.I32(0));
        return 1;
    case CMD_ASKED_ADD:
        if (r.Has(0, 4)) AddMyRequest(r.I32(0));
        return 1;
    case CMD_ASKED_DEL:
        if (r.Has(0, 4)) DeleteMyRequest(r.I32(0));
        return 1;
    case CMD_TEACHERS: {
        if (!r.Has(0, 9)) {
            engine::logf(engine::LogLevel::Warn, "mentoring: short teacher list (%zu bytes)", r.Size());
            return 1;
        }
        // A nonzero first byte starts the list afresh; with 0 the rows are appended to those
        // already held. Freed rows make earlier pointers into this list invalid.
        if (r.U8(0)) CS::FreeAll<MCRequest>(pListTeacher);
        // Kept to be sent back by the next RequestTeacherList.
        nListStamp = r.I32(1);
        const size_t n = CS::Fitting(r, 9, r.I32(5), kEntrySize);
        for (size_t i = 0; i < n; i++) pListTeacher->Add(new MCRequest(readEntry(r, 9 + i * kEntrySize)));
        CS::CapList(pListTeacher, kMaxEntries, CS::Drop<MCRequest>);
        if (n > 0) byTeacherChanged = 1;
        return 1;
    }
    case CMD_TAKE_ME: {
        if (!r.Has(0, kNameWidth + 4)) return 1;
        char name[kNameWidth];
        r.CopyText(0, kNameWidth, name, sizeof name);
        const uint32_t uin = r.U32(kNameWidth);
        char text[256];
        std::snprintf(text, sizeof text, kAskBeStudent, name);
        // The inviter's user id goes through the box as the pointer value and comes back in
        // onTakeMeAnswer.
        if (pMainMenu) pMainMenu->PopAskMsgBox(text, onTakeMeAnswer, reinterpret_cast<void*>(uintptr_t(uin)), 1);
        return 1;
    }
    default:
        return 0;
    }
}

// Stores a copy, so the caller may pass a local record. The cap runs after the insertion: the
// 257th relation pushes one out.
void MentoringClient::AddData(MCData* data) {
    if (!data) return;
    pListRelation->Add(new MCData(*data));
    CS::CapList(pListRelation, kMaxEntries, CS::Drop<MCData>);
    byRelationChanged = 1;
}

// Overwrites the record with the same id, and the mark is raised only if OverwriteById reports
// success.
void MentoringClient::UpdateData(MCData* data) {
    if (data && CS::OverwriteById(pListRelation, *data)) byRelationChanged = 1;
}

void MentoringClient::DeleteData(int id) {
    if (CS::DeleteById<MCData>(pListRelation, id)) byRelationChanged = 1;
}

void MentoringClient::AddRequest(MCRequest* request) {
    if (!request) return;
    pListRequest->Add(new MCRequest(*request));
    CS::CapList(pListRequest, kMaxEntries, CS::Drop<MCRequest>);
    byRequestChanged = 1;
}

void MentoringClient::DeleteRequest(int id) {
    if (CS::DeleteById<MCRequest>(pListRequest, id)) byRequestChanged = 1;
}

// No drop function is given to CapList because the entries are integers, not pointers to records.
// This list shares byTeacherChanged with the teacher list.
void MentoringClient::AddMyRequest(int uin) {
    xnListAddInt(pListMyRequest, uin);
    CS::CapList(pListMyRequest, kMaxEntries, nullptr);
    byTeacherChanged = 1;
}

void MentoringClient::DeleteMyRequest(int uin) {
    for (int i = 0; i < pListMyRequest->nCount; i++) {
        if (xnListGetInt(pListMyRequest, i) != uin) continue;
        // Deleting shifts the later entries, so the loop ends here. If an id is held twice, one
        // copy stays.
        pListMyRequest->Delete(i);
        byTeacherChanged = 1;
        return;
    }
}

// Empties the lists but keeps the list objects for further use. The marks are raised so that
// readers notice the emptied lists, and the zero stamp makes the next teacher request start from
// 0.
void MentoringClient::ClearList() {
    CS::FreeAll<MCData>(pListRelation);
    CS::FreeAll<MCRequest>(pListRequest);
    pListMyRequest->Clear();
    byRelationChanged = byTeacherChanged = byRequestChanged = 1;
    byInstruct = 0;
    nListStamp = 0;
}

int MentoringClient::CheckGift() {
    const uint32_t me = myUin();
    for (int i = 0; i < pListRelation->nCount; i++) {
        MCData* d = static_cast<MCData*>(pListRelation->pItems[i]);
        if (d->dwStudent == me) return d->byStudentGift == 1 ? 1 : 0;
        if (d->dwTeacher == me) return d->byTeacherGift == 1 ? 1 : 0;
    }
    return 0;
}

int MentoringClient::CheckTeacherUin(int uin) {
    for (int i = 0; i < pListMyRequest->nCount; i++)
        if (xnListGetInt(pListMyRequest, i) == uin) return 1;
    return 0;
}

// Turns a row index into a record, or null when it is out of range. The pointer belongs to the
// list and lasts only until that entry is removed.
MCData* MentoringClient::_relation(int index) {
    if (index < 0 || index >= pListRelation->nCount) return nullptr;
    return static_cast<MCData*>(pListRelation->pItems[index]);
}

void MentoringClient::RequestTeacherList() { sendId(CMD_ASK_TEACHERS, nListStamp); }

void MentoringClient::RequestInstruct() { SendCmd(kGroup, CMD_INSTRUCT); }

int MentoringClient::RequestStudy(int index) {
    if (index < 0 || index >= pListTeacher->nCount) return 0;
    const int32_t teacher = static_cast<MCRequest*>(pListTeacher->pItems[index])->nID;
    // A teacher already asked is not asked again. The id joins pListMyRequest when the server
    // reports it, not here.
    if (CheckTeacherUin(teacher)) return 0;
    sendId(CMD_STUDY, teacher);
    return 1;
}

int MentoringClient::RequestSendItem(int index) {
    MCData* d = _relation(index);
    if (!d) return 0;
    const uint32_t me = myUin();
    // The gift marks name the receiver, so a sender tests the other side's mark. With
    // byTeacherGift 1 the student cannot send another, while the teacher can collect;
    // RequestGetItem tests the player's own mark for that.
    const bool allowed = (d->dwStudent == me && d->byTeacherGift == 0) || (d->dwTeacher == me && d->byStudentGift == 0);
    if (!allowed) return 0;
    sendId(CMD_SEND_GIFT, d->nID);
    return 1;
}

int MentoringClient::RequestGetItem(int index) {
    MCData* d = _relation(index);
    if (!d) return 0;
    const uint32_t me = myUin();
    const bool allowed = (d->dwStudent == me && d->byStudentGift == 1) || (d->dwTeacher == me && d->byTeacherGift == 1);
    if (!allowed) return 0;
    sendId(CMD_GET_GIFT, d->nID);
    return 1;
}

int MentoringClient::RequestBreakRelation(int index) {
    MCData* d = _relation(index);
    if (!d || !pMainMenu) return 0;
    const uint32_t me = myUin();
    char text[256];
    if (d->dwStudent == me) std::snprintf(text, sizeof text, kAskLeaveTeacher, d->szTeacher);
    else if (d->dwTeacher == me) std::snprintf(text, sizeof text, kAskExpelStudent, d->szStudent);
    else return 0;
    // Passes the relation id and not the row index, because packets may reorder the list while the
    // box is open. A return of 1 means the question was shown, not that the relation ended.
    pMainMenu->PopAskMsgBox(text, onBreakAnswer, reinterpret_cast<void*>(intptr_t(d->nID)), 1);
    return 1;
}

int MentoringClient::RequestDealWith(int index, bool accept) {
    if (index < 0 || index >= pListRequest->nCount) return 0;
    PacketWriter w(kGroup, CMD_DEAL, 5);
    // The payload carries the request's own id, since row positions mean nothing to the server.
    w.PutU32(0, uint32_t(static_cast<MCRequest*>(pListRequest->pItems[index])->nID));
    w.PutU8(4, accept ? 1 : 0);
    SendPacket(w.Packet());
    return 1;
}

void MentoringClient::RequestMsg(unsigned long uin) { sendId(CMD_INVITE, int32_t(uint32_t(uin))); }

// Answers an invitation by user id, so it needs no row in pListRequest.
void MentoringClient::RequestDealWithST(unsigned long uin, bool accept) {
    PacketWriter w(kGroup, CMD_INVITE_DEAL, 5);
    w.PutU32(0, uint32_t(uin));
    w.PutU8(4, accept ? 1 : 0);
    SendPacket(w.Packet());
}
