// The desktop portal of a Wayland test session: the back-ends its desktop has (KDE's in KWin,
// none elsewhere) and no other, whatever else is installed, and none an earlier test program
// started.
#include "platform/RemoteDesktopKeyboard.h"
#include "support/FreshDesktopPortal.h"
#include "support/NativeTextWindow.h"
#include "support/TestHome.h"
#include "support/WaylandSession.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

#include <optional>

using namespace norvelle;

namespace {

constexpr int waitMs = 30000;
const QString frontEnd = QStringLiteral("org.freedesktop.portal.Desktop");

QStringList backEndsOfTheDesktop()
{
    if (test::testCompositor() == "kwin") {
        return {QStringLiteral("org.freedesktop.impl.portal.desktop.kde")};
    }
    return {};
}

// A GTK program in a native window asks the portal for its settings as it starts.
void startAGtkProgram()
{
    test::NativeTextWindow editor(QStringLiteral("Some text"));
    ASSERT_TRUE(test::waitUntil([&] { return editor.text() == "Some text"; }, waitMs)) << "the editor never came up";
    ASSERT_TRUE(test::waitUntil([] { return test::runningDesktopPortal().contains(frontEnd); }, waitMs))
        << "the editor never asked the portal";
}

} // namespace

// GNOME's back-end, woken so in mutter, would offer paste-back a remote desktop whose dialog
// nobody answers.
TEST(DesktopPortalWayland, AGtkProgramWakesNoBackEndTheSessionsDesktopDoesNotHave)
{
    startAGtkProgram();

    for (const QString& name : test::runningDesktopPortal()) {
        EXPECT_TRUE(name == frontEnd || backEndsOfTheDesktop().contains(name)) << name.toStdString() << " runs";
    }
    if (test::testCompositor() != "kwin") {
        QObject context;
        std::optional<bool> offered;
        RemoteDesktopKeyboard::isOffered(QDBusConnection::sessionBus(), &context, [&](bool answer) { offered = answer; });
        ASSERT_TRUE(test::waitUntil([&] { return offered.has_value(); }, waitMs));
        EXPECT_FALSE(*offered) << "the portal offers a remote desktop keyboard";
    }
}

TEST(DesktopPortalWayland, TheNextTestProgramFindsNoneOfThePortalProcessesThisOneStarted)
{
    startAGtkProgram();

    test::FreshDesktopPortalListener().OnTestProgramStart(*testing::UnitTest::GetInstance());
    EXPECT_EQ(test::runningDesktopPortal(), QStringList {});
}
