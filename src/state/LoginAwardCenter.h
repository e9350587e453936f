#pragma once

// Login-day gifts. Fed by the online-award center's packets; no listener of its own.
class LoginAwardCenter {
public:
    LoginAwardCenter();
    ~LoginAwardCenter();
    LoginAwardCenter(const LoginAwardCenter&) = delete;
    LoginAwardCenter& operator=(const LoginAwardCenter&) = delete;
};
