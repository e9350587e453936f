#include "windows/social/SystemMessageMenu.h"

#include <cstdlib>

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

SystemMessageMenu::SystemMessageMenu()
    : bShowing(false),
      szText(nullptr),
      pTemplate(nullptr),
      pForm(FormLookup::Form("gonggao")),
      nStepTick(0),
      nScrollLeft(0),
      bLayoutPending(false) {
    pTemplate = FormLookup::Comp(pForm, "gonggao");
}

SystemMessageMenu::~SystemMessageMenu() { std::free(szText); }

void SystemMessageMenu::Update() {
    if (!pForm || !pForm->bOpened) return;
}
