#pragma once
#include <jni.h>

#include <string>

// The one Java VM of a test process, started on first use with the class path that the
// suite was built with (DUSKMERE_TEST_CLASSPATH). A VM cannot be restarted within a
// process, so every test of the process shares it.
class TestJvm {
public:
    // The running VM, starting it if needed; null with the reason in error() on failure.
    static JavaVM* get(const std::string& classPath);
    static const std::string& error();
};
