// The hot keys through a real desktop: xdg-desktop-portal and its KDE backend inside a KWin
// Wayland session, KWin's global shortcut daemon (kglobalaccel) holding the keys.
#include "app/HotKeyManager.h"
#include "core/NorvelleShortcutsProfile.h"
#include "platform/WaylandGlobalHotKeys.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "support/WaylandSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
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
    HotKeyManager manager(*hotKeys);
    QList<Action> triggered;
    manager.onTrigger = [&triggered](Action action) { triggered << action; };
    manager.registerAll();
    ASSERT_TRUE(test::waitUntil([&] { return hotKeys->isSettled(); }, 60000));
    ASSERT_EQ(hotKeys->route(), HotKeyRoute::desktopShortcuts);
    EXPECT_EQ(log.messages().filter("Hot keys: held by the desktop through its GlobalShortcuts portal").size(), 1);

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

} // namespace
} // namespace norvelle
