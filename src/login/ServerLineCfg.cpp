#include "login/ServerLineCfg.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/xnExtstr.h"
#include "core/xnList.h"

ServerLineCfg theServerLineCfg;

namespace {

// Address of a section that names none: the loopback test server of a development tree.
const char kDefaultIp[] = "127.0.0.1";

// Null becomes an owned empty string, so readers and free() need no special case.
char* copyText(const char* text) { return strdup(text ? text : ""); }

// The texts come from strdup and need free(), while the entry comes from new and needs delete.
void freeLine(ServerLineObj* line) {
    std::free(line->ip);
    std::free(line->spr);
    std::free(line->name);
    delete line;
}

} // namespace

ServerLineCfg::ServerLineCfg() : pList(xnList::Create()), appurl(copyText("")) {}

ServerLineCfg::~ServerLineCfg() {
    _Clear();
    pList->Free();
    std::free(appurl);
}

void ServerLineCfg::_Clear() {
    // The entries go before the list is cleared, as it holds the only pointers through which they
    // can be freed.
    for (int i = 0; i < pList->nCount; ++i) freeLine(static_cast<ServerLineObj*>(pList->pItems[i]));
    pList->Clear();
}

void ServerLineCfg::LoadFile() {
    _Clear();
    xnExtstr* reader = xnExtstr::Import("Servercfg.ini");
    // The old lines are already gone at this point, but appurl keeps its former value.
    if (!reader) return;
    for (int i = 0; reader->SetSection(i); ++i) {
        auto* line = new ServerLineObj;
        line->index = std::atoi(reader->ReadString("index", "101"));
        line->ip = copyText(reader->ReadString("ip", kDefaultIp));
        line->port = std::atoi(reader->ReadString("port", "8030"));
        line->spr = copyText(reader->ReadString("spr", "1x.png"));
        line->name = copyText(reader->szSection);
        pList->Add(line);
        if (i == 0) {
            std::free(appurl);
            appurl = copyText(reader->ReadString("appurl", ""));
        }
    }
    reader->Free();
}

ServerLineObj* ServerLineCfg::GetLine(int area, unsigned char line) {
    const int index = area * 100 + line;
    for (int i = 0; i < pList->nCount; ++i) {
        auto* obj = static_cast<ServerLineObj*>(pList->pItems[i]);
        if (obj->index == index) return obj;
    }
    return nullptr;
}

// Only address and port change on a known line; its picture and name stay. The old text is freed
// before the copy, so ip must not point into the entry itself.
void ServerLineCfg::RfSvrLine(int index, const char* ip, int port) {
    for (int i = 0; i < pList->nCount; ++i) {
        auto* obj = static_cast<ServerLineObj*>(pList->pItems[i]);
        if (obj->index != index) continue;
        std::free(obj->ip);
        obj->ip = copyText(ip);
        obj->port = port;
        return;
    }
    pList->Add(new ServerLineObj{index, copyText(ip), port, copyText(""), copyText("")});
}

void ServerLineCfg::GetAreaList(xnList* out, unsigned char lock) {
    out->Clear();
    for (int i = 0; i < pList->nCount; ++i) {
        const int area = static_cast<ServerLineObj*>(pList->pItems[i])->index / 100;
        if (area == 0) continue;
        if (lock == 1 && area <= 10) continue;
        if (lock == 0 && (area < 1 || area > 10)) continue;
        // The area number travels inside the pointer value, which lets IndexOf find duplicates by
        // plain comparison.
        void* item = reinterpret_cast<void*>(static_cast<intptr_t>(area));
        if (out->IndexOf(item) < 0) out->Add(item);
    }
}

void ServerLineCfg::GetSvrListByArea(xnList* out, unsigned char area) {
    for (int i = 0; i < pList->nCount; ++i) {
        auto* obj = static_cast<ServerLineObj*>(pList->pItems[i]);
        if (obj->index / 100 == area) out->Add(obj);
    }
}

ServerLineObj* ServerLineCfg::GetRandomGateway() {
    ServerLineObj* line = GetLine(0, static_cast<unsigned char>(lrand48() % 3));
    return line ? line : GetLine(0, 0);
}
