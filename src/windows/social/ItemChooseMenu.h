#pragma once
#include <cstdint>

class DForm;
class DComponent;
class ItemObj;
class ItemGrid;

// The item picker "xuanbag": the bag in five pages of 20 slots and the ten worn slots. The
// configuring window sets the mode, filter, callback and switches before Open; Close resets
// them, so the next opening starts from the chat window's default.
class ItemChooseMenu {
public:
    typedef bool (*FilterFn)(ItemObj* pItem, void* pContext);
    typedef void (*ChooseFn)(void* pItem, unsigned char byButton);
    static constexpr int kPages = 5;
    static constexpr int kSlots = 20;
    static constexpr int kEquipSlots = 10;

    ItemChooseMenu();
    ~ItemChooseMenu();
    ItemChooseMenu(const ItemChooseMenu&) = delete;
    ItemChooseMenu& operator=(const ItemChooseMenu&) = delete;

    void SetType(int nType);
    void SetFilter(FilterFn pfnFilter, void* pContext);
    void SetLockEquip(bool bLock);
    void SetChooseCallback(ChooseFn pfnCallback);
    void SetButtonSpr(const char* szSpr1, const char* szSpr2);
    void Open();
    void Close();
    void Update();
    // Fills one bag page (0 to 4), with or without the page dots.
    void UpdatePage(int nPage, bool bDots);
    // The tooltip mode for a touched item: the purpose, or 7 while unconfigured.
    int GetTipMode() const { return nType == -1 ? 7 : nType; }
    // The slot component of bag page nPage showing slot k (1 to 20), null without a grid.
    DComponent* GetSlot(int nPage, int k);

    bool bDirty;
    DForm* pForm;                     // "xuanbag", z-order 14
    DComponent* pEquip[kEquipSlots];  // worn slots 0 to 9
    int32_t nPage;
    bool bLockEquip;
    FilterFn pfnFilter;
    ChooseFn pfnChoose;
    void* pFilterContext;
    int32_t nType;  // -1 unconfigured
    const char* szBtnSpr[2];
    bool bCompact;  // admitted items packed in filter order
    ItemGrid* pGrid;  // the five bag pages over "di3"; owned
};
