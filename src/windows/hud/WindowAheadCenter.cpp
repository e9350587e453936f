#include "windows/hud/WindowAheadCenter.h"

#include <cstring>

#include "core/xnTime.h"
#include "state/UserData.h"
#include "ui/CObjButton.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormLookup.h"
#include "ui/FormPicturePreload.h"

namespace {

// A panel, or a notice icon on it, and the window a touch on it opens: the menu panel's
// social button, the social windows' guild tab (which lists the guilds to a player without
// one; a member's tab opens the guild's own windows instead, asked for by nothing) and the
// notice bar's guild icon, shown while someone's application waits.
struct PanelNext {
    const char* panel;
    const char* icon;  // null: the panel itself
    const char* window;
    bool guildless;    // only for a player without a guild
};
const PanelNext kPanels[] = {
    {"main6", nullptr, "haoyou", false},
    {"haoyou", nullptr, "juntuan6", true},
    {"tips", "tip5", "juntuan8", false},
};

// A button of a panel that shows most of the time and the window it opens: its pictures are
// decoded while the button is pressed, not each time the panel shows. The HUD panel's
// dungeon and activity lists, the chat strip's chat window, the chat window's item picker, the
// mail box from the radar's mail icon or the bag's mail tab, and the mail box's write form.
struct ButtonNext {
    const char* form;
    const char* button;
    const char* window;
};
const ButtonNext kButtons[] = {
    {"main5", "fb", "fuben"},
    {"main5", "hd", "huodong"},
    {"liaotian2", "chat", "liaotian"},
    {"liaotian", "wupin", "xuanbag"},
    {"map", "mail", "youjian1"},
    {"bag", "page3", "youjian1"},
    {"youjian1", "xx", "youjian2"},
};

// A button is pressed from the touch's start until it ends or is cancelled.
bool Pressed(const DComponent* c) {
    const CObjButton* view =
        c && c->byType == COMPONENT_BUTTON ? dynamic_cast<const CObjButton*>(static_cast<CObjSSprite*>(c->pView)) : nullptr;
    return view && view->dwDownTick != 0;
}

}  // namespace

WindowAheadCenter::WindowAheadCenter() {
    for (const PanelNext& p : kPanels) {
        DForm* form = FormLookup::Form(p.panel);
        m_panels.push_back({form, p.icon ? FormLookup::Comp(form, p.icon) : nullptr, false});
    }
    for (const ButtonNext& b : kButtons) m_buttons.push_back({FormLookup::Comp(b.form, b.button), false});
}

WindowAheadCenter::~WindowAheadCenter() { ReleaseAll(); }

void WindowAheadCenter::ReleaseAll() {
    for (Hold& h : m_holds) _Free(h);
    m_holds.clear();
    for (Panel& p : m_panels) p.bWasOpen = false;
    for (Button& b : m_buttons) b.bWasDown = false;
}

void WindowAheadCenter::_Free(Hold& hold) {
    // Let go whole: a picture still on the loader then holds nothing when it arrives.
    hold.pPictures->ReleaseAll();
    hold.pPictures->release();
    hold.pPictures = nullptr;
}

void WindowAheadCenter::Ask(const char* szForm) {
    DForm* form = szForm ? FormLookup::Form(szForm) : nullptr;
    if (!form || form->bOpened) return;
    for (Hold& h : m_holds)
        if (h.pForm == form) {
            h.dwSince = xnGetTickCount();
            return;
        }
    FormPicturePreload* pictures = FormPicturePreload::create();
    pictures->retain();
    pictures->RequestForm(form->szName);
    m_holds.push_back({form, pictures, xnGetTickCount(), false});
}

void WindowAheadCenter::Update() {
    for (size_t i = 0; i < m_panels.size(); ++i) {
        Panel& p = m_panels[i];
        const bool open = p.pForm && p.pForm->bOpened && (!kPanels[i].icon || (p.pIcon && p.pIcon->bVisible));
        // A notice icon keeps its window's pictures for as long as it shows.
        if (open && (!p.bWasOpen || kPanels[i].icon) && (!kPanels[i].guildless || (pChar && pChar->homeID == 0)))
            Ask(kPanels[i].window);
        p.bWasOpen = open;
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        Button& b = m_buttons[i];
        const bool down = Pressed(b.pComp);
        if (down && !b.bWasDown) Ask(kButtons[i].window);
        b.bWasDown = down;
    }
    const uint32_t now = xnGetTickCount();
    for (size_t i = 0; i < m_holds.size();) {
        Hold& h = m_holds[i];
        if (h.pForm->bOpened) h.bSeen = true;
        if (!h.pForm->bOpened && (h.bSeen || now - h.dwSince > kWaitMs)) {
            _Free(h);
            m_holds.erase(m_holds.begin() + long(i));
        } else {
            ++i;
        }
    }
}

bool WindowAheadCenter::Holds(const char* szForm) const {
    for (const Hold& h : m_holds)
        if (h.pForm->szName && szForm && std::strcmp(h.pForm->szName, szForm) == 0) return true;
    return false;
}
