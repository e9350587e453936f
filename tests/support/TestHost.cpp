/*
 * Each control is a JNI call to a static method of the Java class named by kClass, so the method
 * names and signature strings here must match that class exactly. The test double's state lives on
 * the Java side; nothing is kept here.
 */
#include "support/TestHost.h"

#include "engine/jni/JniHelper.h"

namespace {
using engine::JniStaticMethod;
}

void TestHost::reset() { JniStaticMethod(kClass, "testReset", "()V").callVoid(); }

void TestHost::setInt(const std::string& method, int value) {
    JniStaticMethod(kClass, "testSetInt", "(Ljava/lang/String;I)V").callVoid(method, value);
}

void TestHost::setText(const std::string& method, const std::string& utf8) {
    JniStaticMethod(kClass, "testSetText", "(Ljava/lang/String;Ljava/lang/String;)V").callVoid(method, utf8);
}

void TestHost::setThrows(const std::string& method) {
    JniStaticMethod(kClass, "testSetThrows", "(Ljava/lang/String;)V").callVoid(method);
}

int TestHost::callCount(const std::string& method) {
    // -1 means the call gave no value, which keeps it apart from a count of 0.
    return JniStaticMethod(kClass, "testCallCount", "(Ljava/lang/String;)I").callInt(method).value_or(-1);
}

std::vector<std::string> TestHost::lastArgs(const std::string& method) {
    const std::string joined =
        JniStaticMethod(kClass, "testLastArgs", "(Ljava/lang/String;)Ljava/lang/String;").callString(method).value_or("");
    std::vector<std::string> out;
    // Without this return the loop would report one empty argument.
    if (joined.empty()) return out;
    size_t start = 0;
    for (;;) {
        // The arguments come joined by the 0x1F character. Empty ones keep their place: "a", two
        // separators and "b" give "a", "" and "b".
        const size_t sep = joined.find('\x1f', start);
        out.push_back(joined.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    return out;
}

std::string TestHost::lastArgCodePoints(const std::string& method, int index) {
    return JniStaticMethod(kClass, "testLastArgCodePoints", "(Ljava/lang/String;I)Ljava/lang/String;")
        .callString(method, index)
        .value_or("");
}
