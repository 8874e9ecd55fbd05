#pragma once

#include "core/NorvelleShortcutsProfile.h"
#include "platform/GlobalHotKeys.h"
#include "settings/SettingsForm.h"

#include <QMessageBox>
#include <QPointer>

#include <map>
#include <optional>

class QPushButton;

namespace norvelle {

class AppDelegating;
class SettingsSection;
class ShortcutCommandRow;
class ShortcutRow;
class TextLabel;

// The Shortcuts pane: the three global shortcuts. Each change is checked against the other
// two first; a refused one is explained in an alert and leaves everything as it was, an
// accepted one is saved at once (the hot keys then register again). In a Wayland session it
// also says who holds the shortcuts: the desktop, or nobody, and then the commands to bind.
// `app`, the program the pane runs in, copies the commands and says which keys another program
// holds; the pane works without one, copying nothing.
class ShortcutsPane : public SettingsForm {
    Q_OBJECT
public:
    explicit ShortcutsPane(AppDelegating* app = nullptr, QWidget* parent = nullptr);
    // Tells the way `hotKeys` go.
    explicit ShortcutsPane(GlobalHotKeys& hotKeys, AppDelegating* app = nullptr, QWidget* parent = nullptr);

    const NorvelleShortcutsProfile& workingProfile() const { return m_profile; }
    ShortcutRow* row(NorvelleShortcutAction action) const { return m_rows.at(action); }
    QPushButton* restoreDefaultsButton() const { return m_restore; }
    // The alert's message while it is shown.
    const std::optional<QString>& alertMessage() const { return m_alertMessage; }
    QMessageBox* alert() const { return m_alert; }
    // Shown only in a Wayland session.
    SettingsSection* desktopSection() const { return m_desktop; }
    TextLabel* desktopText() const { return m_desktopText; }
    ShortcutCommandRow* commandRow(NorvelleShortcutAction action) const { return m_commands.at(action); }

    void applyShortcutChange(NorvelleShortcutAction action, const ActionShortcut& proposal);
    void restoreDefaults();

private:
    void showAlert(const QString& message);
    void showProfile();
    void showRoute();
    void showActive();

    NorvelleShortcutsProfile m_profile;
    std::optional<QString> m_alertMessage;
    QPointer<QMessageBox> m_alert;
    std::map<NorvelleShortcutAction, ShortcutRow*> m_rows;
    QPushButton* m_restore = nullptr;
    GlobalHotKeys& m_hotKeys;
    TextLabel* m_trayText = nullptr;
    SettingsSection* m_desktop = nullptr;
    TextLabel* m_desktopText = nullptr;
    std::map<NorvelleShortcutAction, ShortcutCommandRow*> m_commands;
};

} // namespace norvelle
