#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace norvelle {

// A label that tells the user of something that just happened (an error, an empty search), as
// assistive tools meet it: an alert, which a screen reader speaks when it shows and when its
// words change while it shows.
class AccessibleAlert : public QAccessibleWidget {
public:
    explicit AccessibleAlert(QLabel& label);

    // Makes `label` an alert; before it first shows.
    static void mark(QLabel& label);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
};

} // namespace norvelle
