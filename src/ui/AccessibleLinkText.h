#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace norvelle {

class LinkTextLabel;

// A label with links as a screen reader meets it: the label, read by its whole text, holding one
// link for each of its own, named by the link's words, the one the keyboard is on focused. Tab
// from link to link is then news of a focus, which a screen reader speaks.
class AccessibleLinkText : public QAccessibleWidget {
public:
    explicit AccessibleLinkText(LinkTextLabel& label);
    ~AccessibleLinkText() override;

    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

private:
    LinkTextLabel& label() const;

    mutable QList<QAccessible::Id> m_links;
};

} // namespace norvelle
