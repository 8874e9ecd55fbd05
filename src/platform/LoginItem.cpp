#include "platform/LoginItem.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace norvelle {

namespace {

// Characters that make the desktop-entry rules ask for a quoted argument.
bool needsQuoting(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
}

// One Exec argument: quoted when needed, field codes kept literal.
QString execArgument(const QString& argument)
{
    QString quoted;
    if (needsQuoting(argument)) {
        quoted = QStringLiteral("\"");
        for (QChar c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    return quoted.replace('%', QStringLiteral("%%"));
}

// The string escapes every value of a desktop entry goes through.
QString escapedValue(const QString& value)
{
    QString escaped;
    for (QChar c : value) {
        if (c == '\\') {
            escaped += QStringLiteral("\\\\");
        } else if (c == '\n') {
            escaped += QStringLiteral("\\n");
        } else if (c == '\t') {
            escaped += QStringLiteral("\\t");
        } else if (c == '\r') {
            escaped += QStringLiteral("\\r");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The value of `key` in the entry's main group, as written (escapes kept).
QString mainGroupValue(const QString& entryText, const QString& key)
{
    bool inMainGroup = false;
    for (const QString& rawLine : entryText.split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inMainGroup && line.section('=', 0, 0).trimmed() == key) {
            return line.section('=', 1).trimmed();
        }
    }
    return QString();
}

bool switchedOff(const QString& entryText)
{
    return mainGroupValue(entryText, QStringLiteral("Hidden")) == QLatin1String("true")
        || mainGroupValue(entryText, QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false");
}

} // namespace

QString LoginItem::filePath()
{
    return AppPaths::autostartDirectory() + QStringLiteral("/norvelle.desktop");
}

// The program by its real path, never by name: a desktop's start-up at login may not search the
// PATH this session has (systemd's never holds ~/.local/bin). TryExec lets a desktop skip an
// entry whose program is gone.
QString LoginItem::desktopEntry(const QString& program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Norvelle\n"
                          "Comment=Clipboard history and sticky notes\n"
                          "Exec=%1\n"
                          "TryExec=%2\n"
                          "Icon=app.norvelle.Norvelle\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapedValue(execArgument(program)), escapedValue(program));
}

LoginItem::Status LoginItem::status()
{
    // An entry is a few lines: anything far larger is not ours.
    const RegularFile::Result file = RegularFile::read(filePath(), 64 * 1024);
    if (!file.ok()) {
        return Status::notRegistered;
    }
    return switchedOff(QString::fromUtf8(file.bytes)) ? Status::notRegistered : Status::enabled;
}

std::optional<QString> LoginItem::mendIfStale()
{
    const RegularFile::Result file = RegularFile::read(filePath(), 64 * 1024);
    if (!file.ok() || switchedOff(QString::fromUtf8(file.bytes))) {
        return std::nullopt;
    }
    const QString written = QString::fromUtf8(file.bytes);
    const QString wanted = desktopEntry(QCoreApplication::applicationFilePath());
    const auto same = [&](const QString& key) { return mainGroupValue(written, key) == mainGroupValue(wanted, key); };
    if (same(QStringLiteral("Exec")) && same(QStringLiteral("TryExec"))) {
        return std::nullopt;
    }
    return registerItem();
}

std::optional<QString> LoginItem::registerItem()
{
    if (!AppPaths::ensureDirectory(AppPaths::autostartDirectory())) {
        return QStringLiteral("Cannot create the folder %1").arg(AppPaths::autostartDirectory());
    }
    return AtomicFile::write(filePath(), desktopEntry(QCoreApplication::applicationFilePath()).toUtf8());
}

std::optional<QString> LoginItem::unregisterItem()
{
    QFile file(filePath());
    if (!QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isSymLink()) {
        return std::nullopt;
    }
    if (!file.remove()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> LoginItem::setEnabled(bool wanted)
{
    const bool enabled = status() == Status::enabled;
    if (wanted && !enabled) {
        return registerItem();
    }
    if (!wanted && enabled) {
        return unregisterItem();
    }
    return std::nullopt;
}

} // namespace norvelle
