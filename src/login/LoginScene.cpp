/*
 * Runs the login road: it links to a gateway, passes the account login, lets the player choose a
 * game line, and then enters the game or opens role creation or role choice. onEnter builds the
 * menus, binds the buttons and starts the road; onExit undoes this. In between, PacketProcess
 * hands each account packet to its handler, and update works the timeouts, the host login and the
 * menus once per frame. Gateway and game line greet with the same packet, told apart by whether
 * the line panel is open. requestTick, gatewayTick and introStartTick hold a start tick, with 0
 * for not running.
 */
#include "login/LoginScene.h"

#include <cstdlib>
#include <string>

#include "core/CSoundCenter.h"
#include "core/IosThirdPlat.h"
#include "core/ResControl.h"
#include "core/xnTime.h"
#include "data/LoadingTxtConfig.h"
#include "data/RandNameConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "login/ChooseRoleMenu.h"
#include "login/CreateRoleMenu.h"
#include "login/LoginMenu.h"
#include "login/SelLineMenu.h"
#include "login/ServerLineCfg.h"
#include "net/PacketCenter.h"
#include "net/PacketReader.h"
#include "net/ReconnectModel.h"
#include "net/ZPacket.h"
#include "state/FamilyCenter.h"
#include "state/UserData.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormPicturePreload.h"
#include "ui/InterfaceLayer.h"
#include "ui/SpecialTextCenter.h"
#include "windows/hud/MainMenu.h"
#include "world/ASyncPListCenter.h"
#include "world/MapControl.h"

namespace {

// The login road's forms that open after its first ones.
const char* const kPreloadForms[] = {"messagebox", "zhuce", "denglu2", "xuanxian", "xuanjue", "chuangjian"};

using AP = AccountPacket;

// "客户端版本过低，请更新至最新版本"
const char kNoGateway[] = "\xbf\xcd\xbb\xa7\xb6\xcb\xb0\xe6\xb1\xbe\xb9\xfd\xb5\xcd\xa3\xac\xc7\xeb\xb8\xfc\xd0\xc2\xd6\xc1"  // 客户端版本过低，请更新至
                          "\xd7\xee\xd0\xc2\xb0\xe6\xb1\xbe";  // 最新版本
// "正在连接网络，请确保网络设置正常"
const char kConnecting[] = "\xd5\xfd\xd4\xda\xc1\xac\xbd\xd3\xcd\xf8\xc2\xe7\xa3\xac\xc7\xeb\xc8\xb7\xb1\xa3\xcd\xf8\xc2\xe7"  // 正在连接网络，请确保网络
                           "\xc9\xe8\xd6\xc3\xd5\xfd\xb3\xa3";  // 设置正常
// "网络连接异常，请检查网络设置是否正确后再重新尝试"
const char kTimedOut[] = "\xcd\xf8\xc2\xe7\xc1\xac\xbd\xd3\xd2\xec\xb3\xa3\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9\xcd\xf8\xc2\xe7\xc9\xe8"  // 网络连接异常，请检查网络设
                         "\xd6\xc3\xca\xc7\xb7\xf1\xd5\xfd\xc8\xb7\xba\xf3\xd4\xd9\xd6\xd8\xd0\xc2\xb3\xa2\xca\xd4";  // 置是否正确后再重新尝试
// "正在登录中，即将进入游戏..."
const char kTokenWait[] = "\xd5\xfd\xd4\xda\xb5\xc7\xc2\xbc\xd6\xd0\xa3\xac\xbc\xb4\xbd\xab\xbd\xf8\xc8\xeb\xd3\xce\xcf\xb7...";  // 正在登录中，即将进入游戏...
// "请下载最新客户端"
const char kTooOld[] = "\xc7\xeb\xcf\xc2\xd4\xd8\xd7\xee\xd0\xc2\xbf\xcd\xbb\xa7\xb6\xcb";  // 请下载最新客户端
// "账号异常,正在重新设置网络"
const char kAccountTrouble[] = "\xd5\xcb\xba\xc5\xd2\xec\xb3\xa3,\xd5\xfd\xd4\xda\xd6\xd8\xd0\xc2\xc9\xe8\xd6\xc3\xcd\xf8\xc2\xe7";  // 账号异常,正在重新设置网络
// "即将进入游戏，请耐心等候.." (the game-line login) and "...": the entry with the one role
const char kLineLoginWait[] = "\xbc\xb4\xbd\xab\xbd\xf8\xc8\xeb\xd3\xce\xcf\xb7\xa3\xac\xc7\xeb\xc4\xcd\xd0\xc4\xb5\xc8\xba\xf2..";  // 即将进入游戏，请耐心等候..
const char kEnterWait[] = "\xbc\xb4\xbd\xab\xbd\xf8\xc8\xeb\xd3\xce\xcf\xb7\xa3\xac\xc7\xeb\xc4\xcd\xd0\xc4\xb5\xc8\xba\xf2...";  // 即将进入游戏，请耐心等候...

// Set to 1 in the user-default store once the first-start packet has been sent, so one store
// reports it a single time.
const char kActiveKey[] = "active";

// A build whose host owns the login has an odd tens digit in its platform id.
bool HostOwnsLogin() { return g_pTPObj && (g_pTPObj->TP_GetPlat() / 10) % 2 != 0; }

// Differs from OkBox only in the flag passed on. Both show nothing while there is no main menu,
// which is why onEnter makes it before the road starts.
void WaitBox(const char* text) {
    if (pMainMenu) pMainMenu->PopSystemMsg(text, true);
}

void OkBox(const char* text) {
    if (pMainMenu) pMainMenu->PopSystemMsg(text, false);
}

void CloseBox() {
    if (pMainMenu) pMainMenu->CloseMessageBox();
}

// Gives null when there is no interface, so callers test the result before use.
DComponent* Find(const char* form, const char* comp) {
    return pMainInterface ? pMainInterface->GetComponent(form, comp) : nullptr;
}

// A component that is not found is passed over without a message; the other bindings still take
// effect.
void Bind(const char* form, const char* comp, InterfaceEventFn fn, void* scene) {
    if (DComponent* c = Find(form, comp)) c->SetEvent(fn, scene);
}

// A missing form counts as closed, so callers need no null test of their own.
bool FormOpen(DForm* form) { return form && form->bOpened; }

void LogShort(const char* what, size_t size) {
    engine::logf(engine::LogLevel::Warn, "login: short %s ignored (%u bytes)", what, unsigned(size));
}

}  // namespace

