/*
 * Copies two keys of one ini section into the shared settings; a null name or failed import leaves
 * them unchanged.
 */
#include "core/ClientCfg.h"

#include "core/xnExtstr.h"

ClientCfg g_clientCfg;

void ClientCfg::Load(const char* szFile) {
    xnExtstr* reader = szFile ? xnExtstr::Import(szFile) : nullptr;
    if (!reader) return;
    if (reader->SetSection("client")) {
        strGreeting = reader->ReadString("greeting", strGreeting.c_str());
        strUpdateServer = reader->ReadString("updateserver", strUpdateServer.c_str());
    }
    reader->Free();
}
