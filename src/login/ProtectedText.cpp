/*
 * Seals login secrets with AES-256-GCM on their way to the user-default store and opens them on
 * the way back. Save sends clear text through Protect, which fetches the key, draws a nonce,
 * encrypts and encodes; Load takes the same layout apart through Unprotect. Both directions feed
 * the store key to the cipher as associated data, so a sealed value moved under another store key
 * fails its tag check. A seal or open that fails yields an empty string and a warning in the log.
 */
#include "login/ProtectedText.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

#include "core/JniUtil.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefaults.h"

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

// The application key from the host's secure store, wiped when it goes.
struct AppKey {
    // Holds a usable key only while ok is true; the constructor overwrites it on failure.
    unsigned char bytes[kKeySize];
    bool ok = false;
    // Accepts exactly 64 hex digits in either case, high digit first: "3f" becomes 3 * 16 + 15 =
    // 63.
    AppKey() {
        std::string hex = JniUtil().getAppKey();
        if (hex.size() == size_t(kKeySize) * 2) {
            ok = true;
            for (int i = 0; i < kKeySize && ok; ++i) {
                int v = 0;
                for (int k = 0; k < 2; ++k) {
                    const char c = hex[size_t(i) * 2 + size_t(k)];
                    int d = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                    // A bad digit counts as 0 for the rest of its byte, and the outer loop then
                    // stops because ok is false.
                    if (d < 0) ok = false;
                    v = v * 16 + (d < 0 ? 0 : d);
                }
                bytes[i] = static_cast<unsigned char>(v);
            }
        }
        ProtectedText::Wipe(hex);
        // A bad digit midway leaves the front part of a real key in bytes, so that is overwritten
        // here rather than kept until destruction.
        if (!ok) OPENSSL_cleanse(bytes, sizeof bytes);
    }
    ~AppKey() { OPENSSL_cleanse(bytes, sizeof bytes); }
    AppKey(const AppKey&) = delete;
    AppKey& operator=(const AppKey&) = delete;
};

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string base64(const std::vector<unsigned char>& bytes) {
    // Four characters per started group of three, plus one for the NUL that EVP_EncodeBlock
    // appends: 29 bytes need 40 + 1, and the resize below drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes.data(), int(bytes.size()));
    out.resize(n < 0 ? 0 : size_t(n));
    return out;
}

// Strict base64 of whole groups; false for anything else.
bool unbase64(const std::string& text, std::vector<unsigned char>& out) {
    // A non-empty multiple of four also guarantees that the two last characters inspected below
    // exist.
    if (text.empty() || text.size() % 4 != 0) return false;
    // EVP_DecodeBlock trims white space around its input, so the alphabet is checked here first.
    for (char c : text) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return false;
    }
    out.assign(text.size() / 4 * 3, 0);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts padding as decoded zero bytes: 40 characters always give 30, and a
    // single '=' at the end means that only 29 are real.
    size_t pad = 0;
    if (text[text.size() - 1] == '=') ++pad;
    if (text[text.size() - 2] == '=') ++pad;
    out.resize(size_t(n) - pad);
    return true;
}

} // namespace

// A text shorter than the prefix compares as different, so an empty value counts as a plain one.
bool ProtectedText::IsProtected(const std::string& stored) {
    return stored.compare(0, std::strlen(kPrefix), kPrefix) == 0;
}

std::string ProtectedText::Protect(const std::string& plain, const std::string& storeKey) {
    AppKey key;
    if (!key.ok) {
        engine::logf(engine::LogLevel::Warn, "login: the host keeps no application key; \"%s\" is not stored",
                     storeKey.c_str());
        return std::string();
    }
    // GCM does not pad, so the cipher text is as long as the plain text: 10 characters take 12 +
    // 10 + 16 = 38 bytes.
    std::vector<unsigned char> sealed(size_t(kNonceSize) + plain.size() + size_t(kTagSize));
    // GCM loses its protection when a nonce repeats under one key, so each call draws a new one;
    // the same password saved twice therefore gives different texts.
    if (RAND_bytes(sealed.data(), kNonceSize) != 1) {
        engine::logf(engine::LogLevel::Warn, "login: no random bytes for a nonce; \"%s\" is not stored", storeKey.c_str());
        return std::string();
    }
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    // With a null output pointer the update only authenticates its input: the store key enters the
    // tag but not the result. GCM's default nonce length is 12 bytes, so it needs no setting.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes, sealed.data()) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(storeKey.data()),
                                int(storeKey.size())) == 1;
    unsigned char* body = sealed.data() + kNonceSize;
    ok = ok && (plain.empty() ||
                EVP_EncryptUpdate(ctx.get(), body, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                                  int(plain.size())) == 1);
    // The tag exists only after the final step, which adds no bytes in GCM, so the tag starts
    // right after the cipher text.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + plain.size(), &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, body + plain.size()) == 1;
    if (!ok) {
        engine::logf(engine::LogLevel::Warn, "login: cannot seal \"%s\"; it is not stored", storeKey.c_str());
        return std::string();
    }
    return std::string(kPrefix) + base64(sealed);
}

