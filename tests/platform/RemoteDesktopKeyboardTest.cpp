// The paste chord through the RemoteDesktop portal, with python-dbusmock as the portal on a
// session bus of the test's own.
#include "platform/RemoteDesktopKeyboard.h"
#include "platform/StoredSettings.h"
#include "support/PrivateSessionBus.h"
#include "support/TestHome.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <optional>

namespace norvelle {
namespace {

constexpr int waitMs = 20000;

class RemoteDesktopKeyboardTest : public testing::Test {
protected:
    void startPortal(const QJsonObject& parameters)
    {
        ASSERT_TRUE(bus.isRunning());
        // The interpreter python3-dbusmock is installed for, whichever python3 comes first on PATH.
        bus.start(QStringLiteral("/usr/bin/python3"),
            {"-m", "dbusmock", "--template", NORVELLE_REMOTE_DESKTOP_PORTAL_MOCK, "--parameters",
                QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
        ASSERT_TRUE(bus.waitForName(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    // The calls the portal took of `method`, oldest first.
    QJsonArray calls(const QString& method)
    {
        const QDBusMessage reply = m_observer.call(QDBusMessage::createMethodCall(
            "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Mock", "Calls"));
        QJsonArray matching;
        for (const QJsonValue& call : QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).array()) {
            if (call["method"] == method) {
                matching.append(call);
            }
        }
        return matching;
    }

    // What the chord's completion said; nothing when it never came.
    static std::optional<bool> typeChord(RemoteDesktopKeyboard& keyboard)
    {
        std::optional<bool> typed;
        keyboard.sendPasteChord([&](bool answer) { typed = answer; });
        test::waitUntil([&] { return typed.has_value(); }, waitMs);
        return typed;
    }

    test::PrivateSessionBus bus;

private:
    QDBusConnection m_observer = bus.connect();
};

QJsonObject keyEvent(const QString& session, int keycode, int state)
{
    return {{"method", "NotifyKeyboardKeycode"}, {"session", session}, {"keycode", keycode}, {"state", state}};
}

TEST_F(RemoteDesktopKeyboardTest, ConsentGivenTypesShiftInsertAndIsKeptForTheRun)
{
    startPortal({});
    RemoteDesktopKeyboard keyboard(bus.connect());
    EXPECT_EQ(typeChord(keyboard), true);

    ASSERT_EQ(calls("CreateSession").size(), 1);
    const QJsonArray selected = calls("SelectDevices");
    ASSERT_EQ(selected.size(), 1);
    const QString session = selected[0]["session"].toString();
    EXPECT_EQ(selected[0]["options"]["types"], 1);
    EXPECT_EQ(selected[0]["options"]["persist_mode"], 2);
    const QJsonArray chord {keyEvent(session, 42, 1), keyEvent(session, 110, 1), keyEvent(session, 110, 0),
        keyEvent(session, 42, 0)};
    EXPECT_EQ(calls("NotifyKeyboardKeycode"), chord);

    // The next paste goes through the same session without asking again.
    EXPECT_EQ(typeChord(keyboard), true);
    EXPECT_EQ(calls("Start").size(), 1);
    QJsonArray twoChords = chord;
    for (const QJsonValue& key : chord) {
        twoChords.append(key);
    }
    EXPECT_EQ(calls("NotifyKeyboardKeycode"), twoChords);
}

class RemoteDesktopRefusalTest : public RemoteDesktopKeyboardTest, public testing::WithParamInterface<int> { };

TEST_P(RemoteDesktopRefusalTest, TypesNothingAndIsNotAskedAgainThisRun)
{
    startPortal({{"start_response", GetParam()}});
    RemoteDesktopKeyboard keyboard(bus.connect());
    EXPECT_EQ(typeChord(keyboard), false);
    EXPECT_EQ(typeChord(keyboard), false);
    EXPECT_EQ(calls("Start").size(), 1);
    EXPECT_TRUE(calls("NotifyKeyboardKeycode").isEmpty());
    EXPECT_TRUE(storedSettings::remoteDesktopRestoreToken.value().isEmpty());
}

// The user cancelled, or the dialog ended otherwise.
INSTANTIATE_TEST_SUITE_P(CancelledOrEnded, RemoteDesktopRefusalTest, testing::Values(1, 2));

TEST_F(RemoteDesktopKeyboardTest, SessionClosedByTheDesktopTypesNothingMoreThisRun)
{
    startPortal({});
    RemoteDesktopKeyboard keyboard(bus.connect());
    ASSERT_EQ(typeChord(keyboard), true);
    QDBusConnection desktop = bus.connect();
    desktop.call(QDBusMessage::createMethodCall(
        "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Mock", "CloseSession"));
    EXPECT_EQ(typeChord(keyboard), false);
    EXPECT_EQ(typeChord(keyboard), false);
    EXPECT_EQ(calls("CreateSession").size(), 1);
    EXPECT_EQ(calls("NotifyKeyboardKeycode").size(), 4);
}

TEST_F(RemoteDesktopKeyboardTest, RestoreTokenLetsTheNextRunTypeWithoutAsking)
{
    startPortal({{"restore_token", "kept"}});
    {
        RemoteDesktopKeyboard firstRun(bus.connect());
        ASSERT_EQ(typeChord(firstRun), true);
        EXPECT_FALSE(calls("SelectDevices").at(0)["options"].toObject().contains("restore_token"));
        EXPECT_EQ(storedSettings::remoteDesktopRestoreToken.value(), "kept-1");
    }
    RemoteDesktopKeyboard nextRun(bus.connect());
    ASSERT_EQ(typeChord(nextRun), true);
    EXPECT_EQ(calls("SelectDevices").at(1)["options"]["restore_token"], "kept-1");
    // A token is good once: the one the second start handed out replaces it.
    EXPECT_EQ(storedSettings::remoteDesktopRestoreToken.value(), "kept-2");
}

TEST_F(RemoteDesktopKeyboardTest, PortalWithoutPersistenceIsAskedPlainly)
{
    startPortal({{"version", 1}, {"restore_token", "kept"}});
    storedSettings::remoteDesktopRestoreToken.set("from-another-desktop");
    RemoteDesktopKeyboard keyboard(bus.connect());
    EXPECT_EQ(typeChord(keyboard), true);
    const QJsonObject options = calls("SelectDevices").at(0)["options"].toObject();
    EXPECT_FALSE(options.contains("persist_mode"));
    EXPECT_FALSE(options.contains("restore_token"));
    EXPECT_EQ(calls("NotifyKeyboardKeycode").size(), 4);
}

TEST_F(RemoteDesktopKeyboardTest, NoPortalTypesNothingAndSaysItIsNotOffered)
{
    ASSERT_TRUE(bus.isRunning());
    QObject context;
    std::optional<bool> offered;
    RemoteDesktopKeyboard::isOffered(bus.connect(), &context, [&](bool answer) { offered = answer; });
    EXPECT_TRUE(test::waitUntil([&] { return offered.has_value(); }, waitMs));
    EXPECT_EQ(offered, false);
    RemoteDesktopKeyboard keyboard(bus.connect());
    EXPECT_EQ(typeChord(keyboard), false);
    EXPECT_EQ(typeChord(keyboard), false);
}

TEST_F(RemoteDesktopKeyboardTest, PortalWithAKeyboardIsOffered)
{
    startPortal({});
    QObject context;
    std::optional<bool> offered;
    RemoteDesktopKeyboard::isOffered(bus.connect(), &context, [&](bool answer) { offered = answer; });
    EXPECT_TRUE(test::waitUntil([&] { return offered.has_value(); }, waitMs));
    EXPECT_EQ(offered, true);
}

} // namespace
} // namespace norvelle
