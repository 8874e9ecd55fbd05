// Hot keys on the test's X server after the keymap changed under them, pressed by xdotool.
#include "platform/X11GlobalHotKeys.h"
#include "support/KeymapChange.h"
#include "support/TestHome.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

namespace norvelle {
namespace {

constexpr int waitMs = 20000;
constexpr int mod3 = 5;

void press(const QString& chord)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), chord}), 0) << chord.toStdString();
}

unsigned lockedModifiers()
{
    Display* display = XOpenDisplay(nullptr);
    XkbStateRec state {};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    return state.locked_mods;
}

class X11GlobalHotKeysKeymapTest : public testing::Test {
protected:
    void SetUp() override
    {
        hotKeys.setPressHandler([this](quint32 identifier) { fired.append(identifier); });
        ASSERT_TRUE(hotKeys.registerHotKey(KEY_V, GlobalHotKeys::super | GlobalHotKeys::shift, 7).succeeded());
    }

    // The keymap's change reaches this program's event loop a moment after the server made it:
    // a press before then meets the grabs as they were, so the chord is pressed until one fires.
    bool pressFires(const QString& chord)
    {
        fired.clear();
        return test::waitUntil(
            [&] {
                press(chord);
                return test::waitUntil([this] { return !fired.isEmpty(); }, 500);
            },
            waitMs);
    }

    X11GlobalHotKeys hotKeys;
    QList<quint32> fired;
    test::KeymapChange keymap;
};

TEST_F(X11GlobalHotKeysKeymapTest, HotKeyFiresWithNumLockOnAfterNumLockMovedToAnotherModifier)
{
    ASSERT_TRUE(keymap.moveModifier(XK_Num_Lock, mod3));
    press("Num_Lock");
    ASSERT_TRUE(test::waitUntil([] { return (lockedModifiers() & Mod3Mask) != 0; }, waitMs));
    EXPECT_TRUE(pressFires("super+shift+v"));
    press("Num_Lock");
    EXPECT_TRUE(test::waitUntil([] { return lockedModifiers() == 0; }, waitMs));
}

TEST_F(X11GlobalHotKeysKeymapTest, HotKeyFiresAfterSuperMovedToAnotherModifier)
{
    ASSERT_TRUE(pressFires("super+shift+v"));
    ASSERT_TRUE(keymap.moveModifier(XK_Super_L, mod3));
    EXPECT_TRUE(pressFires("super+shift+v"));
    // Shift alone is not the hot key, with Super on whichever bit.
    fired.clear();
    press("shift+v");
    test::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(fired.isEmpty());
}

} // namespace
} // namespace norvelle
