#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;
struct MallGoods;

// The limit period word of a goods type: none for the featured list, daily for tab 1,
// weekly for the others.
const char* MallLimitWord(unsigned char type);
// The shown price of a goods record: price x discount / 100.
int MallPrice(const MallGoods* goods);

// The featured goods of the mall, "mall2".
class MallMenuEx {
public:
    MallMenuEx();
    MallMenuEx(const MallMenuEx&) = delete;
    MallMenuEx& operator=(const MallMenuEx&) = delete;

    void Open();
    void Close();
    void Update();

    uint8_t byDirty;
    DForm* pForm;   // "mall2"
    CCtrlFrame* pFrame;  // owned by the form
};

// The item mall "mall": six tabs of goods in two columns, the currencies and a dressing-room
// preview; its featured list "mall2" (MallMenuEx) beside it.
class MallMenu {
public:
    MallMenu();
    ~MallMenu();
    MallMenu(const MallMenu&) = delete;
    MallMenu& operator=(const MallMenu&) = delete;

    void Open();
    void Close();
    void Update();
    // Turns the preview one step; right from 5 gives 3, 1, 7, 5.
    void ChangeDirection(bool bRight);
    // Back to the own character facing 5, without a mount.
    void ResetSkin();
    void SetPage(int nPage);

    uint8_t byDirty;
    DForm* pForm;   // "mall"
    int32_t nType;   // tab 1 to 6
    int32_t nWeapon; // weapon skin of the preview; 1000 or less: the worn weapon
    int32_t nBody;   // body skin tried on, 0 = the own
    int32_t nHorse;  // mount skin tried on, 0 = none
    int32_t nDir;    // 1, 3, 5 or 7
    uint8_t byRiderLevel;   // 1 = riders at their form height, 0 = raised onto a mount
    uint8_t byRiderOffset;  // 1 = the title-height correction matches a mount of title height 80
    int32_t nRiderShift;
    MallMenuEx* pMallEx;
    CCtrlFrame* pFrame;  // the goods list, owned by the form

private:
    void _drawPreview();
    void _drawGoods();
};
