#pragma once
#include <cstdint>
#include <vector>

class DComponent;
class DForm;
class FormPicturePreload;

// Decodes the pictures of a window about to open on the texture loader, before the frame that
// opens it, and holds them until that window has opened and closed again, or kWaitMs went by
// without it opening (a notice icon's window: kWaitMs after the icon went). A window is about
// to open when something asked for it whose answer opens it (a guild's founding, a dungeon's
// result shown after its delay), when a panel it is one touch away from, or a notice icon on
// it, has just been shown, or when the button that opens it is pressed: a touch opens a
// window as it is lifted, so the loader has the frames of the press. The frame that opens it
// then finds its pictures decoded instead of decoding a window-sized background and its
// buttons itself.
class WindowAheadCenter {
public:
    static constexpr uint32_t kWaitMs = 10000;

    WindowAheadCenter();
    ~WindowAheadCenter();
    WindowAheadCenter(const WindowAheadCenter&) = delete;
    WindowAheadCenter& operator=(const WindowAheadCenter&) = delete;

    // The form's pictures from now on; nothing for an unknown form or one already open.
    void Ask(const char* szForm);
    // Once a frame: the panels just shown and the buttons just pressed ask for their window,
    // and the holds of windows that have opened and closed, or waited too long, are let go.
    void Update();
    bool Holds(const char* szForm) const;
    // Lets every hold go, as the game scene leaves; panels shown again ask again.
    void ReleaseAll();

private:
    struct Hold {
        DForm* pForm;
        FormPicturePreload* pPictures;  // retained
        uint32_t dwSince;
        bool bSeen;  // the window has opened since
    };
    struct Panel {
        DForm* pForm;
        DComponent* pIcon;  // shown on the panel, or null for the panel itself
        bool bWasOpen;
    };
    struct Button {
        DComponent* pComp;
        bool bWasDown;
    };
    static void _Free(Hold& hold);

    std::vector<Hold> m_holds;
    std::vector<Panel> m_panels;    // as the table of panels lists them
    std::vector<Button> m_buttons;  // as the table of buttons lists them
};
