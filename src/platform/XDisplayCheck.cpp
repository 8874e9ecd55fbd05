#include "platform/XDisplayCheck.h"

#include <X11/Xlib.h>

namespace norvelle {

namespace {

constexpr auto needed = "Norvelle needs an X server: an X11 session, or XWayland under Wayland.";

bool runsWithoutDisplay(const QString& platform)
{
    const QString name = platform.section(':', 0, 0);
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

} // namespace

std::optional<QString> whyNoXDisplay(const QStringList& arguments)
{
    // Qt reads its options with one dash or two.
    const auto option = [&arguments](const char* name) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at >= 0 ? at : arguments.indexOf(QLatin1String("-") + QLatin1String(name));
    };
    if (option("-platform") >= 0) {
        return std::nullopt;
    }
    const qsizetype displayOption = option("-display");
    const QString display = displayOption >= 0 && displayOption + 1 < arguments.size()
        ? arguments[displayOption + 1]
        : qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        if (runsWithoutDisplay(qEnvironmentVariable("QT_QPA_PLATFORM"))) {
            return std::nullopt;
        }
        return QStringLiteral("No X display (DISPLAY is not set). %1").arg(needed);
    }
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection) {
        return QStringLiteral("Cannot open the X display \"%1\". %2").arg(display, needed);
    }
    XCloseDisplay(connection);
    return std::nullopt;
}

} // namespace norvelle
