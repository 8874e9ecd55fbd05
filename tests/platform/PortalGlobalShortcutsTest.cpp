// Hot keys in a Wayland session against a stand-in portal on a bus of the test's own: the
// answers a real desktop cannot be made to give (none, an error, a refusal) and the binding.
#include "platform/NotificationCenter.h"
#include "platform/WaylandGlobalHotKeys.h"
#include "support/LogCapture.h"
#include "support/PortalMock.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

namespace norvelle {
namespace {

constexpr GlobalHotKeys::Modifiers superShift = GlobalHotKeys::super | GlobalHotKeys::shift;
const QString sessionHandle = QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/Norvelle");

class PortalHotKeysTest : public testing::Test {
protected:
    PortalHotKeysTest()
    {
        NotificationCenter::defaultCenter().addObserver(hotKeyRouteChangedNotification(), nullptr,
            [this](const Notification&) { ++routeChanges; });
    }

    void SetUp() override { ASSERT_TRUE(portal.isRunning()) << "dbus-daemon and python3-dbusmock are needed"; }

    // Answers CreateSession with a session; `shortcutsResult` adds what a desktop that binds
    // from the session's options sends back.
    void openSessions(bool answerWithShortcuts = false)
    {
        QString results = QStringLiteral("{'session_handle': '%1'").arg(sessionHandle);
        if (answerWithShortcuts) {
            results += QStringLiteral(", 'shortcuts': dbus.Array([(s[0], {'description': s[1]['description']}) for s in "
                                      "args[0]['shortcuts']], signature='(sa{sv})')");
        }
        results += QLatin1Char('}');
        portal.addMethod("CreateSession", "a{sv}", "o", portal.respondPython(0, 0, results));
    }
    void answerBindings(int response)
    {
        portal.addMethod("BindShortcuts", "oa(sa{sv})sa{sv}", "o", portal.respondPython(3, response, "{}"));
    }

    std::unique_ptr<WaylandGlobalHotKeys> start()
    {
        auto hotKeys = std::make_unique<WaylandGlobalHotKeys>(portal.bus());
        hotKeys->setPressHandler([this](quint32 identifier) { pressed << identifier; });
        // A desktop whose portal already runs answers before the program's first registration.
        portal.callCount("CreateSession");
        QCoreApplication::processEvents();
        hotKeys->registerHotKey(KEY_K, superShift, 1, {"openWorkspace", "Open workspace", "SHIFT+LOGO+k"});
        hotKeys->registerHotKey(KEY_N, superShift, 2, {"newNote", "New note", "SHIFT+LOGO+n"});
        EXPECT_TRUE(test::waitUntil([&] { return hotKeys->isSettled(); }, 30000));
        return hotKeys;
    }

    test::PortalMock portal;
    test::LogCapture log;
    QList<quint32> pressed;
    int routeChanges = 0;
};

TEST_F(PortalHotKeysTest, WithoutTheInterfaceTheKeysStayXGrabsAndTheLogSaysSo)
{
    const auto hotKeys = start();
    EXPECT_EQ(hotKeys->route(), HotKeyRoute::focusedKeyGrabs);
    EXPECT_EQ(routeChanges, 1);
    EXPECT_EQ(log.messages().filter("Hot keys:").size(), 1);
    EXPECT_EQ(log.messages().filter("Hot keys: X key grabs").size(), 1) << log.messages().join('\n').toStdString();
    EXPECT_TRUE(hotKeys->registerHotKey(KEY_V, superShift, 3, {"clipboardHistory", "Clipboard history", "SHIFT+LOGO+v"}).succeeded());
}

TEST_F(PortalHotKeysTest, AnErrorOrARefusalFallsBackToXGrabs)
{
    portal.offerGlobalShortcuts();
    portal.addMethod("CreateSession", "a{sv}", "o",
        "raise dbus.exceptions.DBusException('not now', name='org.freedesktop.DBus.Error.AccessDenied')");
    auto hotKeys = start();
    EXPECT_EQ(hotKeys->route(), HotKeyRoute::focusedKeyGrabs);
    EXPECT_EQ(log.messages().filter("not now").size(), 1) << log.messages().join('\n').toStdString();
    hotKeys.reset();

    openSessions();
    answerBindings(1); // the user turned the desktop's question down
    hotKeys = start();
    EXPECT_EQ(hotKeys->route(), HotKeyRoute::focusedKeyGrabs);
    EXPECT_EQ(portal.callCount("BindShortcuts"), 1);
}

TEST_F(PortalHotKeysTest, TheDesktopHoldsTheBoundKeysAndItsActivationPressesThem)
{
    portal.offerGlobalShortcuts();
    openSessions();
    answerBindings(0);
    const auto hotKeys = start();
    ASSERT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);
    EXPECT_EQ(routeChanges, 1);
    EXPECT_EQ(log.messages().filter("Hot keys: held by the desktop").size(), 1) << log.messages().join('\n').toStdString();
    EXPECT_EQ(portal.callCount("CreateSession"), 1);
    EXPECT_EQ(portal.callCount("BindShortcuts"), 1);

    portal.activate("/org/freedesktop/portal/desktop/session/1_1/other", "newNote");
    portal.activate(sessionHandle, "newNote");
    ASSERT_TRUE(test::waitUntil([this] { return !pressed.isEmpty(); }, 20000));
    EXPECT_EQ(pressed, QList<quint32> {2});

    // A new pass with the same keys asks nothing; a changed key binds again, in the one session.
    hotKeys->unregisterHotKey(2);
    const HotKeyRef again = hotKeys->registerHotKey(KEY_N, superShift, 4, {"newNote", "New note", "SHIFT+LOGO+n"}).ref;
    QCoreApplication::processEvents(); // the pass is offered to the desktop
    hotKeys->unregisterHotKey(again);
    hotKeys->registerHotKey(KEY_J, superShift, 5, {"newNote", "New note", "SHIFT+LOGO+j"});
    EXPECT_TRUE(test::waitUntil([this] { return portal.callCount("BindShortcuts") == 2; }, 20000));
    EXPECT_EQ(portal.callCount("CreateSession"), 1);
    pressed.clear();
    portal.activate(sessionHandle, "newNote");
    ASSERT_TRUE(test::waitUntil([this] { return !pressed.isEmpty(); }, 20000));
    EXPECT_EQ(pressed, QList<quint32> {5});
    EXPECT_EQ(portal.callCount("BindShortcuts"), 2) << "the unchanged pass bound too";
}

// Some desktops bind from the session's options, and a binding on top only opens their settings.
TEST_F(PortalHotKeysTest, ADesktopThatBoundThemWithTheSessionIsNotAskedAgain)
{
    portal.offerGlobalShortcuts();
    openSessions(true);
    answerBindings(0);
    const auto hotKeys = start();
    EXPECT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);
    EXPECT_EQ(portal.callCount("BindShortcuts"), 0);
}

} // namespace
} // namespace norvelle
