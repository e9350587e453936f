#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/DComponent.h"

// A click on a component, as the form layer delivers it; `where` names it in a failure.
inline void ClickComponent(DComponent* c, const std::string& where) {
    ASSERT_NE(c, nullptr) << where;
    ASSERT_NE(c->pfnEvent, nullptr) << where;
    InterfaceEvent ev{0, 0, INTERFACE_EVENT_CLICK, c};
    c->pfnEvent(&ev, c->pEventParam);
}
