/*
 * Takes a new pet name and asks for confirmation before it is sent. Open ties the dialog to a pet
 * id, Update shortens the typed text, the ok click copies it into szAskName and puts the question,
 * and the answer handler sends that copy. The dialog closes on whatever answer comes.
 */
#include "windows/hud/ChangePNameMenu.h"

#include <cstring>
#include <string>

#include "core/TextConvert.h"
#include "state/SlaveCCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/SlaveMenuCtrl.h"

namespace {

// "是否更改宠物名字?"
const char kAskRename[] = "\xca\xc7\xb7\xf1\xb8\xfc\xb8\xc4\xb3\xe8\xce\xef\xc3\xfb\xd7\xd6?";  // 是否更改宠物名字?

}  // namespace

ChangePNameMenu::ChangePNameMenu()
    : nPet(0), byDirty(1), dwPetId(0), szAskName{} {
    pForm = FormLookup::Form("cwgaiming");
    FormLookup::Comp(pForm, "name");
    if (DComponent* ok = FormLookup::Comp(pForm, "ok")) ok->SetEvent(ClickToChgPName, this);
}

void ChangePNameMenu::Open(int pet) {
    nPet = pet;
    // The list may re-sort while the window is open: the answer names the pet by its id.
    SlaveCData* shown = SlaveMenuCtrl::PetAt(pet);
    dwPetId = shown ? shown->id : 0;
    byDirty = 1;
    if (pForm) pForm->Open(1);
}

void ChangePNameMenu::Close() {
    if (!pForm) return;
    if (DComponent* name = pForm->GetComponent("name")) name->SetEdit("");
    pForm->Close();
}

void ChangePNameMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
    DComponent* edit = pForm->GetComponent("name");
    const char* text = edit ? edit->GetEdit() : nullptr;
    // The edit is rewritten just when it is too long. Three letters and four two-byte characters
    // make 11 bytes, which are cut to 9, since 10 would split the last character.
    if (!text || std::strlen(text) <= size_t(ChangePNameMenu::kNameBytes)) return;
    // Cut at whole characters: half a two-byte character would be sent as a broken name.
    const std::string kept(text, GBKFitLength(text, ChangePNameMenu::kNameBytes));
    edit->SetEdit(kept.c_str());
}

void ClickToChgPName(InterfaceEvent* ev, void* param) {
    if (!ev || ev->byEvent != INTERFACE_EVENT_CLICK || !param || !pMainMenu) return;
    auto* menu = static_cast<ChangePNameMenu*>(param);
    DComponent* edit = menu->pForm ? menu->pForm->GetComponent("name") : nullptr;
    const char* text = edit ? edit->GetEdit() : nullptr;
    // Clearing first and copying one byte less than the buffer holds keeps the name terminated.
    // Later typing in the edit does not change what was asked about.
    std::memset(menu->szAskName, 0, sizeof menu->szAskName);
    if (text) std::strncpy(menu->szAskName, text, sizeof menu->szAskName - 1);
    pMainMenu->PopAskMsgBox(kAskRename, ChgPNameReturnEvent, menu, 1);
}

void ChgPNameReturnEvent(void* param, int answer) {
    auto* menu = static_cast<ChangePNameMenu*>(param);
    if (!menu) return;
    SlaveCCenter* pets = pChar ? pChar->slaveCenter : nullptr;
    // The id is turned back into a list number at this moment, as the number given to Open may now
    // belong to another pet.
    if (answer == 1 && pets) pets->RequestChangeName(SlaveMenuCtrl::PetNumberOf(menu->dwPetId), menu->szAskName);
    menu->Close();
}
