/*
 * Wraps JNI so that C++ code can call static Java methods with plain C++ values. JniStaticMethod
 * parses the signature and resolves class and method through getEnv; a call then packs its
 * arguments into JniArgs, ready compares their kinds with the signature, and an invoke function
 * makes the call and converts the result. After JNI steps that can throw, clearException logs and
 * clears the exception, because most JNI functions must not run with one pending. Strings pass
 * through the file's own UTF-8 and UTF-16 conversion. The VM pointer is shared by all threads;
 * environments and local references belong to one.
 */
#include "engine/jni/JniHelper.h"

#include <atomic>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<JavaVM*> s_vm{nullptr};

// Detaches a thread that getEnv attached, when that thread ends.
struct ThreadAttachment {
    // Stays null for threads that were attached already, such as Java's own, so those are not
    // detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // If another VM, or none, has been recorded since, the old pointer is not used.
        if (vm && vm == s_vm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Writes the lead byte with the length marker, then six bits per following byte. U+20AC takes
// three bytes: E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at s[i], advancing i; malformed or overlong sequences and
// surrogates give U+FFFD and consume one byte.
uint32_t decodeUtf8(const std::string& s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    uint32_t cp = 0, min = 0;
    // Here min is the smallest code point that needs this length; a smaller result is an overlong
    // form. C0 80 decodes to 0, below 0x80, and is refused.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    // Catches a stray continuation byte or invalid lead (len 0) and a sequence cut off by the end
    // of the string.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Stepping over the lead byte alone keeps the text after it: C3 41 gives U+FFFD and
            // then "A".
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) { s_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return s_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = s_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // Asks first, so a thread that is already attached gets its environment without being marked
    // for detaching.
    const jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        logf(LogLevel::Error, "jni: no environment for this thread (%d)", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        logf(LogLevel::Error, "jni: cannot attach the thread to the Java VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    std::u16string units;
    // The bytes are an upper bound for the units: four bytes give at most a surrogate pair when
    // well formed, or one unit per malformed byte.
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = decodeUtf8(utf8, i);
        // Code points beyond 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600,
        // whose upper ten bits give D83D and lower ten DE00.
        if (cp >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
    }
    // The length is passed explicitly, so a zero character inside the text does not end it.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env)) return nullptr;
    return s;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring str) {
    std::string out;
    if (!env || !str) return out;
    const jsize len = env->GetStringLength(str);
    std::u16string units(static_cast<size_t>(len), u'\0');
    env->GetStringRegion(str, 0, len, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The reverse of newString's split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // an unpaired surrogate has no UTF-8 form
        }
        appendUtf8(out, cp);
    }
    return out;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the lookups below, which may not run with an exception pending; thrown keeps
    // the object for its text.
    env->ExceptionClear();
    std::string text = "(unknown)";
    if (jclass cls = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck()) text = toUtf8(env, s);
            // toString may itself throw. That second exception is dropped and the text stays
            // "(unknown)".
            env->ExceptionClear();
            if (s) env->DeleteLocalRef(s);
        }
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
    }
    env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    logf(LogLevel::Warn, "jni: Java exception %s", text.c_str());
    return true;
}

JniArgs::~JniArgs() {
    for (jobject o : m_locals) m_env->DeleteLocalRef(o);
}

// Values and kinds grow together, so the kinds string describes the values position by position:
// arguments 7 and "a" give "IT".
void JniArgs::push(jvalue v, char kind) {
    m_values.push_back(v);
    m_kinds += kind;
}

void JniArgs::add(bool value) {
    jvalue v{};
    v.z = value ? JNI_TRUE : JNI_FALSE;
    push(v, 'Z');
}

// A float argument also lands here and is sent as 'D', so ready refuses a signature that asks for
// 'F'.
void JniArgs::add(double value) {
    jvalue v{};
    v.d = value;
    push(v, 'D');
}

void JniArgs::add(const std::string& utf8) {
    jvalue v{};
    v.l = m_env ? JniHelper::newString(m_env, utf8) : nullptr;
    if (v.l) m_locals.push_back(v.l);
    else m_ok = false;
    push(v, 'T');
}

// A null pointer is sent as an empty Java string, not as a Java null.
void JniArgs::add(const char* utf8) { add(std::string(utf8 ? utf8 : "")); }

bool JniStaticMethod::parseSignature(const char* signature, std::string& params, char& ret) {
    params.clear();
    ret = 0;
    if (!signature || *signature != '(') return false;
    const char* p = signature + 1;
    // Reads one type at p; appends its kind to out.
    auto readType = [&p](std::string& out) -> bool {
        char kind = *p;
        bool array = false;
        // Brackets are skipped but the element type is still read, so that p ends after it. An
        // array of whatever depth or element gives one '[': "([I[Ljava/lang/String;J)V" yields
        // "[[J".
        while (*p == '[') {
            array = true;
            ++p;
        }
        switch (*p) {
        case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D':
            ++p;
            break;
        case 'L': {
            const char* start = p;
            while (*p && *p != ';') ++p;
            if (*p != ';') return false;
            const std::string name(start, static_cast<size_t>(p - start + 1));
            ++p;
            if (!array) kind = name == "Ljava/lang/String;" ? 'T' : 'L';
            break;
        }
        default:
            return false;
        }
        out += array ? '[' : kind;
        return true;
    };
    while (*p && *p != ')') {
        if (!readType(params)) return false;
    }
    if (*p != ')') return false;
    ++p;
    std::string r;
    // 'V' is accepted only here; among the parameters readType refuses it.
    if (*p == 'V') {
        ret = 'V';
        ++p;
    } else {
        if (!readType(r)) return false;
        ret = r[0];
    }
    // Anything after the return type makes the signature malformed, as in "()VV".
    return *p == '\0';
}

// Each step needs the one before it, and a failure at any of them leaves m_method null, which is
// what operator bool and ready test.
JniStaticMethod::JniStaticMethod(const char* className, const char* name, const char* signature)
    : m_name(name ? name : "") {
    if (!className || !name || !parseSignature(signature, m_params, m_return)) {
        logf(LogLevel::Error, "jni: malformed lookup of %s", m_name.c_str());
        return;
    }
    m_env = JniHelper::getEnv();
    if (!m_env) return;
    m_class = m_env->FindClass(className);
    // clearException stands first so that it runs even when the class is null; a failed lookup
    // leaves an exception pending.
    if (JniHelper::clearException(m_env) || !m_class) {
        m_class = nullptr;
        return;
    }
    m_method = m_env->GetStaticMethodID(m_class, name, signature);
    if (JniHelper::clearException(m_env)) m_method = nullptr;
}

JniStaticMethod::~JniStaticMethod() {
    if (m_env && m_class) m_env->DeleteLocalRef(m_class);
}

// The check before each call. The JNI "A" calls read each jvalue as the signature says, with no
// type tag to warn them, so the kinds must match exactly: a 64-bit integer gives 'J' and is
// refused for "(I)V", even if its value is small.
bool JniStaticMethod::ready(const JniArgs& args, char ret) const {
    if (!m_method) return false;
    if (args.kinds() != m_params || m_return != ret) {
        logf(LogLevel::Error, "jni: %s called with arguments (%s) returning %c against (%s) returning %c",
             m_name.c_str(), args.kinds().c_str(), ret, m_params.c_str(), m_return);
        return false;
    }
    return args.ok();
}

bool JniStaticMethod::invokeVoid(JniArgs& args) {
    if (!ready(args, 'V')) return false;
    m_env->CallStaticVoidMethodA(m_class, m_method, args.values());
    return !JniHelper::clearException(m_env);
}

// An empty optional means that the call was refused or Java threw, so a returned 0 stays distinct
// from a failure.
std::optional<int32_t> JniStaticMethod::invokeInt(JniArgs& args) {
    if (!ready(args, 'I')) return std::nullopt;
    const jint r = m_env->CallStaticIntMethodA(m_class, m_method, args.values());
    if (JniHelper::clearException(m_env)) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<std::string> JniStaticMethod::invokeString(JniArgs& args) {
    if (!ready(args, 'T')) return std::nullopt;
    // ready has checked that the signature returns java.lang.String, so the cast holds. A Java
    // null comes back as "", not as an empty optional.
    auto s = static_cast<jstring>(m_env->CallStaticObjectMethodA(m_class, m_method, args.values()));
    if (JniHelper::clearException(m_env)) return std::nullopt;
    std::string out = JniHelper::toUtf8(m_env, s);
    // Released at once, so repeated calls within one native method do not pile up local
    // references.
    if (s) m_env->DeleteLocalRef(s);
    return out;
}

} // namespace engine
