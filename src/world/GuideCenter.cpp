#include "world/GuideCenter.h"

GuideCenter* pGuideCenter = nullptr;

GuideObj::GuideObj() : shownForm(nullptr) {}

GuideCenter::GuideCenter() : current(nullptr) {}

GuideCenter::~GuideCenter() {
    delete current;
    if (pGuideCenter == this) pGuideCenter = nullptr;
}
