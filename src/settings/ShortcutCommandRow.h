#pragma once

#include "core/NorvelleShortcutAction.h"

#include <QWidget>

class QPushButton;

namespace norvelle {

class AppDelegating;
class TextLabel;

// One action's command for a desktop that gives no hot keys to programs: its title, the
// command ("norvelle --new-note"), selectable, and a button that copies it through `app`'s
// clipboard history as the program's own copy, which the history does not keep; without `app`
// the button does nothing.
class ShortcutCommandRow : public QWidget {
    Q_OBJECT
public:
    ShortcutCommandRow(NorvelleShortcutAction action, AppDelegating* app, QWidget* parent = nullptr);

    // The command that reaches this running program, even where the PATH finds another one.
    static QString command(NorvelleShortcutAction action);

    TextLabel* commandLabel() const { return m_command; }
    QPushButton* copyButton() const { return m_copy; }

private:
    TextLabel* m_command = nullptr;
    QPushButton* m_copy = nullptr;
};

} // namespace norvelle
