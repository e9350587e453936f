/*
 * Finds or creates the process's Java VM without linking against libjvm. The library is opened at
 * run time, its two invocation functions are looked up by name, and a VM that already exists is
 * preferred to a new one. Either way the VM is recorded in JniHelper, whose getEnv then serves the
 * threads that call Java. A lock covers the whole start, so of two threads starting at once the
 * second finds the first one's VM.
 */
#include "engine/jni/JavaVmLauncher.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

#ifndef DUSKMERE_LIBJVM
#define DUSKMERE_LIBJVM "libjvm.so"
#endif

namespace engine {

namespace {

using CreateVmFn = jint (*)(JavaVM**, void**, void*);
using CreatedVmsFn = jint (*)(JavaVM**, jsize, jsize*);

std::mutex s_startLock;

void* openLibjvm(std::string& tried) {
    std::vector<std::string> candidates;
    // An empty JAVA_HOME counts as unset; otherwise the path would become /lib/server/libjvm.so at
    // the root.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    candidates.push_back(DUSKMERE_LIBJVM);
    candidates.push_back("libjvm.so");
    for (const auto& path : candidates) {
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) return handle;
        // Each failed path is added with a leading space, which is why the error text in start has
        // none after "tried".
        tried += " " + path;
    }
    return nullptr;
}

} // namespace

JavaVM* JavaVmLauncher::start(const std::string& classPath, const std::vector<std::string>& options, std::string& error) {
    std::lock_guard<std::mutex> lock(s_startLock);
    error.clear();
    if (JavaVM* vm = JniHelper::getJavaVM()) return vm;

    std::string tried;
    void* lib = openLibjvm(tried);
    if (!lib) {
        error = "cannot open libjvm (tried" + tried + ")";
        return nullptr;
    }
    auto created = reinterpret_cast<CreatedVmsFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateVmFn>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!created || !create) {
        error = "libjvm lacks the invocation interface";
        return nullptr;
    }
    JavaVM* vm = nullptr;
    jsize count = 0;
    // Some other code in the process may have created a VM that JniHelper does not know. It is
    // adopted as it is, and classPath and options have no effect on it.
    if (created(&vm, 1, &count) == JNI_OK && count > 0) {
        JniHelper::setJavaVM(vm);
        return vm;
    }

    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classPath);
    // The native side owns the process's signals (Ctrl-C, termination) and any display.
    texts.push_back("-Xrs");
    texts.push_back("-Djava.awt.headless=true");
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    // The VM options point into the strings of texts, so this runs only once texts is complete: a
    // later push_back could move the strings and leave the pointers dangling.
    for (size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the creation fail, so a mistyped one shows up as an
    // error.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        error = "JNI_CreateJavaVM failed (" + std::to_string(rc) + ")";
        return nullptr;
    }
    // Recorded only after success, so a failed start leaves getJavaVM null.
    JniHelper::setJavaVM(vm);
    logf(LogLevel::Info, "jni: Java VM started, class path %s", classPath.c_str());
    return vm;
}

} // namespace engine