LoginScene* LoginScene::create() { return engine::createAutoreleased<LoginScene>(); }

// Menus and preload stay null until onEnter makes them, and the menus are null again after onExit.
// The packet handlers therefore test a menu before they touch it.
LoginScene::LoginScene()
    : requestTick(0),
      lineMenu(nullptr),
      loginMenu(nullptr),
      createMenu(nullptr),
      chooseMenu(nullptr),
      gatewayLine(nullptr),
      pPreload(nullptr),
      introPictures{},
      introLabels{},
      introTexts{},
      backSky(nullptr),
      backTree(nullptr),
      backCloud(nullptr),
      backCloud2(nullptr),
      backEffects{},
      introStartTick(0),
      introIndex(0),
      gatewayTick(0),
      lastResult(0) {
    InitIntroTexts();
}

LoginScene::~LoginScene() = default;

bool LoginScene::init() { return engine::Scene::init(); }

// Starts the answer timeout that update watches. Handlers stop it by setting requestTick back to
// 0.
void LoginScene::ArmRequest() { requestTick = xnGetTickCount(); }

// Goes back to the gateway chosen last, without a new random draw, and does nothing if none was
// chosen yet. gatewayTick is left as it is, so this call starts no retry timer.
void LoginScene::ReconnectGateway() {
    if (gatewayLine) g_packetCenter.ConnectServer(gatewayLine->ip, gatewayLine->port);
}

