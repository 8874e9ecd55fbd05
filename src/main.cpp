#include "app/AppDelegate.h"
#include "core/NorvelleShortcutAction.h"
#include "platform/FileSizeLimitSignal.h"
#include "platform/FreedMemory.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/TerminationSignals.h"
#include "platform/X11PlatformArguments.h"
#include "ui/AccessibleApplication.h"
#include "ui/SchemePalette.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

// The hot-key action the command line asks for, if any, into `action`; false, with the reason
// told on the standard error, for an option it does not know or more than one action.
bool readCommandLine(const QStringList& arguments, std::optional<norvelle::NorvelleShortcutAction>& action)
{
    QCommandLineParser parser;
    for (norvelle::NorvelleShortcutAction action : norvelle::allShortcutActions()) {
        parser.addOption(QCommandLineOption(norvelle::shortcutActionCommandLineOption(action),
            "Run \"" + norvelle::shortcutActionTitle(action) + "\" in the running Norvelle, starting it when none runs."));
    }
    QString error;
    if (!parser.parse(arguments)) {
        error = parser.errorText();
    } else if (parser.optionNames().size() > 1) {
        error = "Give one of --" + parser.optionNames().join(", --") + ", not several.";
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "norvelle: %s\n", qUtf8Printable(error));
        return false;
    }
    if (!parser.optionNames().isEmpty()) {
        action = norvelle::shortcutActionForCommandLineOption(parser.optionNames().constFirst());
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    norvelle::TerminationSignals::holdUntilHandled();
    norvelle::failWritesPastFileSizeLimit();
    norvelle::returnFreedMemoryAsItGoes();
    norvelle::X11PlatformArguments arguments(argc, argv);
    QApplication app(arguments.argc(), arguments.argv());
    QApplication::setApplicationName("Norvelle");
    QApplication::setOrganizationName("Norvelle");
    QApplication::setQuitOnLastWindowClosed(false);
    norvelle::AccessibleApplication::install();
    norvelle::keepDesktopPlaceholdersReadable();
    std::optional<norvelle::NorvelleShortcutAction> action;
    if (!readCommandLine(QApplication::arguments(), action)) {
        return 2;
    }

    norvelle::SingleInstanceGuard instance;
    if (!instance.claim(action ? norvelle::shortcutActionCommandLineOption(*action) : QString())) {
        return 0;
    }

    norvelle::AppDelegate delegate;
    QObject::connect(&instance, &norvelle::SingleInstanceGuard::reopenRequested, &delegate,
        [&delegate] { delegate.applicationShouldHandleReopen(delegate.hasVisibleWindows()); });
    QObject::connect(&instance, &norvelle::SingleInstanceGuard::actionRequested, &delegate, [&delegate](const QString& name) {
        if (const auto requested = norvelle::shortcutActionForCommandLineOption(name)) {
            delegate.runShortcutAction(*requested);
        }
    });

    // Until the main loop runs, quit() does nothing: a request that comes while the launch waits
    // in a dialog of its own closes that dialog and is carried out once the launch returns.
    bool launched = false;
    bool quitRequested = false;
    const auto requestQuit = [&launched, &quitRequested] {
        quitRequested = true;
        if (launched) {
            QApplication::quit();
        } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    };
    norvelle::TerminationSignals termination;
    QObject::connect(&termination, &norvelle::TerminationSignals::terminationRequested, &app, requestQuit);
    // Logging out of the desktop ends the program the same orderly way.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
        [requestQuit] { QTimer::singleShot(0, qApp, requestQuit); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });

    if (!delegate.applicationDidFinishLaunching(action)) {
        return 1;
    }
    launched = true;
    if (quitRequested) {
        QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
    }
    return QApplication::exec();
}
