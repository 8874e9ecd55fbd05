#pragma once

#include "core/NorvelleShortcutAction.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace norvelle {

// What the command line asks of this launch. It is read before anything speaks to the display,
// so --help, --version and a mistyped option answer without one (over SSH, on a console).
// Qt's own options (-platform, -display, …) are left to QApplication.
struct CommandLine {
    enum class Request { launch,
        help,
        version,
        invalid };

    Request request = Request::launch;
    // With launch: the hot-key action to run in the running Norvelle, starting it when none runs.
    std::optional<NorvelleShortcutAction> action;
    // With invalid: what was wrong, in one line.
    QString error;

    // `arguments` as main() receives them, the program first.
    static CommandLine read(const QStringList& arguments);
    static QString usage();
};

} // namespace norvelle
