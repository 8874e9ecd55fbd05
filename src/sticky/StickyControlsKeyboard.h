#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace norvelle {

// Takes the keyboard between a note's text and its own controls, as the desktop's editors do:
// F6 or Ctrl+Tab goes from the text to the first control; Tab and Shift+Tab walk the controls
// round in the order given (the order they stand on screen), past any that cannot be pressed;
// Escape, F6 or Ctrl+Tab go back to the text, its caret where it was. Tab in the text keeps its
// own meaning, and Space or Return press a control as a click does.
class StickyControlsKeyboard : public QObject {
public:
    // Lives as long as `text`.
    StickyControlsKeyboard(QWidget& text, QList<QAbstractButton*> controls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyInText(const QKeyEvent& key);
    bool keyOnControl(qsizetype index, const QKeyEvent& key);
    // The first control from `index` on (`step` 1 or -1, round the end) that can be pressed.
    void focusFrom(qsizetype index, int step, Qt::FocusReason reason);

    QWidget& m_text;
    QList<QAbstractButton*> m_controls;
};

} // namespace norvelle
