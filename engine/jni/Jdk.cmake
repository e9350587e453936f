# The JDK behind the JNI helper and the host jar. The host is built for OpenJDK 17; without
# an explicit JAVA_HOME (CMake or environment) the Debian package's location is used, so a
# machine with several JDKs still builds against 17.
if(NOT DEFINED JAVA_HOME AND "$ENV{JAVA_HOME}" STREQUAL "")
  file(GLOB _duskmere_jdk17 LIST_DIRECTORIES true /usr/lib/jvm/java-17-openjdk-*)
  if(_duskmere_jdk17)
    list(GET _duskmere_jdk17 0 _duskmere_jdk17)
    set(JAVA_HOME "${_duskmere_jdk17}" CACHE PATH "JDK for the host jar and the JNI helper")
  endif()
endif()
find_package(JNI REQUIRED)
find_package(Java 17 REQUIRED COMPONENTS Development)
include(UseJava)
# Class files for the release the runtime speaks, whatever javac was found.
set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -encoding UTF-8 -Xlint:all -Werror)
