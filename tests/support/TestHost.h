#pragma once
#include <string>
#include <vector>

// Controls of the Java test double of the host class (tests/support/java): answers a
// test sets, and the calls the double recorded. The VM must be running (TestJvm).
class TestHost {
public:
    static constexpr const char* kClass = "com/tarnvale/duskmere/qv/Duskmere";

    static void reset();
    static void setInt(const std::string& method, int value);
    static void setText(const std::string& method, const std::string& utf8);
    // Every later call of the method throws a Java exception.
    static void setThrows(const std::string& method);

    static int callCount(const std::string& method);
    // Arguments of the last call as the double saw them (numbers in decimal, texts as UTF-8).
    static std::vector<std::string> lastArgs(const std::string& method);
    // One argument's code points as hex words ("4E2D 6587").
    static std::string lastArgCodePoints(const std::string& method, int index);
};
