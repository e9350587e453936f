#pragma once
#include <cstdint>

class DForm;
class DComponent;
class ItemGrid;

// The warehouse side "cangku2": five pages of sixteen places.
class BankMenuEx {
public:
    static constexpr int kPages = 5, kPageCells = 16;

    BankMenuEx();
    ~BankMenuEx();
    BankMenuEx(const BankMenuEx&) = delete;
    BankMenuEx& operator=(const BankMenuEx&) = delete;

    void Open();
    void Close();
    void Update();
    // Redraws one warehouse page with its dots "cp%d" of "cangku".
    void UpdatePage(int nPage);
    void PageStep(int nPage);

    uint8_t byDirty;
    DForm* pForm;   // "cangku2"
    int32_t nPage;
    ItemGrid* pGrid;   // owned
};

// The warehouse: the bag side "cangku" and the warehouse side "cangku2" (BankMenuEx); the
// items move between the two through the tooltips in warehouse mode.
class BankMenu {
public:
    static constexpr int kPages = 5, kPageCells = 20;

    BankMenu();
    ~BankMenu();
    BankMenu(const BankMenu&) = delete;
    BankMenu& operator=(const BankMenu&) = delete;

    void Open();
    void Close();
    void Update();
    // Redraws one bag page with its dots "p%d".
    void UpdatePage(int nPage);
    void PageStep(int nPage);

    uint8_t byDirty;
    DForm* pForm;   // "cangku"
    int32_t nPage;
    BankMenuEx* pBankEx;
    ItemGrid* pGrid;   // owned
};
