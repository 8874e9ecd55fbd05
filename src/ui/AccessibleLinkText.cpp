#include "ui/AccessibleLinkText.h"

#include "ui/LinkTextLabel.h"

#include <QPointer>
#include <QTextDocumentFragment>
#include <QWindow>

namespace norvelle {

namespace {

// One link of the label, by its place among them.
class AccessibleTextLink : public QAccessibleInterface {
public:
    AccessibleTextLink(LinkTextLabel& label, int index)
        : m_label(&label)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_label; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_label ? m_label->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_label); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override { }
    QAccessible::Role role() const override { return QAccessible::Link; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && m_label ? m_label->links().value(m_index) : QString();
    }

    QRect rect() const override
    {
        return m_label ? QRect(m_label->mapToGlobal(QPoint(0, 0)), m_label->size()) : QRect();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.linked = true;
        state.focused = m_label && m_label->focusedLink() == m_index;
        state.invisible = !m_label || !m_label->isVisible();
        return state;
    }

private:
    QPointer<LinkTextLabel> m_label;
    int m_index;
};

} // namespace

AccessibleLinkText::AccessibleLinkText(LinkTextLabel& label)
    : QAccessibleWidget(&label, QAccessible::StaticText)
{
}

AccessibleLinkText::~AccessibleLinkText()
{
    for (const QAccessible::Id id : std::as_const(m_links)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QString AccessibleLinkText::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name && label().accessibleName().isEmpty()) {
        return QTextDocumentFragment::fromHtml(label().text()).toPlainText();
    }
    return QAccessibleWidget::text(kind);
}

int AccessibleLinkText::childCount() const
{
    return int(label().links().size());
}

QAccessibleInterface* AccessibleLinkText::child(int index) const
{
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    while (m_links.size() <= index) {
        m_links << QAccessible::registerAccessibleInterface(new AccessibleTextLink(label(), int(m_links.size())));
    }
    return QAccessible::accessibleInterface(m_links.at(index));
}

int AccessibleLinkText::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    return int(m_links.indexOf(id));
}

QAccessibleInterface* AccessibleLinkText::focusChild() const
{
    return child(label().focusedLink());
}

LinkTextLabel& AccessibleLinkText::label() const
{
    return *static_cast<LinkTextLabel*>(widget());
}

} // namespace norvelle
