#pragma once
#include <cstdint>

class DForm;
class CCtrlSlide;
class CCtrlCheck;
class FormPicturePreload;

// The settings window "music": sound and music volume and four display switches, kept in
// the user-default store and loaded when the object is built, so they hold from the start.
// The HUD opens the form; the window has no Open of its own.
class SettingMenu {
public:
    static constexpr int kSwitches = 4;

    SettingMenu();
    ~SettingMenu();
    SettingMenu(const SettingMenu&) = delete;
    SettingMenu& operator=(const SettingMenu&) = delete;

    // Reads the six keys (defaults 50, 50 and off) and applies both volumes at once.
    void _loadCfg();
    // While the form is open: stores and applies what the sliders and boxes changed, and
    // flushes the store once for all the changes of the frame. From its first frame open to
    // its first frame closed it holds the login scene's backdrop pictures decoded, so going
    // back to login does not decode them on the frame that builds that scene.
    void Update();
    // The "yh" button for the host's platform id.
    void _showUserCenter(int nPlat);
    void _releaseLoginPictures();

    DForm* pForm;               // "music"
    CCtrlSlide* pSlideSound;    // "kuang2" / "k2"
    CCtrlSlide* pSlideMusic;    // "kuang1" / "k1"
    CCtrlCheck* pCheck[kSwitches];   // "g1" to "g4"
    int32_t nSoundVal;          // 0..100
    int32_t nMusicVal;          // 0..100
    // Hide other players, hide names and titles, refuse team invitations, hide the
    // strike-skill popup.
    uint8_t bySwitch[kSwitches];
    FormPicturePreload* pLoginPictures;  // retained while the form is open
};
