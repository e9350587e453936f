#pragma once

class DForm;
struct InterfaceEvent;

// The account forms of the login road: login "denglu" and registration "zhuce". Also keeps
// the last login in the user-default store ("default_account", "default_password" in
// protected form, "default_serverid"). One per login scene.
class LoginMenu {
public:
    LoginMenu();
    ~LoginMenu();
    LoginMenu(const LoginMenu&) = delete;
    LoginMenu& operator=(const LoginMenu&) = delete;

    // g_szLoginAcc, g_szLoginPswd and g_nServerID from the store (a line outside 0..9999 reads 0).
    void LoadConfig();
    // The three back to the store, the password protected, then flushed.
    void SaveConfig();
    // Opens the login form and closes the registration form.
    void Open();
    void Close();

    DForm* loginForm;     // "denglu"
    DForm* registerForm;  // "zhuce"
};

// Bound by the menu itself (user value: the menu).
void LRegistEvent(InterfaceEvent* pEvent, void* pParam);
void LRegistClose(InterfaceEvent* pEvent, void* pParam);
// Bound by the login scene to "denglu" "denglu", "denglu" "kuaisu" and "zhuce" "zhuce"
// (user value: the scene): login, quick registration, registration (account request 32).
void LoginOkEvent(InterfaceEvent* pEvent, void* pParam);
void SpRegidtEvent(InterfaceEvent* pEvent, void* pParam);
void LoginExOkEvent(InterfaceEvent* pEvent, void* pParam);
