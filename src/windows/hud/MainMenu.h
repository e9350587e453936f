#pragma once
#include <cstdint>

class DForm;
class MyMessageBox;
class MyInputBox;
class CastMenu;
class TabMenuCtrl;
class MapCopyMenu;
class MCAwardMenu;
class GreenModeMenu;
class ActivityMenu;
class ActivityJoinMenu;
class WarRankMenu;

// The window registry and HUD, one instance `pMainMenu` made by the first scene for the
// process. It offers the dialog services every part of the client shows its messages
// through: tips, the message and question box, the input box, the NPC talk box, the cast
// bar and the network wait spinner.
class MainMenu {
public:
    typedef void (*AskFn)(void* pParam, int nAnswer);
    typedef void (*InputFn)(void* pParam, int nAnswer, char* szText);
    typedef void (*CastFn)(void* pParam);

    static constexpr uint32_t kWaitSpinMs = 1000;
    static constexpr int kWaitZOrder = 231;

    MainMenu();
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Per-frame refresh and once-a-second pass of the windows.
    void Update();
    void UpdateSec();
    // Plays a full-screen effect on the form "eff" and remembers it for the effect check.
    void PlayEffect(int nEffect);
    // Sends request 50/115 with the button id (u32) for buttons without a handler.
    void IBtnDefaulEvent(int nValue);

    // Formats a message (the format is the caller's own text: outside text goes in as an
    // argument of "%s") and shows it as a floating tip line.
    void PopTipMsg(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
    // The modal question box titled "操作提示"; styles: 0 OK, 1 OK and cancel, 2 cancel, 3
    // recharge and back, 4 mall and back, 5 to 7 mall and activity, dungeon or gold with the
    // close cross, 9 no buttons. "ok" answers 1, "close" 0, the cross nothing.
    void PopAskMsgBox(const char* szText, AskFn pfnCallback, void* pParam, unsigned char byStyle);
    // The modal box titled "系统提示": no buttons when bWait, else one OK; no callback.
    void PopSystemMsg(const char* szText, bool bWait);
    // The modal text input box (made on first use): title, initial text and input type
    // (0 none, 1 any, 2 digits, 3 password).
    void PopInputBox(const char* szTitle, const char* szText, unsigned char byInputType, InputFn pfnCallback,
                     void* pParam);
    // The NPC talk box "npcchat" with the name, the text and the figure of a skin (0 = none).
    void PopTalkMsg(const char* szName, const char* szText, int nSkin);
    // Closes the message box without an answer and forgets its callback.
    void CloseMessageBox();
    // Starts (or restarts) the cast bar of dwTime ms; the callback follows once at its end.
    void StartCast(unsigned long dwTime, const char* szText, CastFn pfnCallback, void* pParam, bool bModal);
    // Cancels a cast running for more than 300 ms, without its callback.
    void StopCast();
    bool IsCasting();
    // The wait spinner for a second, counting nElapsedMs as already gone.
    void ShowNetWaiting(int nElapsedMs);
    void HideNetWaiting();

    DForm* pFormWait;        // "quanquan"
    uint32_t dwWaitTick;     // spinner start; 0 = not running
    MyInputBox* pInputBox;   // made by the first PopInputBox
    MyMessageBox* pMessageBox;
    DForm* pFormTalk;        // "npcchat"
    CastMenu* pCastMenu;
    int nPlayEffect;         // the screen effect asked for last, 0 = none
    int nPlayEffectCnt;      // requests since the menu was made
    uint8_t byGuideReset;    // inverted on each return to login; the tutorial guide reads and clears it

    // Windows that a map change opens or closes.
    MapCopyMenu* pMapCopyMenu;
    MCAwardMenu* pMCAwardMenu;
    GreenModeMenu* pGreenModeMenu;
    ActivityMenu* pActivityMenu;
    TabMenuCtrl* pActivityTab;   // activity, points, bosses, rating, notice; only the first is built
    ActivityJoinMenu* pActivityJoinMenu;
    WarRankMenu* pWarRankMenu;
};

extern MainMenu* pMainMenu;
