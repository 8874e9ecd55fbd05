#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace norvelle {

class SettingsSection;

// A pane's grouped form: its sections top to bottom, padded 16, scrolling when taller than
// the window.
class SettingsForm : public QScrollArea {
    Q_OBJECT
public:
    explicit SettingsForm(QWidget* parent = nullptr);

    SettingsSection* addSection(const QString& header);
    // Every section, in order (tests and panes that show or hide one).
    QList<SettingsSection*> sections() const;
    // Gives the keyboard to where the user begins when the pane is opened by name for something
    // to be done in it; by default it stays where it is.
    virtual void focusStartingField() { }

protected:
    // Controls added after the form was built join the end of the window's Tab chain; this puts
    // them back in the form's order, top to bottom.
    void restoreTabOrder();

private:
    QVBoxLayout* m_sections = nullptr;
};

} // namespace norvelle
