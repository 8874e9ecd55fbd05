#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace norvelle::test {

// Where a GTK program opens its window: on X (Xvfb or Xwayland) or natively on the session's
// Wayland display.
enum class GtkDisplay {
    x11,
    wayland,
};

// Starts mousepad, a GTK text editor, in `process` on a file of the test's home that holds
// `text`, with its settings in memory so that no test sees another's. Returns the file's path.
QString startTextEditor(QProcess& process, const QString& text, GtkDisplay display, const QStringList& options = {});

} // namespace norvelle::test
