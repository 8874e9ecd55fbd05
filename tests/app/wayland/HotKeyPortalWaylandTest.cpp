// The hot keys through a real desktop: xdg-desktop-portal and its KDE backend inside a KWin
// Wayland session, KWin's global shortcut daemon (kglobalaccel) holding the keys. Run inside
// the session, with a session bus of its own and a HOME of its own, for instance:
//   KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 dbus-run-session -- <copy of kwin_wayland> --virtual \
//       --xwayland --socket test build/tests/app_wayland_tests
#include "app/HotKeyManager.h"
#include "core/NorvelleShortcutsProfile.h"
#include "platform/WaylandGlobalHotKeys.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <gtest/gtest.h>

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
        if (!bus.interface()->isServiceRegistered(globalAccel).value()) {
            GTEST_SKIP() << "no KDE global shortcut daemon in this session";
        }
        // The portal and its backend are started by the bus, which must hand them this session.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage environment = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "UpdateActivationEnvironment");
        environment << QVariant::fromValue(QMap<QString, QString> {{"WAYLAND_DISPLAY", qEnvironmentVariable("WAYLAND_DISPLAY")},
            {"DISPLAY", qEnvironmentVariable("DISPLAY")}, {"XDG_CURRENT_DESKTOP", "KDE"}});
        ASSERT_EQ(bus.call(environment).type(), QDBusMessage::ReplyMessage);
    }

    QDBusMessage callComponent(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(globalAccel, componentPath, componentInterface, method);
        call.setArguments(arguments);
        return bus.call(call);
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

    test::LogCapture log;
    WaylandGlobalHotKeys hotKeys(bus);
    HotKeyManager manager(hotKeys);
    QList<Action> triggered;
    manager.onTrigger = [&triggered](Action action) { triggered << action; };
    manager.registerAll();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys.isSettled(); }, 60000));
    ASSERT_EQ(hotKeys.route(), HotKeyRoute::desktopShortcuts);
    EXPECT_EQ(log.messages().filter("Hot keys: held by the desktop through its GlobalShortcuts portal").size(), 1);

    const QDBusMessage names = callComponent("shortcutNames", {"default"});
    ASSERT_EQ(names.type(), QDBusMessage::ReplyMessage) << names.errorMessage().toStdString();
    QStringList ids = names.arguments().value(0).toStringList();
    ids.sort();
    EXPECT_EQ(ids, (QStringList {"clipboardHistory", "newNote", "openWorkspace"}));
    EXPECT_EQ(keysOf("clipboardHistory"), QList<int> {int(Qt::META | Qt::SHIFT | Qt::Key_V)});
    EXPECT_EQ(keysOf("newNote"), QList<int> {int(Qt::META | Qt::ALT | Qt::Key_J)});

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

} // namespace
} // namespace norvelle
