#pragma once

class MainMenu;
class DForm;
struct InterfaceEvent;

// The buttons of the heads-up display that open the game's windows, the switch between
// the play HUD and the function page, the left panel's switches and the rename dialog.
// All of them act on a click only.
void gfun_BindHudButtons(MainMenu* pMenu);
void gfun_BindRenameDialog(DForm* pForm);

// Most HUD buttons; the user value is the button id.
void ClickMainButton(InterfaceEvent* pEvent, void* pParam);
// The player's portrait "tx1" of "team": play HUD <-> function page.
void SwitchMainBtn(InterfaceEvent* pEvent, void* pParam);
void OpenBagEvent(InterfaceEvent* pEvent, void* pParam);
void OpenSocialEvent(InterfaceEvent* pEvent, void* pParam);
void OpenCharacterEvent(InterfaceEvent* pEvent, void* pParam);
void OpenRankEvent(InterfaceEvent* pEvent, void* pParam);
void OpenActivityEvent(InterfaceEvent* pEvent, void* pParam);
// Opens the form named by the user value.
void OpenFormByNameEvent(InterfaceEvent* pEvent, void* pParam);
void ShowTeamPanelEvent(InterfaceEvent* pEvent, void* pParam);
void HideTrackPanelEvent(InterfaceEvent* pEvent, void* pParam);
void ShowTrackPanelEvent(InterfaceEvent* pEvent, void* pParam);
// "ok" of "rwgaiming": the name checks, then the question before 50/116.
void ClickChgNameOkEvent(InterfaceEvent* pEvent, void* pParam);
void cb_ClickCheckChgName(void* pParam, int nAnswer);
