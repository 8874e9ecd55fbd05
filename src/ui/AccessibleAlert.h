#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace norvelle {

// A label that tells the user of something that just happened (an error, an empty search), as
// assistive tools meet it: a notification, which a screen reader speaks as it shows wherever the
// keyboard is (an alert it speaks only as a window of its own).
class AccessibleAlert : public QAccessibleWidget {
public:
    explicit AccessibleAlert(QLabel& label);

    // Makes `label` an alert; before it first shows.
    static void mark(QLabel& label);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
};

} // namespace norvelle
