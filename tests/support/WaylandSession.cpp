#include "support/WaylandSession.h"

#include "support/ProgramRun.h"

namespace norvelle::test {

QString testCompositor()
{
    return qEnvironmentVariable("NORVELLE_TEST_COMPOSITOR");
}

bool compositorOffers(const QString& interface)
{
    return runProgram(QStringLiteral("wayland-info"), {}).contains("interface: '" + interface.toUtf8() + "'");
}

bool portalOffers(const QString& interface)
{
    return runProgram(QStringLiteral("gdbus"),
        {"introspect", "--session", "--dest", "org.freedesktop.portal.Desktop", "--object-path", "/org/freedesktop/portal/desktop"})
        .contains("interface " + interface.toUtf8() + " {");
}

void copyInNativeProgram(const QByteArray& bytes, const QStringList& options)
{
    runProgram(QStringLiteral("wl-copy"), options, bytes);
}

} // namespace norvelle::test