ProtectedText::Result ProtectedText::Unprotect(const std::string& stored, const std::string& storeKey,
                                               std::string& plain) {
    // Cleared first so that every broken path below leaves the caller with an empty text.
    plain.clear();
    if (!IsProtected(stored)) {
        plain = stored;
        return PROTECT_PLAIN;
    }
    std::vector<unsigned char> sealed;
    // At least 28 bytes are required, or the subtraction for bodySize would wrap around.
    if (!unbase64(stored.substr(std::strlen(kPrefix)), sealed) || sealed.size() < size_t(kNonceSize + kTagSize)) {
        engine::logf(engine::LogLevel::Warn, "login: the stored \"%s\" is damaged; it reads as empty", storeKey.c_str());
        return PROTECT_BROKEN;
    }
    AppKey key;
    if (!key.ok) {
        engine::logf(engine::LogLevel::Warn, "login: the host keeps no application key; \"%s\" reads as empty",
                     storeKey.c_str());
        return PROTECT_BROKEN;
    }
    const size_t bodySize = sealed.size() - size_t(kNonceSize + kTagSize);
    std::string out(bodySize, '\0');
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes, sealed.data()) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(storeKey.data()),
                                int(storeKey.size())) == 1;
    // What is decrypted here is unverified until the final step, so it stays in the local buffer.
    ok = ok && (bodySize == 0 ||
                EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(&out[0]), &len,
                                  sealed.data() + kNonceSize, int(bodySize)) == 1);
    // The expected tag has to be set before the final step, which does the comparison.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                                   sealed.data() + kNonceSize + bodySize) == 1;
    unsigned char tail[16];
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), tail, &len) == 1;
    if (!ok) {
        // The buffer may already hold decrypted bytes although the tag did not match.
        Wipe(out);
        engine::logf(engine::LogLevel::Warn, "login: the stored \"%s\" does not open with this installation's key; "
                     "it reads as empty", storeKey.c_str());
        return PROTECT_BROKEN;
    }
    // Swapping hands the text over without making another clear copy.
    plain.swap(out);
    return PROTECT_OK;
}

std::string ProtectedText::Load(const char* storeKey) {
    std::string stored = engine::UserDefaults::getInstance()->getStringForKey(storeKey);
    std::string plain;
    // The result can be ignored: plain is already empty for a broken value and holds the text as
    // stored for a legacy one.
    Unprotect(stored, storeKey, plain);
    Wipe(stored);
    return plain;
}

void ProtectedText::Save(const char* storeKey, const std::string& plain) {
    // An empty secret is stored as empty without asking for the key. When Protect fails its ""
    // replaces whatever was stored before.
    engine::UserDefaults::getInstance()->setStringForKey(storeKey, plain.empty() ? std::string() : Protect(plain, storeKey));
}

void ProtectedText::Wipe(std::string& secret) {
    // A plain memset ahead of a release may be optimised away; OPENSSL_cleanse is not. It must run
    // before clear(), which sets the size to 0.
    if (!secret.empty()) OPENSSL_cleanse(&secret[0], secret.size());
    secret.clear();
}

bool ProtectedText::RandomAlnum(size_t length, std::string& out) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kCount = sizeof kAlphabet - 1;     // 62
    constexpr unsigned kLimit = 256 - 256 % kCount;        // 248: no bias towards the first letters
    out.clear();
    unsigned char pool[64];
    while (out.size() < length) {
        if (RAND_bytes(pool, sizeof pool) != 1) {
            Wipe(out);
            OPENSSL_cleanse(pool, sizeof pool);
            return false;
        }
        for (unsigned char b : pool) {
            // Bytes 248 to 255 are dropped because they would give the first eight letters a fifth
            // chance; below that each character has exactly four byte values.
            if (b < kLimit && out.size() < length) out.push_back(kAlphabet[b % kCount]);
        }
    }
    OPENSSL_cleanse(pool, sizeof pool);
    return true;
}
