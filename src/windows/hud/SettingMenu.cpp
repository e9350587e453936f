/*
 * Keeps the stored volumes and switches in step with the form's sliders and boxes by polling them,
 * not by change events. The constructor loads the stored values, builds the controls and sets them
 * to those values; after that Update compares controls with members and writes just the
 * differences. Update has to be called while the form is closed as well, because that is when it
 * lets go of the login pictures.
 */
#include "windows/hud/SettingMenu.h"

#include "core/CSoundCenter.h"
#include "core/IosThirdPlat.h"
#include "engine/storage/UserDefaults.h"
#include "login/LoginScene.h"
#include "state/UserData.h"
#include "ui/CCtrlCheck.h"
#include "ui/CCtrlSlide.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/FormPicturePreload.h"
#include "windows/hud/MainMenu.h"
#include "windows/trade/FaqHelpMenu.h"

namespace {

// One index ties this table to kSwitchComps, pCheck and bySwitch: entry 2, "set_hideteam", belongs
// to box "g3". Reordering one of them alone would store a box under another's key.
const char* const kSwitchKeys[SettingMenu::kSwitches] = {"set_hideuser", "set_hidetitle", "set_hideteam",
                                                         "set_hideskill"};
const char* const kSwitchComps[SettingMenu::kSwitches] = {"g1", "g2", "g3", "g4"};
constexpr int kDefaultVolume = 50;
constexpr int kGuideEvent = 3;

bool IsClick(InterfaceEvent* event) { return event && event->byEvent == INTERFACE_EVENT_CLICK; }

void SetBackLogin(InterfaceEvent* event, void*) {
    if (IsClick(event) && pChar) pChar->ReturnLogin();
}

void UserCenterEvent(InterfaceEvent* event, void*) {
    if (IsClick(event) && g_pTPObj) g_pTPObj->TP_OPenCenter();
}

void ChickHelpBtnEvent(InterfaceEvent* event, void*) {
    if (IsClick(event) && pMainMenu && pMainMenu->pFaqHelpMenu) pMainMenu->pFaqHelpMenu->Open();
}

void ChickGLBtnEvent(InterfaceEvent* event, void*) {
    if (IsClick(event) && g_pTPObj) g_pTPObj->TP_OtherEvent(kGuideEvent, "");
}

// A component that the form lacks is skipped, so its button simply has no action.
void Bind(DForm* form, const char* name, InterfaceEventFn fn) {
    if (DComponent* c = FormLookup::Comp(form, name)) c->SetEvent(fn, nullptr);
}

// The slide objects are created even when their components are missing, so a non-null pointer
// alone does not show that a slider can be read.
bool HasParts(const CCtrlSlide* slide) { return slide && slide->pBar && slide->pBtn; }

}  // namespace

SettingMenu::SettingMenu()
    : pForm(nullptr), pSlideSound(nullptr), pSlideMusic(nullptr), pCheck{}, nSoundVal(kDefaultVolume),
      nMusicVal(kDefaultVolume), bySwitch{}, pLoginPictures(nullptr) {
    // Runs before the form is looked up, so the volumes take effect even if the form is missing.
    _loadCfg();
    pForm = FormLookup::Form("music");
    pSlideSound = new CCtrlSlide(FormLookup::Comp(pForm, "kuang2"), FormLookup::Comp(pForm, "k2"));
    pSlideMusic = new CCtrlSlide(FormLookup::Comp(pForm, "kuang1"), FormLookup::Comp(pForm, "k1"));
    // Created for all four entries whatever the form contains; Update and the destructor use these
    // pointers without a null check.
    for (int i = 0; i < kSwitches; i++) pCheck[i] = new CCtrlCheck(FormLookup::Comp(pForm, kSwitchComps[i]), 0);
    Bind(pForm, "fh", SetBackLogin);
    Bind(pForm, "yh", UserCenterEvent);
    Bind(pForm, "bz", ChickHelpBtnEvent);
    Bind(pForm, "gl", ChickGLBtnEvent);
    // Without a platform object the id is 0, for which the button is hidden.
    _showUserCenter(g_pTPObj ? g_pTPObj->TP_GetPlat() : 0);
    // The controls must take over the loaded values before the first Update with the form open.
    // Otherwise their starting positions could pass for changes by the player and overwrite the
    // stored settings.
    pSlideSound->SetSlide(nSoundVal);
    pSlideMusic->SetSlide(nMusicVal);
    for (int i = 0; i < kSwitches; i++) pCheck[i]->SetCheck(bySwitch[i] != 0);
}

