#include "support/TestJvm.h"

#include "engine/jni/JavaVmLauncher.h"

namespace {
std::string s_error;
}

JavaVM* TestJvm::get(const std::string& classPath) {
    // A small heap keeps the VM clear of the sanitizers' shadow memory.
    return engine::JavaVmLauncher::start(classPath, {"-Xmx128m", "-Xss1m", "-XX:+UseSerialGC"}, s_error);
}

const std::string& TestJvm::error() { return s_error; }
