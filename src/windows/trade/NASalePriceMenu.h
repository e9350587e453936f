#pragma once
#include <cstdint>

class DForm;
class DComponent;
class ItemObj;

// The sell dialog "xuanjs" of the consignment market.
class NASalePriceMenu {
public:
    NASalePriceMenu();
    NASalePriceMenu(const NASalePriceMenu&) = delete;
    NASalePriceMenu& operator=(const NASalePriceMenu&) = delete;

    void OpenForm(ItemObj* pObj);
    void Close();

    DForm* pForm;   // "xuanjs"
    int32_t nCount;
    int32_t nPrice;
    ItemObj* pItem;
};
