#pragma once

#include "core/ActionShortcut.h"
#include "core/NorvelleShortcutAction.h"
#include "core/NorvelleShortcutsProfile.h"
#include "platform/GlobalHotKeys.h"

#include <QWidget>

#include <optional>

class QComboBox;

namespace norvelle {

class AppDelegating;
class TextLabel;
class ToggleSwitch;

// One action's row of the Shortcuts pane: its title, the shortcut in force, the "default"
// switch and, while the default is off, the modifier row and letter pickers. Operating a
// control asks for a change; the row shows whatever entry it is then given. Where the desktop
// holds the keys, the shortcut in force is the one it reports, and the row says where to change
// it when that is not the one chosen here. Elsewhere `app`, when there is one, tells whether
// another program holds them.
class ShortcutRow : public QWidget {
    Q_OBJECT
public:
    ShortcutRow(NorvelleShortcutAction action, const GlobalHotKeys& hotKeys, const AppDelegating* app,
        QWidget* parent = nullptr);

    NorvelleShortcutAction action() const { return m_action; }
    // Shows `entry` in the controls.
    void showEntry(const ActionShortcut& entry);
    // Reads the shortcut in force again: from the desktop where it holds the keys, else from the
    // stored profile.
    void refreshActive();

    TextLabel* activeLabel() const { return m_active; }
    // Shown only while the desktop holds other keys than the chosen ones.
    TextLabel* desktopNote() const { return m_desktopNote; }
    ToggleSwitch* defaultSwitch() const { return m_default; }
    QComboBox* modifiersPicker() const { return m_modifiers; }
    QComboBox* letterPicker() const { return m_letter; }

signals:
    // The user asked for `proposal` as the action's shortcut.
    void changeRequested(NorvelleShortcutAction action, const ActionShortcut& proposal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeLabelledPicker(const QString& title, QComboBox* picker);
    void showDesktopKeys(const std::optional<QString>& trigger, const EffectiveShortcut& chosen);

    NorvelleShortcutAction m_action;
    const GlobalHotKeys& m_hotKeys;
    const AppDelegating* m_app;
    ActionShortcut m_entry;
    TextLabel* m_active = nullptr;
    TextLabel* m_desktopNote = nullptr;
    ToggleSwitch* m_default = nullptr;
    QWidget* m_pickers = nullptr;
    QComboBox* m_modifiers = nullptr;
    QComboBox* m_letter = nullptr;
};

} // namespace norvelle