// The order matters: the shared objects come before the code that uses them, the menus before the
// road, and _StartRoad last, because it shows message boxes and may open the line panel at once.
void LoginScene::onEnter() {
    engine::Scene::onEnter();
    engine::logText(engine::LogLevel::Info, "login: scene entered");
    scheduleUpdate();
    srand48(long(xnGetTickCount()));
    theReconnectModel.SetModelWorked(false);

    RandNameConfig::GetInstance()->LoadFile("cfg/RandNameCfg.txt");
    RandNameConfig::GetInstance()->LoadFBFile("cfg/Forbid.txt");
    LoadingTxtConfig::GetInstance()->LoadFile("cfg/loadingcfg.txt");
    ResControl::GetInstance()->Load("cfg/ResControl.txt");
    ServerLineCfg::GetInstance()->LoadFile();
    // The reload freed the old entries.
    gatewayLine = nullptr;

    // The forms outlive the scenes, so any left open by an earlier scene would still stand over
    // the login.
    if (pMainInterface) pMainInterface->CloseAllForm();
    // The global pointer holds its own reference, so the layer survives the scene it is attached
    // to and the next login scene finds it again.
    if (!g_pLayerIF) {
        g_pLayerIF = InterfaceLayer::create();
        if (g_pLayerIF) g_pLayerIF->retain();
    }
    if (g_pLayerIF) {
        // A node has one parent at a time, so the layer leaves its former scene before it joins
        // this one. Passing false detaches it without the cleanup.
        g_pLayerIF->removeFromParentAndCleanup(false);
        addChild(g_pLayerIF, 10, 2);
    }
    // These objects are shared beyond this scene and onExit does not delete them, so a later entry
    // finds them in place and makes only what is missing.
    if (!g_pSoundCenter) g_pSoundCenter = new CSoundCenter();
    if (!pChar) pChar = new UserData();
    if (!pLeague) pLeague = new FamilyCenter();
    if (!pMainMenu) pMainMenu = new MainMenu();
    if (!g_pMapCenter) g_pMapCenter = new MapControl();

    // Unlike the shared objects above, the four menus belong to this scene: made at each entry,
    // deleted in onExit.
    loginMenu = new LoginMenu();
    lineMenu = new SelLineMenu();
    createMenu = new CreateRoleMenu();
    chooseMenu = new ChooseRoleMenu();

    g_pSoundCenter->PlayerBackMp3("music/entry.mp3", true);
    InitBackSprite();
    if (!g_pTPObj) g_pTPObj = new IosThirdPlat();
    // Must follow the creation of g_pTPObj, since HostOwnsLogin answers false without it. It looks
    // at the tens digit: platform 31 gives 3, odd, so the host owns the login; 120 gives 12, even,
    // so it does not.
    if (HostOwnsLogin())
        if (DComponent* back = Find("denglu2", "fh")) back->SetVisible(false);
    _BindLoginWindows();
    // The road's later forms carry window-sized pictures: decoded off the frame while the
    // player is still on the first forms, the frame that opens one does not decode them.
    if (!pPreload) {
        pPreload = FormPicturePreload::create();
        // The scene's own reference, given back in onExit.
        pPreload->retain();
    }
    for (const char* form : kPreloadForms) pPreload->RequestForm(form);
    requestTick = 0;
    _StartRoad();
}

namespace {

// One button and its click handler; the user value is the scene for all of them.
struct LoginBinding {
    const char* form;
    const char* comp;
    InterfaceEventFn fn;
};

// Binding and unbinding both walk this table. A button added here gets both; one bound to the
// scene elsewhere would have to be unbound there too.
const LoginBinding kLoginBindings[] = {
    {"denglu2", "jr", SelLineExOKEvent},        {"denglu2", "fh", SelLineExCancelEvent},
    {"denglu2", "xuan", SelLineOpenEvent},      {"xuanxian", "ok", SelLineOKEvent},
    {"xuanxian", "qx", SelLineCancelEvent},     {"denglu", "denglu", LoginOkEvent},
    {"denglu", "kuaisu", SpRegidtEvent},        {"zhuce", "zhuce", LoginExOkEvent},
    {"chuangjian", "ok", CreateRoleOKEvent},    {"chuangjian", "qx", CreateRoleCancelEvent},
    {"xuanjue", "cj", Click2CreateRoleButton},  {"xuanjue", "ok", Click2EnterGameButton},
    {"xuanjue", "sc", Click2DeleteRoleButton},  {"moving", "xx", LoginMoveEvent},
    {"moving", "tiaoguo", OverMoveEvent},
};

}  // namespace

