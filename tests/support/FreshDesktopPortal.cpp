#include "support/FreshDesktopPortal.h"

#include "support/TestHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <csignal>

namespace norvelle::test {

namespace {

constexpr int endMs = 20000;

bool isDesktopPortal(const QString& name)
{
    return name == QLatin1String("org.freedesktop.portal.Desktop") || name.startsWith(QLatin1String("org.freedesktop.impl.portal.desktop."));
}

} // namespace

QStringList runningDesktopPortal()
{
    QStringList names = QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
    names.removeIf([](const QString& name) { return !isDesktopPortal(name); });
    names.sort();
    return names;
}

void FreshDesktopPortalListener::OnTestProgramStart(const testing::UnitTest&)
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // Asked first; made to end where one does not within the time.
    for (const int signal : {SIGTERM, SIGKILL}) {
        for (const QString& name : runningDesktopPortal()) {
            const QDBusReply<uint> pid = bus->servicePid(name);
            if (pid.isValid()) {
                ::kill(pid_t(pid.value()), signal);
            }
        }
        if (waitUntil([] { return runningDesktopPortal().isEmpty(); }, endMs)) {
            return;
        }
    }
}

} // namespace norvelle::test
