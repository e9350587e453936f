#include "windows/trade/NASaleMenu.h"

#include "core/xnList.h"
#include "net/ZPacket.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

NASaleMenu::NASaleMenu()
    : pForm(FormLookup::Form("jishou2")), pFormMine(FormLookup::Form("jishou")), nPage(0), nLastPage(0), pSelect(nullptr), nProceeds(0), nMyCount(0), nKindFilter(0), nJobFilter(0), nLvFilter(0), byDirty(1) {
}

NASaleMenu::~NASaleMenu() {
}

int NASaleMenu::PacketProcess(ZPacket* packet) {
    // The market's answers are not read yet; later listeners still see the group.
    (void)packet;
    return 0;
}

void NASaleMenu::OpenForm() {
    if (!pForm) return;
    nPage = 0;
    byDirty = 1;
    pForm->Open(2);
}

void NASaleMenu::Close() {
    if (pForm) pForm->Close();
}

void NASaleMenu::Update() {
    if (!pForm || !pForm->bOpened || !byDirty) return;
    byDirty = 0;
}
