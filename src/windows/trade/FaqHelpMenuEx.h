#pragma once
#include <cstdint>

class DForm;
class DComponent;

// The answers of one help topic, "bangzhu2".
class FaqHelpMenuEx {
public:
    FaqHelpMenuEx();
    FaqHelpMenuEx(const FaqHelpMenuEx&) = delete;
    FaqHelpMenuEx& operator=(const FaqHelpMenuEx&) = delete;

    void Open();
    void Close();
    void Update();

    DForm* pForm;   // "bangzhu2"
    uint8_t byDirty;
    int32_t nTopic;
};