SettingMenu::~SettingMenu() {
    // The pictures may still be held if the window is destroyed while its form is open.
    _releaseLoginPictures();
    delete pSlideSound;
    delete pSlideMusic;
    for (CCtrlCheck* check : pCheck) delete check;
}

void SettingMenu::_loadCfg() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    nMusicVal = store->getIntegerForKey("set_music", kDefaultVolume);
    nSoundVal = store->getIntegerForKey("set_sound", kDefaultVolume);
    for (int i = 0; i < kSwitches; i++) bySwitch[i] = store->getBoolForKey(kSwitchKeys[i], false) ? 1 : 0;
    // Without a sound center the values are still kept in the members, so the sliders show them.
    if (g_pSoundCenter) {
        g_pSoundCenter->SetMusicVal(nMusicVal);
        g_pSoundCenter->SetSoundVal(nSoundVal);
    }
}

void SettingMenu::_showUserCenter(int plat) {
    DComponent* yh = FormLookup::Comp(pForm, "yh");
    if (!yh) return;
    switch (plat) {
    case 10:
    case 33:
    case 34:
    case 35:
    case 39:
        yh->SetVisible(false);
        break;
    case 36:
    case 52:
        yh->SetVisible(true);
        yh->SetViewSpr("BT_YONGHU1.png");
        break;
    default:
        // Ids not listed above go by whether id / 10 is odd: 12 gives 1 and shows the button, 25
        // gives 2 and hides it. The ids hidden by name, such as 10 and 33, would be shown by this
        // rule, so they have to stay listed.
        yh->SetVisible((plat / 10) % 2 != 0);
        break;
    }
}

// Gives up the pictures and then the reference taken in Update. Setting the pointer to null makes
// a repeated call harmless and lets the next opening request the pictures anew.
void SettingMenu::_releaseLoginPictures() {
    if (!pLoginPictures) return;
    pLoginPictures->ReleaseAll();
    pLoginPictures->release();
    pLoginPictures = nullptr;
}

void SettingMenu::Update() {
    if (!pForm || !pForm->bOpened) {
        _releaseLoginPictures();
        return;
    }
    if (!pLoginPictures) {
        pLoginPictures = FormPicturePreload::create();
        // Keeps the object alive beyond this call; _releaseLoginPictures balances it. The null
        // test above makes this happen once per opening, not on each frame.
        pLoginPictures->retain();
        LoginScene::RequestBackPictures(pLoginPictures);
    }
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    bool wrote = false;
    // A slider whose parts the form lacks has no value to take.
    if (HasParts(pSlideMusic) && pSlideMusic->GetSlide() != nMusicVal) {
        // The member takes the new value at once, so the next call sees no difference and does not
        // write again.
        nMusicVal = pSlideMusic->GetSlide();
        if (g_pSoundCenter) g_pSoundCenter->SetMusicVal(nMusicVal);
        store->setIntegerForKey("set_music", nMusicVal);
        wrote = true;
    }
    if (HasParts(pSlideSound) && pSlideSound->GetSlide() != nSoundVal) {
        nSoundVal = pSlideSound->GetSlide();
        if (g_pSoundCenter) g_pSoundCenter->SetSoundVal(nSoundVal);
        store->setIntegerForKey("set_sound", nSoundVal);
        wrote = true;
    }
    for (int i = 0; i < kSwitches; i++) {
        // Reduced to 0 or 1, the form bySwitch is stored in, so the comparison below finds real
        // changes only.
        const uint8_t on = pCheck[i]->GetCheck() ? 1 : 0;
        if (on == bySwitch[i]) continue;
        bySwitch[i] = on;
        store->setBoolForKey(kSwitchKeys[i], on != 0);
        wrote = true;
    }
    if (wrote) store->flush();
}
