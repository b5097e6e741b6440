#include <QApplication>

#include <cstring>
#include <memory>

#include <dlfcn.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

// Every test executable gets one QApplication (QPixmap and widgets need it) on the platform the
// environment asks for (offscreen unless a GL test chose xcb), and glog writing to stderr.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;

    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);

    // Listing the cases must work without any display.
    if (listing)
        return RUN_ALL_TESTS();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A GL executable without an X server falls back to offscreen; its tests skip themselves.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps allocations in its globals and is unloaded when the display closes,
    // after which the leak check finds them unreachable, in a module it can no longer name. Kept loaded
    // to the end (as the program sessions do for the programs), they stay reachable.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
#endif
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
