#pragma once

#include "ui/TextLabel.h"

namespace norvelle {

// A rich text label whose links the keyboard reaches as the pointer does: Tab and Shift+Tab go
// from link to link (a Tab from outside lands on the first, a Shift+Tab on the last), and
// Return or Space opens the one chosen, as a click does. The link the keyboard is on is filled
// with the look's focus ring colour, in place of a ring around the whole label, and a screen
// reader meets it as a link of the label's (AccessibleLinkText) and hears each move.
class LinkTextLabel : public TextLabel {
public:
    LinkTextLabel(const QFont& font, SchemeColorRole color, QWidget* parent = nullptr);

    // The words of each link, in the order Tab takes.
    QStringList links() const;
    // Which of them the keyboard is on; -1 when none.
    int focusedLink() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void linkFocusMoved();
};

} // namespace norvelle
