#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The warehouse side "cangku2": five pages of sixteen places.
class BankMenuEx {
public:
    BankMenuEx();
    BankMenuEx(const BankMenuEx&) = delete;
    BankMenuEx& operator=(const BankMenuEx&) = delete;

    void Update();

    uint8_t byDirty;
    DForm* pForm;   // "cangku2"
    int32_t nPage;
};

// The warehouse: the bag side "cangku" and the warehouse side "cangku2" (BankMenuEx).
class BankMenu {
public:
    BankMenu();
    ~BankMenu();
    BankMenu(const BankMenu&) = delete;
    BankMenu& operator=(const BankMenu&) = delete;

    void Open();
    void Close();
    void Update();

    uint8_t byDirty;
    DForm* pForm;   // "cangku"
    int32_t nPage;
    BankMenuEx* pBankEx;
};
