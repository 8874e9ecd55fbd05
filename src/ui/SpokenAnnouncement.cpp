#include "ui/SpokenAnnouncement.h"

#include "ui/AccessibleAlert.h"

namespace norvelle {

SpokenAnnouncement::SpokenAnnouncement(QWidget& parent)
    : QLabel(&parent)
{
    AccessibleAlert::mark(*this);
    setFixedSize(0, 0);
    hide();
}

// Hidden first, so that the same words said twice are heard twice.
void SpokenAnnouncement::announce(const QString& words)
{
    hide();
    setText(words);
    show();
}

} // namespace norvelle
