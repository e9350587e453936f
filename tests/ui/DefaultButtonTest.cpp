#include <gtest/gtest.h>

#include "core/DisplayGlobals.h"
#include "engine/base/FileUtils.h"
#include "net/NetFixture.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"

// A button with CaptionMaxLength reports its id to the server on a click, nothing else;
// the same button named "close" closes its form instead.
class DefaultButtonTest : public NetTest {};

TEST_F(DefaultButtonTest, ClickSendsTheButtonId) {
    engine::FileUtils::getInstance()->setResourceRoot(DUSKMERE_FIXTURES "/res");
    g_nDFScreenPix = 1;
    DInterface ui("ui/Interface.IFP");
    UserData player;
    pChar = &player;
    MainMenu menu;
    pMainMenu = &menu;
    Connect();

    DComponent* ok = ui.GetComponent("bag", "ok");
    ASSERT_EQ(ok->pfnEvent, &DefaulEvent);
    InterfaceEvent ev{3, 4, INTERFACE_EVENT_DOWN, ok};
    ok->pfnEvent(&ev, ok->pEventParam);
    ev.byEvent = INTERFACE_EVENT_UP;
    ok->pfnEvent(&ev, ok->pEventParam);
    ev.byEvent = INTERFACE_EVENT_CLICK;
    ok->pfnEvent(&ev, ok->pEventParam);
    DComponent* close = ui.GetComponent("bag", "close");
    DForm* bag = ui.GetDForm("bag");
    bag->bOpened = true;
    InterfaceEvent closeEv{0, 0, INTERFACE_EVENT_CLICK, close};
    close->pfnEvent(&closeEv, close->pEventParam);
    EXPECT_FALSE(bag->bOpened);

    player.SendCmd(1, 99);  // a marker: whatever the clicks sent arrives before it
    ASSERT_TRUE(server.WaitForRequests(2));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].cmd, 99);
    EXPECT_EQ(requests[0].group, 50);
    EXPECT_EQ(requests[0].cmd, 115);
    EXPECT_EQ(requests[0].payload, (std::vector<uint8_t>{7, 0, 0, 0}));
    pMainMenu = nullptr;
    pChar = nullptr;
}
