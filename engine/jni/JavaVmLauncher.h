#pragma once
#include <jni.h>

#include <string>
#include <vector>

namespace engine {

// Starts the process's Java VM from libjvm, opened at run time: $JAVA_HOME's first, then
// the JDK the build found, then the loader's search path. A process holds at most one VM,
// so a later start returns the running one (its class path is then the first one's).
// The VM is handed to JniHelper::setJavaVM.
class JavaVmLauncher {
public:
    // classPath: jar files and folders joined with ':'; options: further VM options
    // ("-Dkey=value", "-Xmx64m"). Null with a reason in error on failure.
    static JavaVM* start(const std::string& classPath, const std::vector<std::string>& options, std::string& error);
};

} // namespace engine