// Only buttons that still carry this scene are cleared. If another login scene has already bound a
// button to itself, that binding stays.
void LoginScene::_UnbindLoginWindows() {
    // The forms live for the process and the scene does not: no button may call back into a
    // scene that has left (a later login scene binds them again as it enters).
    for (const LoginBinding& b : kLoginBindings)
        if (DComponent* c = Find(b.form, b.comp))
            if (c->pEventParam == this) c->SetEvent(nullptr, nullptr);
}

void LoginScene::_BindLoginWindows() {
    for (const LoginBinding& b : kLoginBindings) Bind(b.form, b.comp, b.fn, this);
    // The skip button pulses: to 0.8 and back in a second each, forever.
    if (DComponent* skip = Find("moving", "tiaoguo")) skip->byAction = 16;
}

// A finished host login goes straight to the line panel and opens no gateway connection here.
// Otherwise a random gateway is tried. If there is none, the box stays and gatewayTick is not set,
// so update does not try again.
void LoginScene::_StartRoad() {
    if (HostOwnsLogin() && g_pTPObj->nLoginStep > 1) {
        // Back from the game with the host's login done: straight to the remembered line.
        if (lineMenu) {
            lineMenu->SetSelLine(g_nServerID);
            if (lineMenu->panelForm) lineMenu->panelForm->Open(1);
        }
        return;
    }
    if (!_ConnectRandomGateway()) {
        WaitBox(kNoGateway);
        return;
    }
    WaitBox(kConnecting);
    // From here update draws another gateway each time kGatewayRetryMs passes without a link,
    // until a greeting clears the mark.
    gatewayTick = xnGetTickCount();
}

// An empty draw keeps the gateway chosen before, so false comes back only if there has been none
// since the lines were loaded. True means that a connection was started, not that the link is up.
bool LoginScene::_ConnectRandomGateway() {
    ServerLineObj* line = ServerLineCfg::GetInstance()->GetRandomGateway();
    if (line) gatewayLine = line;
    if (!gatewayLine) {
        engine::logf(engine::LogLevel::Warn, "login: the server lines name no gateway");
        return false;
    }
    engine::logf(engine::LogLevel::Info, "login: connecting to gateway %d", gatewayLine->index);
    g_packetCenter.ConnectServer(gatewayLine->ip, gatewayLine->port);
    return true;
}

void LoginScene::onExit() {
    // Comes first, so that no button can call into the scene while its menus are being deleted.
    _UnbindLoginWindows();
    delete lineMenu;
    delete loginMenu;
    delete createMenu;
    delete chooseMenu;
    lineMenu = nullptr;
    loginMenu = nullptr;
    createMenu = nullptr;
    chooseMenu = nullptr;
    if (pPreload) {
        pPreload->ReleaseAll();
        pPreload->release();
        pPreload = nullptr;
    }
    // The next scene may already have taken the layer over. Only a layer that is still a child of
    // this scene is detached, and without cleanup, since it will be used again.
    if (g_pLayerIF && g_pLayerIF->getParent() == this) g_pLayerIF->removeFromParentAndCleanup(false);
    engine::Scene::onExit();
}

