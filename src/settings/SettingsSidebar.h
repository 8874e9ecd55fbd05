#pragma once

#include "settings/SettingsPane.h"
#include "ui/ChoiceGroup.h"
#include "ui/OneTabStopButtons.h"

#include <QAbstractButton>
#include <QWidget>

#include <map>

namespace norvelle {

// One pane's row in the sidebar: its icon and title, tinted with the brand colour while it is
// checked, as its pane is shown. Clickable over its whole rectangle.
class SettingsSidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSidebarRow(SettingsPane pane, QWidget* parent = nullptr);

    SettingsPane pane() const { return m_pane; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsPane m_pane;
};

// The settings window's left column: "Norvelle Settings" over one row per pane, the rows one
// Tab stop on the shown pane, which is checked.
class SettingsSidebar : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSidebar(QWidget* parent = nullptr);

    SettingsSidebarRow* row(SettingsPane pane) const { return m_rows.at(pane); }
    void setCurrentPane(SettingsPane pane);

signals:
    void paneChosen(SettingsPane pane);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::map<SettingsPane, SettingsSidebarRow*> m_rows;
    OneTabStopButtons m_stop;
    ChoiceGroup m_choice;
};

} // namespace norvelle
