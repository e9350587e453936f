#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlCheck;

// The quick-sell dialog "KSCS": the bag's items of the ticked kinds go in one request.
class FastSellMenu {
public:
    FastSellMenu();
    ~FastSellMenu();
    FastSellMenu(const FastSellMenu&) = delete;
    FastSellMenu& operator=(const FastSellMenu&) = delete;

    void Open();
    void Close();
    void Update();
    // The selector of the ticked boxes (bit i for box i + 1).
    int Selector() const;
    // "ok": sells the ticked kinds and closes; with nothing ticked it stays open.
    void ClickOk();

    DForm* pForm;
    uint8_t byDirty;
    CCtrlCheck* pCheck[4];  // "g1" to "g4", owned
};
