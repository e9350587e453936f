#include "windows/social/MarryNpcMenu.h"

#include <cstdio>

#include "ui/CCtrlRadio.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

MarryNpcMenu::MarryNpcMenu()
    : pForm(FormLookup::Form("jiehun6")),
      pFormChoose(FormLookup::Form("jiehun7")),
      pFormAward(FormLookup::Form("jiehun8")),
      pRadio(nullptr) {
    DComponent* kinds[3] = {FormLookup::Comp(pFormChoose, "g1"), FormLookup::Comp(pFormChoose, "g2"),
                            FormLookup::Comp(pFormChoose, "g3")};
    if (kinds[0] && kinds[1] && kinds[2]) {
        pRadio = new CCtrlRadio(kinds, 3);
        pRadio->SetSel(0);
    }
    FormLookup::Comp(pFormChoose, "yes");
}

MarryNpcMenu::~MarryNpcMenu() { delete pRadio; }

void MarryNpcMenu::Open() {
    if (pForm) pForm->Open(2);
}

void MarryNpcMenu::OpenChoose() {
    if (pFormChoose) pFormChoose->Open(2);
}

void MarryNpcMenu::OpenAward() {
    if (pFormAward) pFormAward->Open(2);
}

void MarryNpcMenu::Close() {
    for (DForm* form : {pForm, pFormChoose, pFormAward})
        if (form && form->bOpened) form->Close();
}

void MarryNpcMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
