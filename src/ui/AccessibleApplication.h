#pragma once

#include <QAccessibleObject>

namespace norvelle {

// The program as assistive tools see it: Qt leaves popups (the clip strip, a note's popovers,
// menus) out of the application's windows, so a tool walking down from the application never
// finds them. Here each one that shows is among its windows, as it is its parent.
class AccessibleApplication : public QAccessibleApplication {
public:
    // Takes the application's place for assistive tools; before anything asks for it.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};

} // namespace norvelle
