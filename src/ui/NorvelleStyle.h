#pragma once

#include <QProxyStyle>

namespace norvelle {

// The program's look over the desktop's style. The application's palette keeps readable
// placeholders; windows take the look stored under "norvelle.appearance" and menus the look of
// the widget they open from. Each widget it polishes gets the watchers that ring the control the
// keyboard moved to, press a button so chosen on Return, scroll the focus into sight and lift
// dialogs above the panels. Styles of our own given to single controls derive from it, so those
// controls are looked after alike.
class NorvelleStyle : public QProxyStyle {
public:
    // Over `desktop`, taken over; the desktop's own style when none is given.
    explicit NorvelleStyle(QStyle* desktop = nullptr);

    void polish(QPalette& palette) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Sets the program's style on the application, once.
void useNorvelleStyle();

} // namespace norvelle
