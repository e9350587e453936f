/*
 * Turns what is typed on the two account forms, or generated for a quick registration, into one
 * account request, and keeps the last login between runs. The three handlers bound by the scene
 * bring up the gateway link, gather account and password, check them, and pass them to
 * sendAccountRequest. The answer arrives at LoginScene, which calls SaveConfig once the chosen
 * line has greeted. The account, password and line in use live in globals shared with that scene.
 * The forms are looked up, not owned, so the constructor binds its buttons and the destructor
 * unbinds them.
 */
#include "login/LoginMenu.h"

#include <cstring>
#include <string>

#include "core/IosThirdPlat.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "login/LoginScene.h"
#include "login/ProtectedText.h"
#include "login/ServerLineCfg.h"
#include "net/PacketCenter.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/FormUnbind.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"

namespace {

const char kKeyAccount[] = "default_account";
const char kKeyPassword[] = "default_password";
const char kKeyServer[] = "default_serverid";
// The installation's quick-registration password, kept protected like the remembered one.
const char kKeyQuickPassword[] = "default_quickpswd";

// Generated length, well above kMinLength, so a fresh quick password passes checkLogin.
constexpr size_t kQuickPasswordLength = 14;
constexpr size_t kMinLength = 6;
constexpr size_t kMaxRegisterAccount = 16;

// The bytes are GBK. A literal is split before a digit because a hex escape takes in every hex
// digit after it: "\xD9" followed directly by 6 would be read as the one escape \xD96.
const char kAccTooShort[] = "\xD5\xCB\xBA\xC5\xD6\xC1\xC9\xD9" "6\xB8\xF6\xD7\xD6\xB7\xFB";  // 账号至少6个字符
const char kPswdTooShort[] = "\xC3\xDC\xC2\xEB\xD6\xC1\xC9\xD9" "6\xB8\xF6\xD7\xD6\xB7\xFB";  // 密码至少6个字符
const char kLoggingIn[] = "\xD5\xFD\xD4\xDA\xB5\xC7\xC2\xBC\xD6\xD0\xA3\xAC\xBC\xB4\xBD\xAB\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7...";  // 正在登录中，即将进入游戏...
const char kNoDeviceId[] = "\xB9\xE3\xB8\xE6\xD7\xB7\xD7\xD9\xB1\xBB\xB9\xD8\xB1\xD5,\xC7\xEB\xCA\xD6\xB6\xAF\xD7\xA2\xB2\xE1";  // 广告追踪被关闭,请手动注册
const char kQuickRegistering[] = "\xD5\xCB\xBA\xC5\xD7\xA2\xB2\xE1\xB5\xC7\xC2\xBC\xD6\xD0...";  // 账号注册登录中...
const char kPswdMismatch[] = "\xC3\xDC\xC2\xEB\xCA\xE4\xC8\xEB\xB2\xBB\xD2\xBB\xD6\xC2";  // 密码输入不一致
const char kAccLength[] = "\xD5\xCB\xBA\xC5\xB3\xA4\xB6\xC8\xD0\xE8\xD2\xAA\xD4\xDA" "6-16\xB8\xF6\xD7\xD6\xB7\xFB\xC4\xDA";  // 账号长度需要在6-16个字符内
const char kAccFirstLetter[] = "\xD5\xCB\xBA\xC5\xCA\xD7\xCE\xBB\xB1\xD8\xD0\xEB\xCA\xC7\xD3\xA2\xCE\xC4\xD7\xD6\xC4\xB8";  // 账号首位必须是英文字母
const char kPswdLength[] = "\xC3\xDC\xC2\xEB\xB3\xA4\xB6\xC8\xB2\xBB\xB5\xC3\xC9\xD9\xD3\xDA" "6\xB8\xF6\xD7\xD6\xB7\xFB";  // 密码长度不得少于6个字符
const char kRegistering[] = "\xD5\xCB\xBA\xC5\xD7\xA2\xB2\xE1\xD6\xD0\xA3\xAC\xBC\xB4\xBD\xAB\xBD\xF8\xC8\xEB\xD3\xCE\xCF\xB7...";  // 账号注册中，即将进入游戏...
const char kAccHint[] = "\xCA\xE4\xC8\xEB" "6-16\xCE\xBB\xCA\xFD\xD7\xD6\xBB\xF2\xD7\xD6\xC4\xB8";  // 输入6-16位数字或字母
const char kRequired[] = "\xB1\xD8\xCC\xEE";  // 必填

DForm* findForm(const char* name) { return pMainInterface ? pMainInterface->GetDForm(name) : nullptr; }

DComponent* comp(DForm* form, const char* name) { return form ? form->GetComponent(name) : nullptr; }

// A missing interface, component or text reads as an empty string, which the callers' length
// checks then refuse like an empty edit.
std::string editText(const char* form, const char* name) {
    DComponent* c = pMainInterface ? pMainInterface->GetComponent(form, name) : nullptr;
    const char* text = c ? c->GetEdit() : nullptr;
    return text ? std::string(text) : std::string();
}

void popMessage(const char* text, bool wait) {
    if (pMainMenu) pMainMenu->PopSystemMsg(text, wait);
}

// Compares plain ranges, so the result does not depend on the locale and the bytes of a Chinese
// character, which lie outside both ranges, do not count as letters.
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The quick-registration password of this installation: made once from the secure random
// source and kept protected. A host without a key store cannot keep it; it then lasts for
// the process, so that repeated quick registrations of the run agree.
std::string quickPassword() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    std::string password;
    const ProtectedText::Result result =
        ProtectedText::Unprotect(store->getStringForKey(kKeyQuickPassword), kKeyQuickPassword, password);
    if (!password.empty()) {
        // A value found in plain form is written back protected, so the next run reads the
        // protected one.
        if (result == ProtectedText::PROTECT_PLAIN) {
            ProtectedText::Save(kKeyQuickPassword, password);
            store->flush();
        }
        return password;
    }
    // Looked at before a new password is drawn: without it, a second tap in the same run would
    // register the same device account with a different password.
    static std::string s_unkept;
    if (!s_unkept.empty()) return s_unkept;
    if (!ProtectedText::RandomAlnum(kQuickPasswordLength, password)) {
        engine::logf(engine::LogLevel::Error, "login: no secure random source for the quick-registration password");
        return std::string();
    }
    ProtectedText::Save(kKeyQuickPassword, password);
    store->flush();
    // Reading the key back shows whether the save took. If nothing is there, the static copy
    // serves the later calls of this run.
    if (store->getStringForKey(kKeyQuickPassword).empty()) s_unkept = password;
    return password;
}

