#pragma once
#include <cstdint>

class DForm;
class DComponent;
class CCtrlFrame;
struct InterfaceEvent;

// The star window "xingchen": from level 11 the player lights stars 11, 12, ... up to the
// level, each for the gold and experience of the star table. Pages of ten rings, one page
// per ten levels; unlit rings bob, lit ones glow, the next one is marked.
class StarSysMenu {
public:
    typedef long (*RandomFn)();

    static constexpr int kMinLevel = 11;
    static constexpr int kPageStars = 10;
    static constexpr int kPageStep = 910;   // scroll offset of one page

    StarSysMenu();
    StarSysMenu(const StarSysMenu&) = delete;
    StarSysMenu& operator=(const StarSysMenu&) = delete;

    // Opens at level 11 and above; below, a tip.
    void Open();
    void Close();
    void Update();
    // Draws the rings of every page and the attribute panel for a star level.
    void SetStarLv(unsigned char byStar);
    // The player's attempt to light a star.
    void RqOpenStar(unsigned char byStar);

    DForm* pForm;                 // "xingchen"
    DComponent* pSelect;          // ring last clicked on the shown page, or null
    int32_t nPage;                // page the list settled on, -1 before the first
    int32_t nBlinkTick[kPageStars];   // when each ring of the shown page may start bobbing
    RandomFn pfnRandom;           // lrand48; a test may put its own generator here

    // The lighting effect on the ring after a star level (the next star) of the shown page.
    void _lightEffect(int nStarLv);

private:
    CCtrlFrame* _frame() const;
};

// Part click of the ring list; the user value is the window.
void StarSysClick(int nPart, char* szName, void* pParam);
// Answer of the cost question; the user value is the star.
void UseGoldAndExp(void* pParam, int nAnswer);
