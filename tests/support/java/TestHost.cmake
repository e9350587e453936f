# The Java test double of the host class, and what suites that start a Java VM need.
include(${PROJECT_SOURCE_DIR}/engine/jni/Jdk.cmake)
file(GLOB_RECURSE TEST_HOST_JAVA CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.java)
add_jar(duskmere_test_host SOURCES ${TEST_HOST_JAVA} OUTPUT_NAME duskmere-test-host)

# The VM catches its own SIGSEGV, SIGFPE and SIGBUS (implicit null and division checks,
# safepoints) and keeps its memory until exit, so under the sanitizers its tests leave
# those signals and leaks to it.
set(DUSKMERE_JVM_TEST_ENV
    "ASAN_OPTIONS=handle_segv=0:handle_sigfpe=0:handle_sigbus=0:allow_user_segv_handler=1:detect_leaks=0:use_sigaltstack=0")

# Builds a suite's test program against a jar: the class path is compiled in as
# DUSKMERE_TEST_CLASSPATH for TestJvm::get.
function(duskmere_use_jvm target jar_target)
  add_dependencies(${target} ${jar_target})
  get_target_property(jar ${jar_target} JAR_FILE)
  target_compile_definitions(${target} PRIVATE DUSKMERE_TEST_CLASSPATH="${jar}")
endfunction()
