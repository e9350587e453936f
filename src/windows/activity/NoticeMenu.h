#pragma once
#include <string>

#include "ui/TabMenuCtrl.h"

// The update notice "hdgx", last tab of the activity tab group.
class NoticeMenu final : public TabMenuObj {
public:
    NoticeMenu();
    NoticeMenu(const NoticeMenu&) = delete;
    NoticeMenu& operator=(const NoticeMenu&) = delete;

    // Asks for the notice (50/120) and opens with no effect.
    void Open(int nEffect) override;
    // The notice text of 50/121; fills "txt" without opening.
    void InitNotice(char* szText);

    std::string strNotice;  // GBK
};
