#include "settings/SettingsWindowController.h"

#include "platform/WindowPlacement.h"
#include "settings/NorvelleSettingsView.h"
#include "ui/CloseOnEscape.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace norvelle {

SettingsWindowController::SettingsWindowController(AppDelegating* app, QObject* parent)
    : SettingsWindowController(SettingsAccountServices::live(), app, parent)
{
}

SettingsWindowController::SettingsWindowController(SettingsAccountServices services, AppDelegating* app, QObject* parent)
    : WindowController(makeWindow(QStringLiteral("Settings"), {640, 480}, {580, 420}), parent)
{
    // Left to the window manager, it can open in a corner, under a note that stays on top.
    if (const QRect area = WindowPlacement::currentWorkArea(); !area.isEmpty()) {
        WindowPlacement::fitCentred(*window(), area);
    }
    auto* layout = new QVBoxLayout(window());
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new NorvelleSettingsView(services, app, window());
    layout->addWidget(m_view);
    // The keys that close a settings window on the desktop.
    closeOnEscape(*window(), [this] { close(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window()), &QShortcut::activated, this,
        &SettingsWindowController::close);
}

} // namespace norvelle
