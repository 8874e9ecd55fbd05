// The hot keys through a real desktop: xdg-desktop-portal and its KDE backend inside a KWin
// Wayland session, KWin's global shortcut daemon (kglobalaccel) holding the keys, and the
// settings pane that shows them.
#include "app/HotKeyManager.h"
#include "core/NorvelleShortcutsProfile.h"
#include "platform/NotificationCenter.h"
#include "platform/WaylandGlobalHotKeys.h"
#include "settings/ShortcutRow.h"
#include "settings/ShortcutsPane.h"
#include "settings/ToggleSwitch.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "support/WaylandSession.h"
#include "ui/TextLabel.h"

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace norvelle {
namespace {

using Action = NorvelleShortcutAction;

const QString globalAccel = QStringLiteral("org.kde.kglobalaccel");
const QString componentPath = QStringLiteral("/component/Norvelle");
const QString componentInterface = QStringLiteral("org.kde.kglobalaccel.Component");

class HotKeyPortalWaylandTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.interface()->isServiceRegistered(globalAccel).value()
            || !test::portalOffers("org.freedesktop.portal.GlobalShortcuts")) {
            GTEST_SKIP() << "no KDE global shortcut daemon behind a GlobalShortcuts portal in this session";
        }
    }

    QDBusMessage callComponent(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(globalAccel, componentPath, componentInterface, method);
        call.setArguments(arguments);
        return bus.call(call);
    }

    // The actions the daemon holds for us, sorted; none before the first binding.
    QStringList shortcutNames()
    {
        const QDBusMessage reply = callComponent("shortcutNames", {"default"});
        QStringList names = reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toStringList() : QStringList {};
        names.sort();
        return names;
    }

    // The keys the desktop gives an action of ours, as Qt key codes.
    QList<int> keysOf(const QString& id)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(globalAccel, "/kglobalaccel", "org.kde.KGlobalAccel", "shortcut");
        call << QStringList {"Norvelle", id, "Norvelle", id};
        const QDBusReply<QList<int>> reply = bus.call(call);
        return reply.isValid() ? reply.value() : QList<int> {};
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
};

