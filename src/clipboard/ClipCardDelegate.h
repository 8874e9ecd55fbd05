#pragma once

#include <QHash>
#include <QStyledItemDelegate>
#include <QUuid>

#include <memory>

class QTextLayout;

namespace norvelle {

class ClipCardList;

// Draws a clip card of the history pane: the image or a kind icon, the title on up to two
// lines, source and age, the hover buttons of the card under the pointer. A card is as tall as
// its title wraps at the list's width.
class ClipCardDelegate : public QStyledItemDelegate {
public:
    explicit ClipCardDelegate(ClipCardList& list);
    ~ClipCardDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Title {
        std::shared_ptr<QTextLayout> layout;
        qreal height = 0;
    };
    // The title of the clip in `row` laid out at the list's width, kept while that width holds.
    const Title& title(int row) const;

    ClipCardList& m_list;
    mutable QHash<QUuid, Title> m_titles;
    mutable int m_titlesWidth = -1;
};

} // namespace norvelle
