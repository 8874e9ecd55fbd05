// Hot keys in a Wayland session against a stand-in portal on a bus of the test's own: the
// answers a real desktop cannot be made to give (none, an error, a refusal) and the binding.
#include "platform/NotificationCenter.h"
#include "platform/WaylandGlobalHotKeys.h"
#include "support/LogCapture.h"
#include "support/PortalMock.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QRegularExpression>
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
    // ListShortcuts answers `response`, with no shortcuts.
    void answerLists(int response)
    {
        portal.addMethod("ListShortcuts", "oa{sv}", "o", portal.respondPython(1, response, "{}"));
    }
    void offerTheDesktop() { portal.holdShortcuts(sessionHandle, "Meta+Shift+K"); }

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

    // Owns `name` on the portal's bus until the connection of the returned name is dropped.
    QString ownName(const QString& name)
    {
        const QString connectionName = QStringLiteral("owner-of-") + name;
        EXPECT_TRUE(QDBusConnection::connectToBus(portal.address(), connectionName).registerService(name));
        return connectionName;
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

// The desktop may keep other keys than the ones asked for: what it reports is what is in force.
TEST_F(PortalHotKeysTest, TheKeysTheDesktopReportsAreKeptAndFollowItsChanges)
{
    int reports = 0;
    NotificationCenter::defaultCenter().addObserver(desktopTriggersChangedNotification(), nullptr,
        [&reports](const Notification&) { ++reports; });
    offerTheDesktop();
    const auto hotKeys = start();
    ASSERT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->desktopTrigger("openWorkspace").has_value(); }, 20000));
    EXPECT_EQ(hotKeys->desktopTrigger("openWorkspace"), "Meta+Shift+K");
    EXPECT_EQ(hotKeys->desktopTrigger("newNote"), "") << "a shortcut the desktop does not list has no keys";

    // The user gives it other keys in the desktop's settings.
    portal.changeShortcut("/org/freedesktop/portal/desktop/session/1_1/other", "openWorkspace", "Ctrl+Alt+W");
    portal.changeShortcut(sessionHandle, "openWorkspace", "Meta+Alt+J");
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->desktopTrigger("openWorkspace") == "Meta+Alt+J"; }, 20000));
    EXPECT_EQ(reports, 2);
}

// A back-end that crashes takes the session with it; the portal starts it again when asked.
TEST_F(PortalHotKeysTest, ASessionLostWithItsBackEndIsOpenedAgainAndTheKeysWorkOn)
{
    offerTheDesktop();
    ownName("org.freedesktop.impl.portal.desktop.other");
    ownName("org.freedesktop.impl.portal.desktop.test");
    const auto hotKeys = start();
    ASSERT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);

    // Another back-end ending leaves our session as it is.
    QDBusConnection::disconnectFromBus("owner-of-org.freedesktop.impl.portal.desktop.other");
    ASSERT_TRUE(test::waitUntil([this] { return portal.callCount("ListShortcuts") >= 2; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(portal.callCount("CreateSession"), 1);
    EXPECT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);

    answerLists(2);
    const int routeChangesBefore = routeChanges;
    QDBusConnection::disconnectFromBus("owner-of-org.freedesktop.impl.portal.desktop.test");
    ASSERT_TRUE(test::waitUntil([this] { return portal.callCount("CreateSession") == 2; }, 20000));
    ASSERT_TRUE(test::waitUntil([&] { return routeChanges == routeChangesBefore + 2; }, 20000));
    EXPECT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);
    EXPECT_FALSE(hotKeys->lostDesktop());
    const QStringList steps = log.messages().filter("Hot keys:");
    ASSERT_EQ(steps.size(), 3) << steps.join('\n').toStdString();
    EXPECT_TRUE(steps[1].contains("org.freedesktop.impl.portal.desktop.test ended")) << steps[1].toStdString();
    EXPECT_TRUE(steps[2].contains("held by the desktop"));

    portal.activate(sessionHandle, "newNote");
    ASSERT_TRUE(test::waitUntil([this] { return !pressed.isEmpty(); }, 20000));
    EXPECT_EQ(pressed, QList<quint32> {2});
}

TEST_F(PortalHotKeysTest, WhileThePortalIsGoneTheKeysAreXGrabsAndWhenItIsBackTheDesktopHoldsThemAgain)
{
    offerTheDesktop();
    const auto hotKeys = start();
    ASSERT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);

    portal.endPortal();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->lostDesktop(); }, 30000));
    EXPECT_EQ(hotKeys->route(), HotKeyRoute::focusedKeyGrabs);
    EXPECT_EQ(log.messages().filter("Hot keys: X key grabs").size(), 1) << log.messages().join('\n').toStdString();

    ASSERT_TRUE(portal.startPortal());
    offerTheDesktop();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->route() == HotKeyRoute::desktopShortcuts; }, 30000)) << log.messages().join('\n').toStdString();
    EXPECT_FALSE(hotKeys->lostDesktop());
    EXPECT_FALSE(log.messages().filter(QRegularExpression("Hot keys: org.freedesktop.portal.Desktop is back; X key grabs stand in")).isEmpty())
        << log.messages().join('\n').toStdString();
    portal.activate(sessionHandle, "openWorkspace");
    ASSERT_TRUE(test::waitUntil([this] { return !pressed.isEmpty(); }, 20000));
    EXPECT_EQ(pressed, QList<quint32> {1});
}

} // namespace
} // namespace norvelle
