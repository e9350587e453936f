#pragma once
#include <cstddef>
#include <string>

// Secrets kept in the user-default store (the remembered password, the quick-registration
// password): AES-256-GCM under the application key that the host's secure store keeps, bound
// to the store key they are kept under. A stored value reads as "$p1$" and the base64 of
// nonce (12 bytes), cipher text and tag (16 bytes).
class ProtectedText {
public:
    static constexpr const char* kPrefix = "$p1$";

    enum Result {
        PROTECT_PLAIN = 0,    // a legacy value in the clear: taken as it is
        PROTECT_OK = 1,       // opened
        PROTECT_BROKEN = -1,  // damaged, foreign or without a key: reads as empty
    };

    // The protected form of a secret for a store key; "" (with a log line) when the host
    // has no key to give.
    static std::string Protect(const std::string& plain, const std::string& storeKey);
    // Opens a stored value. A value without the prefix is a legacy plain one.
    static Result Unprotect(const std::string& stored, const std::string& storeKey, std::string& plain);
    static bool IsProtected(const std::string& stored);

    // Reads a secret from the user-default store (legacy plain values included; a broken one
    // reads as "" with a log line) and writes one in protected form ("" when it cannot be
    // protected, never the clear text). Writing does not flush.
    static std::string Load(const char* storeKey);
    static void Save(const char* storeKey, const std::string& plain);

    // length letters and digits drawn from the library's secure random source; false (and
    // out empty) when it has none.
    static bool RandomAlnum(size_t length, std::string& out);
    // Wipes a secret's bytes before it goes.
    static void Wipe(std::string& secret);
};
