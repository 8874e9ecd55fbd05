// The one main of every test executable: a QApplication (offscreen, or on the real X server for
// the x11 executables, on the session's Xwayland for the wayland ones) and a fresh, empty
// NORVELLE_HOME for every test (and, in a Wayland session, the desktop portal afresh for every
// test program).
#include "support/FreshDesktopPortal.h"
#include "support/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool isOnlyListing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
#if defined(NORVELLE_TEST_X11) || defined(NORVELLE_TEST_WAYLAND)
    qputenv("QT_QPA_PLATFORM", "xcb");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Text is drawn with the same fonts on every machine, here and in every program a test starts.
    qputenv("FONTCONFIG_FILE", NORVELLE_TEST_FONTS);
    // Before InitGoogleTest, which takes its own flags out of argv.
    const bool onlyListing = isOnlyListing(argc, argv);
    testing::InitGoogleTest(&argc, argv);
#ifdef NORVELLE_TEST_WAYLAND
    if (!onlyListing && qEnvironmentVariableIsEmpty("NORVELLE_TEST_COMPOSITOR")) {
        std::fprintf(stderr, "%s runs inside tests/support/wayland-session (kwin, sway or mutter)\n", argv[0]);
        return 1;
    }
#endif
    std::unique_ptr<QApplication> app;
    if (!onlyListing) {
        app = std::make_unique<QApplication>(argc, argv);
        app->setQuitOnLastWindowClosed(false);
    }
    testing::UnitTest::GetInstance()->listeners().Append(new norvelle::test::TestHomeListener);
#ifdef NORVELLE_TEST_WAYLAND
    testing::UnitTest::GetInstance()->listeners().Append(new norvelle::test::FreshDesktopPortalListener);
#endif
    return RUN_ALL_TESTS();
}
