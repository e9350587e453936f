#pragma once
#include <jni.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// The process's Java VM and the thread environments the engine calls Java through.
// Nothing here throws or leaves a Java exception pending: a missing VM, class or method,
// or an exception raised by Java, is reported as a failed result.
class JniHelper {
public:
    // Recorded once by whoever created or received the VM (load hook, desktop runner).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // Environment of the calling thread, attaching the thread on first use; a thread
    // attached here is detached when it ends. Null without a VM.
    static JNIEnv* getEnv();

    // Java string from UTF-8 bytes (standard UTF-8, not JNI's modified form; malformed
    // bytes become U+FFFD). A new local reference, or null on failure.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // UTF-8 bytes of a Java string; "" for null.
    static std::string toUtf8(JNIEnv* env, jstring str);

    // Logs and clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env);
};

// Arguments of one call, converted to JNI values. Strings become local references that
// are released with the object. Integers of up to 32 bits go as 'I', wider ones as 'J'.
class JniArgs {
public:
    explicit JniArgs(JNIEnv* env) : m_env(env) {}
    ~JniArgs();
    JniArgs(const JniArgs&) = delete;
    JniArgs& operator=(const JniArgs&) = delete;

    template <typename T, typename std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    void add(T value) {
        jvalue v{};
        if (sizeof(T) <= 4) {
            v.i = static_cast<jint>(value);
            push(v, 'I');
        } else {
            v.j = static_cast<jlong>(value);
            push(v, 'J');
        }
    }
    void add(bool value);
    void add(double value);
    void add(const std::string& utf8);
    void add(const char* utf8);

    bool ok() const { return m_ok; }
    const jvalue* values() const { return m_values.data(); }
    const std::string& kinds() const { return m_kinds; }

private:
    void push(jvalue v, char kind);

    JNIEnv* m_env;
    std::vector<jvalue> m_values;
    std::vector<jobject> m_locals;
    std::string m_kinds;  // one letter per argument, as in a signature ('T' for a string)
    bool m_ok = true;
};

// A static Java method looked up by class, name and signature ("com/x/Y", "getN", "()I").
// A missing class or method leaves the object false; calls on it fail quietly. The
// arguments given to a call must match the signature's parameters, or the call is refused
// (a mismatch would otherwise corrupt the VM). Holds a local reference of the calling
// thread: make it, call it and drop it on one thread, within one native call.
class JniStaticMethod {
public:
    JniStaticMethod(const char* className, const char* name, const char* signature);
    ~JniStaticMethod();
    JniStaticMethod(const JniStaticMethod&) = delete;
    JniStaticMethod& operator=(const JniStaticMethod&) = delete;

    explicit operator bool() const { return m_method != nullptr; }
    JNIEnv* env() const { return m_env; }

    template <typename... A> bool callVoid(const A&... a) {
        JniArgs args(m_env);
        (args.add(a), ...);
        return invokeVoid(args);
    }
    template <typename... A> std::optional<int32_t> callInt(const A&... a) {
        JniArgs args(m_env);
        (args.add(a), ...);
        return invokeInt(args);
    }
    template <typename... A> std::optional<std::string> callString(const A&... a) {
        JniArgs args(m_env);
        (args.add(a), ...);
        return invokeString(args);
    }

    // Parameter kinds and return kind of a signature: the JNI letters, with 'T' for
    // java.lang.String, 'L' for other objects and '[' for arrays ("(ILjava/lang/String;)V"
    // gives "IT" and 'V'); false when the signature is malformed.
    static bool parseSignature(const char* signature, std::string& params, char& ret);

private:
    bool ready(const JniArgs& args, char ret) const;
    bool invokeVoid(JniArgs& args);
    std::optional<int32_t> invokeInt(JniArgs& args);
    std::optional<std::string> invokeString(JniArgs& args);

    JNIEnv* m_env = nullptr;
    jclass m_class = nullptr;
    jmethodID m_method = nullptr;
    std::string m_name;
    std::string m_params;
    char m_return = 0;
};

} // namespace engine
