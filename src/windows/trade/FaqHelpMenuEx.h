#pragma once
#include <cstdint>

class DForm;

// The questions and answers of one help topic, "bangzhu2", shown beside the topic list.
class FaqHelpMenuEx {
public:
    FaqHelpMenuEx();
    FaqHelpMenuEx(const FaqHelpMenuEx&) = delete;
    FaqHelpMenuEx& operator=(const FaqHelpMenuEx&) = delete;

    // Opens the pages (when closed) and fills them at the next frame.
    void Open();
    void Close();
    void Update();

    DForm* pForm;      // "bangzhu2", z-order 3
    bool bRefresh;
    int32_t nTopic;    // topic shown
};
