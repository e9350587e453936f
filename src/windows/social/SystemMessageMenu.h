#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DForm;
class DComponent;

// The scrolling notice banner "gonggao": takes the chat center's notices one at a time and
// scrolls each through the form's ribbon as lines of at most 50 bytes. It opens and closes
// its form itself, so the main menu updates it every frame.
class SystemMessageMenu {
public:
    static constexpr size_t kLineBytes = 50;

    SystemMessageMenu();
    ~SystemMessageMenu();
    SystemMessageMenu(const SystemMessageMenu&) = delete;
    SystemMessageMenu& operator=(const SystemMessageMenu&) = delete;

    void Update();
    // Cuts a GBK text into pieces of at most `width` bytes, never inside a double-byte
    // character; the last piece is kept even when empty.
    static std::vector<std::string> WrapLines(const char* szText, size_t width);

    bool bShowing;
    char* szText;           // owned copy of the notice shown, or null
    DComponent* pTemplate;  // "gonggao", font size 24; its width is one ribbon cell
    DForm* pForm;           // "gonggao"; its frame is the ribbon
    int32_t nStepTick;
    int32_t nScrollLeft;
    bool bLayoutPending;

private:
    bool _takeNotice();
    void _startRibbon();
    void _closeUpLines();
};