// What the three requests share: a link to the gateway first, then the request 32 with the
// account and password taken as the ones in use, the request tick and a wait box.
void sendAccountRequest(LoginScene* scene, const std::string& account, const std::string& password,
                        uint8_t mode, const char* waitText) {
    // Must come before the packet is built, since the request reads the globals and not the
    // parameters. The scene uses the same globals again for the login to the game line.
    SetLoginAccount(account.c_str(), password.c_str());
    std::string deviceId, idfa;
    uint32_t osVersion = 0;
    // Without a platform object the request still goes out, with empty device texts and system
    // version 0.
    if (g_pTPObj) {
        deviceId = g_pTPObj->TP_GetMacAddress();
        idfa = g_pTPObj->TP_GetIDFA();
        osVersion = static_cast<uint32_t>(g_pTPObj->TP_GetSystemVersion());
    }
    PacketWriter request = AccountPacket::Account(g_szLoginAcc, g_szLoginPswd, mode, deviceId.c_str(), osVersion,
                                                  idfa.c_str());
    scene->SendPacket(request.Packet());
    // Starts the time limit that LoginScene::update watches; the wait box stays until an answer or
    // the timeout message replaces it.
    scene->ArmRequest();
    popMessage(waitText, true);
}

// Leaves a live link alone, and does nothing when no gateway has been drawn yet.
void connectGatewayIfDown(LoginScene* scene) {
    if (!g_packetCenter.byLink && scene->gatewayLine)
        g_packetCenter.ConnectServer(scene->gatewayLine->ip, scene->gatewayLine->port);
}

// The checks of a login: account, then password, at least six bytes each.
bool checkLogin(const std::string& account, const std::string& password) {
    // The size counts bytes, not characters: three Chinese characters in GBK make six bytes and
    // pass.
    if (account.size() < kMinLength) {
        popMessage(kAccTooShort, false);
        return false;
    }
    if (password.size() < kMinLength) {
        popMessage(kPswdTooShort, false);
        return false;
    }
    return true;
}

} // namespace

LoginMenu::LoginMenu() : loginForm(nullptr), registerForm(nullptr) {
    // Has to run first: the edits below are filled from the globals it loads, and the scene reads
    // g_nServerID afterwards.
    LoadConfig();
    loginForm = findForm("denglu");
    registerForm = findForm("zhuce");
    if (DComponent* c = comp(loginForm, "zhuce")) c->SetEvent(LRegistEvent, this);
    if (DComponent* c = comp(registerForm, "close")) c->SetEvent(LRegistClose, this);
    if (DComponent* c = comp(loginForm, "name")) c->SetEdit(g_szLoginAcc ? g_szLoginAcc : "");
    if (DComponent* c = comp(loginForm, "mima")) c->SetEdit(g_szLoginPswd ? g_szLoginPswd : "");
    for (DComponent* c : {comp(loginForm, "mima"), comp(registerForm, "mima"), comp(registerForm, "ma")}) {
        if (c) c->byStyle = INPUT_TYPE_PSWD;
    }
    if (DComponent* c = comp(registerForm, "name")) c->SetCaption(kAccHint, 0);
    if (DComponent* c = comp(registerForm, "mima")) c->SetCaption(kRequired, 0);
    if (DComponent* c = comp(registerForm, "ma")) c->SetCaption(kRequired, 0);
}

