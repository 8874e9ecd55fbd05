#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "core/NorvelleShortcutAction.h"
#include "platform/FileSizeLimitSignal.h"
#include "platform/FreedMemory.h"
#include "platform/SharedServices.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/Symbols.h"
#include "platform/TerminationSignals.h"
#include "platform/X11PlatformArguments.h"
#include "platform/XDisplayCheck.h"
#include "ui/AccessibleApplication.h"

#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const norvelle::CommandLine commandLine = norvelle::CommandLine::read(arguments);
    switch (commandLine.request) {
    case norvelle::CommandLine::Request::help:
        std::fputs(qUtf8Printable(norvelle::CommandLine::usage()), stdout);
        return 0;
    case norvelle::CommandLine::Request::version:
        std::printf("norvelle %s\n", NORVELLE_VERSION);
        return 0;
    case norvelle::CommandLine::Request::invalid:
        std::fprintf(stderr, "norvelle: %s\n\n%s", qUtf8Printable(commandLine.error), qUtf8Printable(norvelle::CommandLine::usage()));
        return 2;
    case norvelle::CommandLine::Request::launch: break;
    }
    if (const std::optional<QString> reason = norvelle::whyNoXDisplay(arguments)) {
        std::fprintf(stderr, "norvelle: %s\n", qUtf8Printable(*reason));
        return 1;
    }

    norvelle::TerminationSignals::holdUntilHandled();
    norvelle::failWritesPastFileSizeLimit();
    norvelle::returnFreedMemoryAsItGoes();
    norvelle::X11PlatformArguments qtArguments(argc, argv);
    QApplication app(qtArguments.argc(), qtArguments.argv());
    QApplication::setApplicationName("Norvelle");
    QApplication::setOrganizationName("Norvelle");
    QApplication::setApplicationVersion(NORVELLE_VERSION);
    // Window switchers, portals and compositors tie the windows to the menu entry by its name.
    QGuiApplication::setDesktopFileName("app.norvelle.Norvelle");
    QApplication::setWindowIcon(norvelle::Symbols::applicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    // After the delegate, while the display is still open.
    const auto endServices = qScopeGuard([] { norvelle::SharedServices::endAll(); });
    norvelle::AccessibleApplication::install();
    const std::optional<norvelle::NorvelleShortcutAction> action = commandLine.action;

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
