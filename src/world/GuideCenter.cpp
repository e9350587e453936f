#include "world/GuideCenter.h"

GuideCenter* pGuideCenter = nullptr;

GuideObj::GuideObj() : shownForm(nullptr) {}

GuideCenter::GuideCenter() : current(nullptr), nSavedStep(0) {}

GuideCenter::~GuideCenter() {
    delete current;
    if (pGuideCenter == this) pGuideCenter = nullptr;
}

void GuideCenter::SetGameSceneGuide() {
    if (nSavedStep > 0 && !current) current = new GuideObj();
}
