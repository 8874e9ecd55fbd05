#include "app/CommandLine.h"

namespace norvelle {

namespace {

// Qt's own options, which it reads with one dash or two, and takes out of the arguments itself.
enum class QtOption { none,
    flag,
    withValue };

QtOption qtOption(const QString& argument)
{
    static const QStringList withValue {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "name", "title", "visual"};
    static const QStringList flags {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section('=', 0, 0);
    if (withValue.contains(name)) {
        return argument.contains('=') ? QtOption::flag : QtOption::withValue;
    }
    return flags.contains(name) ? QtOption::flag : QtOption::none;
}

CommandLine invalid(const QString& error)
{
    CommandLine line;
    line.request = CommandLine::Request::invalid;
    line.error = error;
    return line;
}

} // namespace

CommandLine CommandLine::read(const QStringList& arguments)
{
    CommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.request = Request::help;
            return line;
        }
        if (argument == QLatin1String("--version")) {
            line.request = Request::version;
            return line;
        }
        if (!argument.startsWith('-')) {
            return invalid(QStringLiteral("Unexpected argument '%1'.").arg(argument));
        }
        if (const QtOption option = qtOption(argument); option != QtOption::none) {
            i += option == QtOption::withValue ? 1 : 0;
            continue;
        }
        const std::optional<NorvelleShortcutAction> action = shortcutActionForCommandLineOption(argument.mid(2));
        if (!action) {
            return invalid(QStringLiteral("Unknown option '%1'.").arg(argument));
        }
        if (line.action && *line.action != *action) {
            return invalid(QStringLiteral("Give one of --%1, --%2, not both.")
                               .arg(shortcutActionCommandLineOption(*line.action), argument.mid(2)));
        }
        line.action = action;
    }
    return line;
}

QString CommandLine::usage()
{
    QString text = QStringLiteral(
        "Usage: norvelle [--toggle-clip-strip | --new-note | --open-workspace]\n"
        "\n"
        "Clipboard history and sticky notes. A plain launch starts Norvelle in the system tray (where\n"
        "the desktop has no tray, it opens the workspace); when Norvelle already runs, it opens the\n"
        "workspace if none of its windows shows.\n"
        "\n"
        "Options:\n");
    for (NorvelleShortcutAction action : allShortcutActions()) {
        const QString option = QStringLiteral("--") + shortcutActionCommandLineOption(action);
        text += QStringLiteral("  %1  Run \"%2\" in the running Norvelle, starting it when none runs.\n")
                    .arg(option.leftJustified(19), shortcutActionTitle(action));
    }
    text += QStringLiteral("  -h, --help           Print this help and exit.\n"
                           "  --version            Print the version and exit.\n");
    return text;
}

} // namespace norvelle
