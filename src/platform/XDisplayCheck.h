#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace norvelle {

// Why the program, started with `arguments` (the program first), would find no X display to
// run on, in one line; nothing when it will find one, or when the command line or the
// environment chose a platform that needs none (-platform, QT_QPA_PLATFORM=offscreen without a
// display). Asked before QApplication is built, which aborts the process without a display.
std::optional<QString> whyNoXDisplay(const QStringList& arguments);

} // namespace norvelle