void LoginScene::update(float dt) {
    g_packetCenter.Update();
    ASyncPListCenter::GetInstance()->Update();
    // Read after the network update on purpose. The value is unsigned, so a mark set later than it
    // could make the differences below wrap: with 32-bit marks, 1000 - 1001 gives 4294967295,
    // which would count as a timeout at once.
    const uint32_t now = xnGetTickCount();
    if (requestTick != 0 && now - requestTick > kRequestTimeoutMs) {
        OkBox(kTimedOut);
        requestTick = 0;
    }
    // A link that is up but has not greeted yet is left alone. Restarting the mark spaces the
    // attempts by kGatewayRetryMs.
    if (gatewayTick != 0 && now - gatewayTick > kGatewayRetryMs && !g_packetCenter.byLink) {
        _ConnectRandomGateway();
        gatewayTick = now;
    }
    if (g_pTPObj) {
        g_pTPObj->TP_Update();
        // Step 2 means that the host's token is ready. Moving to 3 makes this a single send;
        // otherwise the token would go out again every frame.
        if (g_pTPObj->nLoginStep == 2) {
            _SendTokenLogin();
            requestTick = now;
            WaitBox(kTokenWait);
            g_pTPObj->nLoginStep = 3;
        }
    }
    // The login button shows only while a name is typed. This is checked per frame, so it follows
    // the edit without a change event; a missing edit or null text hides it as well.
    if (loginMenu && FormOpen(loginMenu->loginForm)) {
        DComponent* name = loginMenu->loginForm->GetComponent("name");
        const char* typed = name ? name->GetEdit() : nullptr;
        if (DComponent* button = loginMenu->loginForm->GetComponent("denglu")) button->SetVisible(typed && typed[0]);
    }
    if (createMenu) createMenu->update(dt);
    if (chooseMenu) chooseMenu->Update();
    UpdateMovePlay();
    UpdateBackView();
    _UploadAhead();
}

// While the intro runs, uploading waits until its last picture exists, so the intro's own pictures
// go first. Outside the intro it goes on each frame with kUploadAheadBytes as the budget.
void LoginScene::_UploadAhead() {
    if (!pPreload || (introStartTick != 0 && !introPictures[kIntroCount - 1])) return;
    pPreload->UploadAhead(kUploadAheadBytes);
}

// The caller must have checked g_pTPObj, as it is used here untested. A null token is sent as an
// empty text.
void LoginScene::_SendTokenLogin() {
    const char* token = g_pTPObj->szLoginToken ? g_pTPObj->szLoginToken : "";
    PacketWriter w = AP::TokenLogin(uint8_t(g_pTPObj->TP_GetPlat()), g_pTPObj->nLoginID, token,
                                    g_pTPObj->TP_GetMacAddress(), uint32_t(g_pTPObj->TP_GetSystemVersion()),
                                    g_pTPObj->TP_GetIDFA());
    SendPacket(w.Packet());
}

// Returns 1 for a command that has a handler here, even if that handler then drops the packet as
// short, and 0 for null, another group or an unknown command.
int LoginScene::PacketProcess(ZPacket* packet) {
    if (!packet || packet->byGroup != AP::kGroup) return 0;
    switch (packet->byCmd) {
    case AP::CMD_GREETING:
        _OnGreeting(packet);
        return 1;
    case AP::CMD_LOGIN_RESULT:
        _OnAccountResult(packet);
        return 1;
    case AP::CMD_ROLE_LIST:
        _OnRoleList(packet);
        return 1;
    case AP::CMD_REGISTER_RESULT:
        _OnRegisterResult(packet);
        return 1;
    case AP::CMD_NOTICE:
        _OnNotice(packet);
        return 1;
    case AP::CMD_LINE_STATES:
        _OnLineStates(packet);
        return 1;
    case AP::CMD_COUNTRY_PRESET:
        _OnCountryPreset(packet);
        return 1;
    case AP::CMD_ROLE_DELETED:
        _OnRoleDeleted(packet);
        return 1;
    case AP::CMD_COUNTRY_SUGGEST:
        _OnSuggestedCountry(packet);
        return 1;
    default:
        return 0;
    }
}

// Shared by a passed account login and a successful registration. Opening the panel also changes
// how the next greeting is read: _OnGreeting then takes it as coming from the chosen game line.
void LoginScene::_OpenChosenLine() {
    if (!lineMenu) return;
    lineMenu->SetSelLine(g_nServerID);
    if (lineMenu->panelForm) lineMenu->panelForm->Open(1);
    lineMenu->ShowNotice();
}