TEST_F(HotKeyPortalWaylandTest, TheDesktopBindsTheProfileAndItsActivationRunsTheAction)
{
    auto profile = NorvelleShortcutsProfile::defaults();
    profile.newNote = ActionShortcut {false, ShortcutModifierPreset::commandOption, "j"};
    saveShortcutsProfile(profile);

    const bool fresh = shortcutNames().isEmpty();
    test::LogCapture log;
    // What the program itself takes in a Wayland session.
    auto* hotKeys = dynamic_cast<WaylandGlobalHotKeys*>(&GlobalHotKeys::system());
    ASSERT_NE(hotKeys, nullptr);
    // The program's hot keys last for the process: an earlier test may have had them bound.
    const bool first = !hotKeys->isSettled();
    HotKeyManager manager(*hotKeys);
    QList<Action> triggered;
    manager.onTrigger = [&triggered](Action action) { triggered << action; };
    manager.registerAll();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->isSettled(); }, 60000));
    ASSERT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);
    EXPECT_EQ(log.messages().filter("Hot keys: held by the desktop through its GlobalShortcuts portal").size(), first ? 1 : 0);

    // The backend hands the keys to the daemon without waiting for it.
    const QStringList ids {"clipboardHistory", "newNote", "openWorkspace"};
    EXPECT_TRUE(test::waitUntil([&] { return shortcutNames() == ids; }, 20000)) << shortcutNames().join(' ').toStdString();
    // The desktop keeps the keys it already holds for them from an earlier run.
    if (fresh) {
        EXPECT_EQ(keysOf("clipboardHistory"), QList<int> {int(Qt::META | Qt::SHIFT | Qt::Key_V)});
        EXPECT_EQ(keysOf("newNote"), QList<int> {int(Qt::META | Qt::ALT | Qt::Key_J)});
    }

    // What the daemon does when the keys are pressed anywhere in the session.
    ASSERT_EQ(callComponent("invokeShortcut", {"clipboardHistory", "default"}).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(test::waitUntil([&] { return !triggered.isEmpty(); }, 20000));
    EXPECT_EQ(triggered, QList<Action> {Action::clipboardHistory});

    // A saved profile registers again in the same session; the keys still run their actions.
    manager.registerAll();
    triggered.clear();
    ASSERT_EQ(callComponent("invokeShortcut", {"newNote", "default"}).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(test::waitUntil([&] { return !triggered.isEmpty(); }, 20000));
    EXPECT_EQ(triggered, QList<Action> {Action::newNote});
}

// The desktop keeps the keys a user gave it, whatever a later binding asks for: the pane shows
// the desktop's keys and says where to change them.
TEST_F(HotKeyPortalWaylandTest, ThePaneShowsTheKeysTheDesktopHoldsAndClaimsNoneItKeeps)
{
    auto* hotKeys = dynamic_cast<WaylandGlobalHotKeys*>(&GlobalHotKeys::system());
    ASSERT_NE(hotKeys, nullptr);
    HotKeyManager manager(*hotKeys);
    manager.registerAll();
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(shortcutsChangedNotification(), &observer,
        [&manager](const Notification&) { manager.registerAll(); });
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->route() == HotKeyRoute::desktopShortcuts; }, 60000));
    const QList<int> held {int(Qt::META | Qt::SHIFT | Qt::Key_K)};
    ASSERT_TRUE(test::waitUntil([&] { return keysOf("openWorkspace") == held; }, 20000));

    ShortcutsPane pane(*hotKeys);
    pane.resize(480, 1200);
    pane.show();
    ShortcutRow* row = pane.row(Action::openWorkspace);
    ASSERT_TRUE(test::waitUntil([&] { return row->activeLabel()->text().contains("K"); }, 20000));
    EXPECT_EQ(row->activeLabel()->text(), "Active: Super+Shift+K (set in your desktop’s settings)");
    EXPECT_FALSE(row->desktopNote()->isVisible());

    // Default off and J, as the user picks them.
    QTest::mouseClick(row->defaultSwitch(), Qt::LeftButton);
    QTest::keyClick(row->letterPicker(), Qt::Key_J);
    ASSERT_EQ(loadShortcutsProfile().openWorkspace, (ActionShortcut {false, ShortcutModifierPreset::commandShift, "j"}));
    ASSERT_TRUE(test::waitUntil([&] { return row->desktopNote()->isVisible(); }, 20000));
    EXPECT_EQ(keysOf("openWorkspace"), held) << "the desktop gave up the key it holds";
    EXPECT_EQ(row->activeLabel()->text(), "Active: Super+Shift+K (set in your desktop’s settings)");
    EXPECT_TRUE(row->desktopNote()->text().startsWith("Your desktop keeps Super+Shift+K for “Open workspace”, so Shift+Super+J does nothing yet."))
        << row->desktopNote()->text().toStdString();
}

// A back-end that crashes takes the session with it; the program opens one again and the keys
// work on.
TEST_F(HotKeyPortalWaylandTest, WhenTheDesktopsBackEndDiesTheKeysAreBoundAgain)
{
    test::LogCapture log;
    auto* hotKeys = dynamic_cast<WaylandGlobalHotKeys*>(&GlobalHotKeys::system());
    ASSERT_NE(hotKeys, nullptr);
    HotKeyManager manager(*hotKeys);
    QList<Action> triggered;
    manager.onTrigger = [&triggered](Action action) { triggered << action; };
    manager.registerAll();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->route() == HotKeyRoute::desktopShortcuts; }, 60000));

    const QString backEnd = QStringLiteral("org.freedesktop.impl.portal.desktop.kde");
    const uint pid = bus.interface()->servicePid(backEnd).value();
    ASSERT_NE(pid, 0u);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);

    ASSERT_TRUE(test::waitUntil([&] { return !log.messages().filter(backEnd + " ended").isEmpty(); }, 60000))
        << log.messages().join('\n').toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->route() == HotKeyRoute::desktopShortcuts; }, 60000))
        << log.messages().join('\n').toStdString();
    EXPECT_NE(bus.interface()->servicePid(backEnd).value(), pid);

    ASSERT_EQ(callComponent("invokeShortcut", {"clipboardHistory", "default"}).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(test::waitUntil([&] { return !triggered.isEmpty(); }, 20000));
    EXPECT_EQ(triggered, QList<Action> {Action::clipboardHistory});
}

} // namespace
} // namespace norvelle
