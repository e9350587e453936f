#pragma once
#include <cstdint>

#include "ui/TabMenuCtrl.h"
#include "windows/hud/BagMenu.h"

class DForm;
class DComponent;
struct InterfaceEvent;

// Job names by job 0 to 4 (GBK).
extern const char* const szJobTxt[5];
// The components of the nine attributes, in the order of every nine-value array.
extern const char* const szAttrComp[9];

// The character sheet "information", first tab of the character tab group: level and
// experience every frame; equipment, attributes, identity, guild and model on a refresh.
class UserParamMenu : public TabMenuObj {
public:
    UserParamMenu();

    // Asks for the guild list (51/6) and the panel values (101/33), then opens.
    void Open(int nEffect) override;
    void Close() override;
    void Update();

    // The standing character of the player in the form's "model" and "model2".
    static void DrawModel(DForm* pForm);
    // The bar maximum of a level's experience: never 0, so the bar of level 100 stays whole.
    static int ExpMax(int nLevel);

    uint8_t byDirty;          // 1 = redraw the slow parts on the next frame
    DComponent* pEquip[10];   // by equipment slot
};

// A worn piece touched: its tooltip.
void ClickUserEquip(InterfaceEvent* pEvent, void* pParam);
// "cj": the achievement tab group on its first tab.
void OpenAchievementButton(InterfaceEvent* pEvent, void* pParam);