// The buttons hold this menu as their user value and the forms outlive it, so the bindings must go
// before the object does.
LoginMenu::~LoginMenu() {
    Close();
    gfun_UnbindForm(loginForm, this);
    gfun_UnbindForm(registerForm, this);
}

void LoginMenu::LoadConfig() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    std::string password = ProtectedText::Load(kKeyPassword);
    SetLoginAccount(store->getStringForKey(kKeyAccount).c_str(), password.c_str());
    // The readable copy is wiped once the globals have been set from it.
    ProtectedText::Wipe(password);
    g_nServerID = store->getIntegerForKey(kKeyServer, 0);
    // Not a line index (area * 100 + line): none. A negative one would select a line of area 1.
    if (g_nServerID > 9999 || g_nServerID < 0) g_nServerID = 0;
}

// A null account or password is stored as an empty string. The flush comes last so that account,
// password and line are written out together.
void LoginMenu::SaveConfig() {
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    store->setStringForKey(kKeyAccount, g_szLoginAcc ? g_szLoginAcc : "");
    ProtectedText::Save(kKeyPassword, g_szLoginPswd ? g_szLoginPswd : "");
    store->setIntegerForKey(kKeyServer, g_nServerID);
    store->flush();
}

void LoginMenu::Open() {
    if (loginForm) loginForm->Open(1);
    if (registerForm) registerForm->Close();
}

void LoginMenu::Close() {
    if (loginForm) loginForm->Close();
    if (registerForm) registerForm->Close();
}

void LRegistEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    auto* menu = static_cast<LoginMenu*>(pParam);
    if (menu->registerForm) menu->registerForm->Open(1);
    if (menu->loginForm) menu->loginForm->Close();
}

void LRegistClose(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    auto* menu = static_cast<LoginMenu*>(pParam);
    if (menu->registerForm) menu->registerForm->Close();
    if (menu->loginForm) menu->loginForm->Open(1);
}

// The link is brought up before the input is checked, so even a refused entry leaves the gateway
// connecting. The password copy is wiped on both paths.
void LoginOkEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    auto* scene = static_cast<LoginScene*>(pParam);
    connectGatewayIfDown(scene);
    const std::string account = editText("denglu", "name");
    std::string password = editText("denglu", "mima");
    if (checkLogin(account, password))
        sendAccountRequest(scene, account, password, AccountPacket::MODE_LOGIN, kLoggingIn);
    ProtectedText::Wipe(password);
}

// Registers the device itself: the account comes from the device id and the password from
// quickPassword, so a repeated tap sends the same pair.
void SpRegidtEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    auto* scene = static_cast<LoginScene*>(pParam);
    connectGatewayIfDown(scene);
    const char* id = g_pTPObj ? g_pTPObj->TP_GetDevID() : nullptr;
    const std::string deviceId = id ? id : "";
    // Five characters or fewer could not pass the six-byte minimum for an account, so the player
    // is sent to manual registration before a password is made.
    if (deviceId.size() <= 5) {
        popMessage(kNoDeviceId, false);
        return;
    }
    // Keeps the last 18 characters of a long id: one of 36 gives positions 18 to 35, one of 18 is
    // taken whole, and one of 17 or fewer is used as it is. The 16-byte limit of manual
    // registration does not apply here.
    const std::string account = deviceId.size() > 17 ? deviceId.substr(deviceId.size() - 18) : deviceId;
    std::string password = quickPassword();
    // Ends without a message box; quickPassword has already logged the reason.
    if (password.empty()) return;
    if (checkLogin(account, password))
        sendAccountRequest(scene, account, password, AccountPacket::MODE_QUICK_REGISTER, kQuickRegistering);
    ProtectedText::Wipe(password);
}

void LoginExOkEvent(InterfaceEvent* pEvent, void* pParam) {
    if (!pEvent || pEvent->byEvent != INTERFACE_EVENT_CLICK || !pParam) return;
    auto* scene = static_cast<LoginScene*>(pParam);
    connectGatewayIfDown(scene);
    const std::string account = editText("zhuce", "name");
    std::string password = editText("zhuce", "mima");
    std::string confirm = editText("zhuce", "ma");
    const char* refusal = nullptr;
    // The first failing check decides the message. The length test must stand before the
    // first-letter test, because it guarantees that account[0] exists. "1abcde" has a valid length
    // and is refused for its first character.
    if (password != confirm)
        refusal = kPswdMismatch;
    else if (account.size() < kMinLength || account.size() > kMaxRegisterAccount)
        refusal = kAccLength;
    else if (!isAsciiLetter(account[0]))
        refusal = kAccFirstLetter;
    else if (password.size() < kMinLength)
        refusal = kPswdLength;
    if (refusal)
        popMessage(refusal, false);
    else
        sendAccountRequest(scene, account, password, AccountPacket::MODE_REGISTER, kRegistering);
    // Both typed copies are wiped whether the request was sent or refused.
    ProtectedText::Wipe(password);
    ProtectedText::Wipe(confirm);
}