// A read past the end marks the reader as short, so one test after the fixed fields covers all
// three. A short greeting changes nothing, and the gateway timer goes on.
void LoginScene::_OnGreeting(ZPacket* packet) {
    PacketReader reader(packet);
    const uint8_t lineByte = reader.U8(AP::kGreetLineByte);
    const uint16_t version = reader.U16(AP::kGreetVersion);
    const uint8_t count = reader.U8(AP::kGreetCount);
    if (reader.IsShort()) {
        LogShort("greeting", reader.Size());
        return;
    }
    // Cleared before the version check, so the disconnect there is not followed by an automatic
    // retry.
    gatewayTick = 0;
    // Only that the key came: its bytes are not logged.
    engine::logText(engine::LogLevel::Info, "login: SET_SOCKETKEY");
    // Only a greater version stops the road: an equal or lower one passes.
    if (version > AP::kClientVersion) {
        WaitBox(kTooOld);
        g_packetCenter.DisConnectServer();
        return;
    }
    if (reader.Size() >= AP::kGreetMinWithLines && count != 0) {
        // The announced count is only an upper limit. With a count of 3 and bytes for two and a
        // half records, two lines are refreshed and the loop ends.
        for (size_t j = 0; j < count; ++j) {
            const size_t at = AP::kGreetRecords + AP::kLineRecordSize * j;
            if (!reader.Has(at, AP::kLineRecordSize)) break;  // whole records only
            const std::string host = reader.Text(at, AP::kLineHostWidth);
            const int port = reader.U16(at + AP::kLineRecordPort);
            const int index = reader.U16(at + AP::kLineRecordIndex);
            ServerLineCfg::GetInstance()->RfSvrLine(index, host.c_str(), port);
        }
    }
    // A failed login shows its reason and reconnects, and the new greeting arrives here. Closing
    // the box then would wipe the reason before the player has read it.
    if (lastResult == 0) CloseBox();
    // Closing the line panel matters as much as the reconnect: with it open, the gateway's next
    // greeting would be answered with a game-line login.
    if (lineByte == 0) {
        OkBox(kAccountTrouble);
        ReconnectGateway();
        if (lineMenu) lineMenu->Close();
        return;
    }
    requestTick = 0;
    if (lineMenu && FormOpen(lineMenu->panelForm)) {
        // The chosen line greets: log in to it.
        const ServerLineObj* line = lineMenu->selected;
        const int platform = g_pTPObj ? g_pTPObj->TP_GetPlat() : 0;
        PacketWriter w = AP::GameLogin(g_szLoginAcc, g_szLoginPswd, 1, g_pTPObj ? g_pTPObj->TP_GetMacAddress() : "",
                                       uint8_t(platform & 0xFF));
        SendPacket(w.Packet());
        // Without a selected line the login has still been sent, but the remembered server and the
        // zone name stay as they were.
        if (line) {
            g_nServerID = line->index;
            SetLoginZoneName(line->name);
        }
        // Has to follow the change of g_nServerID, because the line number is one of the three
        // values saved.
        if (loginMenu) loginMenu->SaveConfig();
        WaitBox(kLineLoginWait);
        // Set anew, since the greeting cleared the mark above and a new answer is now awaited.
        requestTick = xnGetTickCount();
        return;
    }
    // From here on the greeting is a gateway's, and its first byte serves as the line limit.
    if (lineMenu) lineMenu->SetMaxLine(lineByte);
    // The game's own login form opens only when there is no platform object or its TP_Login
    // declines.
    if (!g_pTPObj || !g_pTPObj->TP_Login()) {
        if (loginMenu) loginMenu->Open();
    }
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    if (store->getIntegerForKey(kActiveKey, 0) == 0) {
        PacketWriter w = AP::FirstStart(uint32_t(g_pTPObj ? g_pTPObj->TP_GetPlat() : 0));
        SendPacket(w.Packet());
        store->setIntegerForKey(kActiveKey, 1);
    }
}

