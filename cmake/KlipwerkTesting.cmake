include(GoogleTest)

# kw_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS gl|slow ...] [WRAPPER command ...] [ENV VAR=value ...]
#              [PROPERTIES ctest-property value ...])
# One test executable per library. Cases are registered one by one with ctest.
# Label "gl" runs the executable on the xcb platform, each case on an Xvfb of its own.
function(kw_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;WRAPPER;ENV;PROPERTIES" ${ARGN})
    if(NOT BUILD_TESTING)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE testsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
    set(platform offscreen)
    if("gl" IN_LIST ARG_LABELS)
        set(platform xcb)
    endif()
    # No session bus unless the wrapper starts one (or a test its own): told so, the bus library does not
    # try to launch one for the display, which reads the machine id and leaves that buffer behind.
    set(env "QT_QPA_PLATFORM=${platform}" "SDL_AUDIODRIVER=dummy" "GLOG_logtostderr=1" "GLOG_minloglevel=1"
        "DBUS_SESSION_BUS_ADDRESS=disabled:" ${ARG_ENV})
    # A GL test reads back what the screen shows and moves the keyboard focus: each case gets an X
    # server of its own, where no window of another test can come over its picture or take its focus.
    if("gl" IN_LIST ARG_LABELS)
        list(PREPEND ARG_WRAPPER "$<TARGET_FILE:kw-own-display>")
        add_dependencies(${name} kw-own-display)
    endif()
    # Discovered tests lose all but the first ENVIRONMENT entry, so the environment comes from a launcher.
    # WRAPPER: a command that runs each case (and the listing), e.g. "dbus-run-session;--".
    set(launcher /usr/bin/env ${env} ${ARG_WRAPPER})
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
    # PROPERTIES: extra ctest properties of every case (e.g. RESOURCE_LOCK).
    set(properties TIMEOUT 300 ${ARG_PROPERTIES})
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${properties})
endfunction()

# Qt's network logging on, for tests whose log sweep must also cover what Qt Network prints.
set(KW_NETWORK_LOG_ENV "QT_LOGGING_RULES=qt.network*=true")

# Arguments for kw_add_gtest: under the leak check, the slow unwinder, for an executable whose leak suppressions
# name a library's function that the fast one cannot reach (the libraries between have no frame pointers).
set(KW_SLOW_UNWIND_ENV)
if(KW_SANITIZE)
    set(KW_SLOW_UNWIND_ENV ENV "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0")
endif()

# kw_add_benchmark(<name> SOURCES ... [LIBS ...]): Google Benchmark executable, run by scripts/bench.
function(kw_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench/bin")
endfunction()
