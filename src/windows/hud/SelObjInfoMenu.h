#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct ClientUserInfo;

extern const char* const szSelObjEquipComp[10];

// Another player's equipment and figure, "chakan", with buttons for chat, team, friend, mail
// and block. The record shown belongs to the caller's store; the window only points at it.
class SelObjInfoMenu {
public:
    static constexpr int kSlots = 10;
    static constexpr int kFullBodySkin = 1500;   // above: the body hides the weapon

    SelObjInfoMenu();
    SelObjInfoMenu(const SelObjInfoMenu&) = delete;
    SelObjInfoMenu& operator=(const SelObjInfoMenu&) = delete;

    void Open(ClientUserInfo* pUser);
    // Closes "chakan" and forgets the record.
    void Close();
    void ClearWeapon();
    // The player-view buttons: 0 chat, 1 team, 2 friend, 3 mail, 4 block.
    void ClickButton(int nButton);
    // Tooltip of the item worn in a slot, view only.
    void ClickSlot(int nSlot);

    DForm* pForm;   // "chakan"
    DComponent* pEquip[kSlots];
    ClientUserInfo* pInfo;   // the record shown, not owned
};