// Answers both logins. Stage 0 is the gateway's and leads to the line panel; any other stage is
// the game line's and only records the address for reconnecting.
void LoginScene::_OnAccountResult(ZPacket* packet) {
    PacketReader reader(packet);
    const uint8_t code = reader.U8(AP::kResultCode);
    const uint8_t stage = reader.U8(AP::kResultStage);
    const uint8_t areaLock = reader.U8(AP::kResultAreaLock);
    if (reader.IsShort()) {
        LogShort("account result", reader.Size());
        return;
    }
    // The server's render options are not taken: the byte becomes 1 at the first result.
    g_bySvrLockClient = 1;
    // -1 stands for not yet taken, so the first result decides and later ones leave the value
    // alone.
    if (g_nClientAreaLock == -1) g_nClientAreaLock = areaLock;
    requestTick = 0;
    // Comes before the failure text is shown, or it would close that box instead of the waiting
    // one.
    CloseBox();
    if (code != AP::RESULT_OK) {
        if (const char* text = AP::ResultText(code, false)) OkBox(text);
        // Makes the greeting that follows the reconnect leave the failure text on screen. An
        // unknown code without a text is recorded and reconnected in the same way.
        lastResult = code;
        ReconnectGateway();
        if (lineMenu) lineMenu->Close();
        return;
    }
    if (loginMenu && loginMenu->loginForm) {
        if (g_szLoginAcc)
            if (DComponent* name = loginMenu->loginForm->GetComponent("name")) name->SetEdit(g_szLoginAcc);
        if (g_szLoginPswd)
            if (DComponent* pswd = loginMenu->loginForm->GetComponent("mima")) pswd->SetEdit(g_szLoginPswd);
    }
    if (stage == 0) {
        if (loginMenu) loginMenu->Close();
        _OpenChosenLine();
    } else if (lineMenu && lineMenu->selected) {
        // The game line took the login: the reconnect model goes back there in the game.
        theReconnectModel.SetServerInfo(lineMenu->selected->ip, lineMenu->selected->port);
    }
}

// The number of roles picks the way on: none starts the intro that leads to creation, one enters
// the game at once, and more open the choice form.
void LoginScene::_OnRoleList(ZPacket* packet) {
    PacketReader reader(packet);
    ACCOUNT_SIMPLEINFOS_Data list;
    // A list cut inside its records is short: the roles it names are not all there.
    if (!list.Read(reader) || list.recordCount < list.RoleCount()) {
        LogShort("role list", reader.Size());
        return;
    }
    CloseBox();
    requestTick = 0;
    const int roles = list.recordCount;
    if (roles == 0) {
        if (loginMenu) loginMenu->Close();
        if (lineMenu) lineMenu->Close();
        if (chooseMenu) chooseMenu->Close();
        // A nonzero mark means that the intro is running; _UploadAhead reads it as well, to hold
        // its uploads back.
        introStartTick = xnGetTickCount();
        // The creation form follows the intro: its figures load and upload meanwhile.
        CreateRoleMenu::RequestAhead(pPreload);
        return;
    }
    // The return for an empty list above guarantees that records[0] exists.
    if (list.count == 1) {
        PacketWriter w = AP::EnterGame(list.records[0].id);
        SendPacket(w.Packet());
        if (pChar) pChar->level = list.records[0].level;
        WaitBox(kEnterWait);
        requestTick = xnGetTickCount();
        return;
    }
    if (loginMenu) loginMenu->Close();
    if (lineMenu) lineMenu->Close();
    if (createMenu) createMenu->Close();
    // The list is local to this call, so its address holds only until Open returns.
    if (chooseMenu) chooseMenu->Open(&list);
}

// Account, password and back key are read only after a success code, so a failure packet may end
// after the code. The second short test covers these fields, and nothing is stored until it
// passes.
void LoginScene::_OnRegisterResult(ZPacket* packet) {
    PacketReader reader(packet);
    const uint8_t code = reader.U8(AP::kResultCode);
    if (reader.IsShort()) {
        LogShort("registration result", reader.Size());
        return;
    }
    if (code == AP::RESULT_OK) {
        const std::string account = reader.Text(AP::kRegAccount, AP::kRegAccountWidth);
        const std::string password = reader.Text(AP::kRegPassword, AP::kPasswordWidth);
        const std::string backKey = reader.TailText(AP::kRegBackKey);
        if (reader.IsShort()) {
            LogShort("registration result", reader.Size());
            return;
        }
        requestTick = 0;
        CloseBox();
        SetLoginAccount(account.c_str(), password.c_str());
        SetLoginBackKey(backKey.c_str());
        if (loginMenu) loginMenu->Close();
        _OpenChosenLine();
        // A new account has no role: the creation form comes after the line and the intro,
        // which a player may skip at once, so its figures load from here.
        CreateRoleMenu::RequestAhead(pPreload);
        return;
    }
    requestTick = 0;
    CloseBox();
    // The true asks for the registration wording; _OnAccountResult passes false for the login
    // wording of the codes.
    if (const char* text = AP::ResultText(code, true)) OkBox(text);
    lastResult = code;
    if (lineMenu) lineMenu->Close();
    if (g_pTPObj) g_pTPObj->TP_Login();
}

