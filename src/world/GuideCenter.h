#pragma once

class DForm;

// One step of the tutorial guide. So far only what the UI layers read: the form the guide
// layer found on screen for the step.
class GuideObj {
public:
    GuideObj();

    DForm* shownForm;  // not owned; null until the guide layer finds the step's form
};

// The tutorial guide: its active step. Frame layers stay still while that step points at a
// form that is on screen.
class GuideCenter {
public:
    GuideCenter();
    ~GuideCenter();
    GuideCenter(const GuideCenter&) = delete;
    GuideCenter& operator=(const GuideCenter&) = delete;

    // Entering the game scene: resumes the saved step, if any.
    void SetGameSceneGuide();

    GuideObj* current;  // owned; null when no step runs
    int nSavedStep;     // step to resume, 0 = none
};

extern GuideCenter* pGuideCenter;
