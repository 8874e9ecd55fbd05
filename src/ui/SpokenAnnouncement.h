#pragma once

#include <QLabel>

namespace norvelle {

// Words for a screen reader alone, about something the eye sees happen (a row gone): an alert
// that takes no room on screen, shown anew each time it speaks.
class SpokenAnnouncement : public QLabel {
public:
    explicit SpokenAnnouncement(QWidget& parent);

    void announce(const QString& words);
};

} // namespace norvelle