void LoginScene::_OnNotice(ZPacket* packet) {
    PacketReader reader(packet);
    const uint16_t server = reader.U16(AP::kNoticeServer);
    const std::string text = reader.TailText(AP::kNoticeText);
    if (reader.IsShort()) {
        LogShort("notice", reader.Size());
        return;
    }
    engine::logf(engine::LogLevel::Info, "11111INIT_NOTICE(%d:%d)", int(g_nServerID), int(server));
    // The server's proposal fills in only when no line is remembered, so the player's last choice
    // wins.
    if (g_nServerID == 0) g_nServerID = server;
    if (!lineMenu) return;
    if (text.empty()) {
        if (lineMenu->noticeForm) lineMenu->noticeForm->Close();
        lineMenu->notice.clear();
        return;
    }
    // Stored before the text control is looked up, so the notice is kept even when there is
    // nothing to draw it on.
    lineMenu->notice = text;
    SpecialTextCenter* rich = lineMenu->noticeText ? lineMenu->noticeText->pSText : nullptr;
    if (!rich) return;
    rich->ClearSText();
    size_t start = 0;
    // Each '|' ends a row: "a|b" gives row 0 "a" and row 1 "b". The last piece has no bar after it
    // and ends the loop; a text ending in '|' adds an empty last row.
    for (int i = 0;; ++i) {
        const size_t bar = text.find('|', start);
        const std::string line = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        rich->AddSText(i, 0, true, line.c_str(), 255, 255, 255, nullptr, nullptr, 0);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

void LoginScene::_OnLineStates(ZPacket* packet) {
    PacketReader reader(packet);
    const uint16_t count = reader.U16(AP::kLineStateCount);
    if (reader.IsShort()) {
        LogShort("line states", reader.Size());
        return;
    }
    if (!lineMenu) return;
    // The packet replaces the whole list, so states from an earlier one do not linger behind a
    // shorter one.
    lineMenu->states->Clear();
    for (size_t i = 0; i < count; ++i) {
        const size_t at = AP::kLineStateValues + 4 * i;
        // Stops at the first incomplete value: a count of 5 with 14 bytes of values yields three
        // states.
        if (!reader.Has(at, 4)) break;
        // The list stores pointers, but these are plain 32-bit numbers in pointer form. They must
        // be cast back to be read, and never dereferenced or freed.
        lineMenu->states->Add(reinterpret_cast<void*>(uintptr_t(reader.U32(at))));
    }
}

void LoginScene::_OnCountryPreset(ZPacket* packet) {
    PacketReader reader(packet);
    const uint8_t country = reader.U8(AP::kPresetCountry);
    if (reader.IsShort()) {
        LogShort("country preset", reader.Size());
        return;
    }
    // 0 means no preset and leaves the menu's country unchanged.
    if (country != 0 && createMenu) createMenu->country = country;
}

void LoginScene::_OnRoleDeleted(ZPacket* packet) {
    PacketReader reader(packet);
    const uint32_t id = reader.U32(0);
    if (reader.IsShort()) {
        LogShort("role deletion", reader.Size());
        return;
    }
    // The role leaves the choice form here, on the server's word.
    if (chooseMenu) chooseMenu->Delete(int(id));
}

void LoginScene::_OnSuggestedCountry(ZPacket* packet) {
    PacketReader reader(packet);
    const uint8_t country = reader.U8(0);
    if (reader.IsShort()) {
        LogShort("suggested country", reader.Size());
        return;
    }
    // The first nonzero suggestion stays: after 0, 2 and 1 in turn the field holds 2, since the 0
    // leaves it open and the 1 comes too late.
    if (createMenu && createMenu->suggestedCountry == 0) createMenu->suggestedCountry = country;
}
