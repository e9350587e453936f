#include "windows/social/SimpleChatMenu.h"

#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"

SimpleChatMenu::SimpleChatMenu() : pForm(FormLookup::Form("liaotian2")), pText(FormLookup::Comp(pForm, "txt")) {
    FormLookup::Comp(pForm, "chat");
}
