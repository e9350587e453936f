#pragma once
#include <cstdint>

class DForm;
class DComponent;
struct ClientUserInfo;

// Another player's equipment and figure, "chakan".
class SelObjInfoMenu {
public:
    SelObjInfoMenu();
    SelObjInfoMenu(const SelObjInfoMenu&) = delete;
    SelObjInfoMenu& operator=(const SelObjInfoMenu&) = delete;

    void Open(ClientUserInfo* pUser);
    void Close();

    DForm* pForm;   // "chakan"
    DComponent* pEquip[10];
    ClientUserInfo* pInfo;   // the record shown, not owned
};
