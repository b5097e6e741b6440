# Every third-party dependency is found once here, so that subdirectories only link imported targets.
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Xml XmlPatterns Network Test Concurrent Svg OpenGL Multimedia DBus)
find_package(Boost 1.74 REQUIRED COMPONENTS system filesystem thread chrono timer program_options date_time)
find_package(glog 0.6 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(QuaZip-Qt5 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavutil libswresample libswscale)
# The codec, container and filter libraries are opened when first used (media read or written, the first
# filter made), so the editor takes their headers only: a build without --as-needed, such as a sanitized
# one, would load them at start. Programs and tests that call them directly link FFMPEG_MEDIA.
pkg_check_modules(FFMPEG_MEDIA REQUIRED IMPORTED_TARGET libavformat libavcodec)
pkg_check_modules(AVFILTER REQUIRED libavfilter)
add_library(FfmpegLateHeaders INTERFACE)
target_include_directories(FfmpegLateHeaders INTERFACE ${FFMPEG_MEDIA_INCLUDE_DIRS} ${AVFILTER_INCLUDE_DIRS})
# Audio inputs: the sound server's client library with its threaded main loop.
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
# Sign-in tokens: the desktop's Secret Service through its synchronous client library, and the session bus.
pkg_check_modules(LIBSECRET REQUIRED libsecret-1)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)

# libcurl and the Secret Service client are opened when first used, so nothing links them (a build without
# --as-needed would load them at start): their targets give the headers and the soname the build would link.
function(kw_late_library target library)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
    if(failed OR NOT CMAKE_MATCH_1)
        message(FATAL_ERROR "No soname found in ${library}")
    endif()
    string(TOUPPER "${target}" upper)
    add_library(late::${target} INTERFACE IMPORTED)
    target_include_directories(late::${target} INTERFACE ${ARGN})
    target_compile_definitions(late::${target} INTERFACE "KW_${upper}_SONAME=\"${CMAKE_MATCH_1}\"")
endfunction()
kw_late_library(curl "${CURL_LIBRARIES}" ${CURL_INCLUDE_DIRS})
kw_late_library(secret "${pkgcfg_lib_LIBSECRET_secret-1}" ${LIBSECRET_INCLUDE_DIRS})

find_package(GTest REQUIRED)
if(KW_BENCHMARKS)
    find_package(benchmark REQUIRED)
endif()

if(TARGET SDL2::SDL2)
elseif(TARGET SDL2::SDL2-static)
    add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
