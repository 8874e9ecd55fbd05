#include "clipboard/ClipCardDelegate.h"

#include "clipboard/ClipCardList.h"
#include "clipboard/ClipKindIcon.h"
#include "clipboard/ClipThumbnailCache.h"
#include "clipboard/RelativeTime.h"
#include "ui/RoundedPainting.h"
#include "ui/SchemeColors.h"
#include "ui/SymbolImage.h"
#include "ui/ViewFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace norvelle {

namespace {

constexpr int sideMargin = ClipCardList::sideMargin;
constexpr int cardPadding = ClipCardList::cardPadding;
constexpr int buttonSide = ClipCardList::buttonSide;
constexpr int buttonSpacing = ClipCardList::buttonSpacing;
constexpr int stackSpacing = 12;
constexpr int visualSide = 44;
constexpr int buttonSymbol = 14;
constexpr int titleLines = 2;
constexpr int cardRadius = ClipCardList::cornerRadius;
// Room kept for the hover buttons whether or not they show, so titles do not re-wrap on hover.
constexpr int buttonsWidth = 3 * buttonSide + 2 * buttonSpacing;

QFont titleFont() { return viewFont(14, QFont::Medium); }
QFont detailFont() { return viewFont(11); }

QString actionSymbol(ClipCardList::Action action)
{
    switch (action) {
    case ClipCardList::Action::newSticky: return QStringLiteral("note.text.badge.plus");
    case ClipCardList::Action::copy: return QStringLiteral("doc.on.clipboard");
    case ClipCardList::Action::remove: return QStringLiteral("trash");
    }
    return {};
}

int textWidth(int listWidth)
{
    return std::max(listWidth - 2 * sideMargin - 2 * cardPadding - visualSide - 2 * stackSpacing - buttonsWidth, 40);
}

// The title on at most two lines, the second cut with an ellipsis when more text follows.
std::unique_ptr<QTextLayout> layoutTitle(const QString& title, qreal width, qreal* height)
{
    QString text = title;
    text.replace(u'\n', QChar::LineSeparator);
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);

    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->beginLayout();
    qreal y = 0;
    int lines = 0;
    while (lines < titleLines) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines;
    }
    layout->endLayout();
    const int shown = lines == 0 ? 0 : layout->lineAt(lines - 1).textStart() + layout->lineAt(lines - 1).textLength();
    if (lines == titleLines && shown < text.size()) {
        // Lay the last line out again as the rest of the text cut to the width.
        const QTextLine last = layout->lineAt(titleLines - 1);
        const QString head = text.left(last.textStart());
        QString rest = text.mid(last.textStart());
        rest.replace(QChar::LineSeparator, u' ');
        const QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
        layout = std::make_unique<QTextLayout>(head + cut, font);
        layout->setTextOption(option);
        layout->beginLayout();
        y = 0;
        for (int i = 0; i < titleLines; ++i) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(i == titleLines - 1 ? 1e6 : width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
    }
    *height = std::max(y, metrics.height());
    return layout;
}

} // namespace

ClipCardDelegate::ClipCardDelegate(ClipCardList& list)
    : QStyledItemDelegate(&list)
    , m_list(list)
{
}

ClipCardDelegate::~ClipCardDelegate() = default;

const ClipCardDelegate::Title& ClipCardDelegate::title(int row) const
{
    const int width = m_list.viewport()->width();
    // Clips gone and widths left behind are dropped together.
    if (width != m_titlesWidth || m_titles.size() > 2 * m_list.entries().size()) {
        m_titles.clear();
        m_titlesWidth = width;
    }
    const ClipEntry& entry = m_list.entries().at(row);
    auto found = m_titles.find(entry.id);
    if (found == m_titles.end()) {
        Title title;
        title.layout = layoutTitle(entry.displayTitle(), textWidth(width), &title.height);
        found = m_titles.insert(entry.id, title);
    }
    return *found;
}

QSize ClipCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const qreal detailHeight = QFontMetricsF(detailFont()).height();
    const int content = std::max(visualSide, int(std::ceil(title(index.row()).height + 3 + detailHeight)));
    const QMargins margins = ClipCardList::cardMargins(index.row(), index.model()->rowCount());
    return {0, content + 2 * cardPadding + margins.top() + margins.bottom()};
}

void ClipCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int row = index.row();
    const ClipEntry& entry = m_list.entries().at(row);
    const Title& title = this->title(row);
    const SchemeColors colors(m_list.palette());
    const qreal dpr = painter->device()->devicePixelRatioF();
    const bool hovered = m_list.isHovered(row);
    const QRectF bounds = m_list.itemRect(row);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QColor fill = colors.overlay(0.08, 0.06);
    fill.setAlphaF(fill.alphaF() * (hovered ? 1.0f : 0.5f));
    fillRounded(*painter, bounds, cardRadius, fill);
    QColor border = colors.overlay(0.06, 0.1);
    border.setAlphaF(border.alphaF() * 0.5f);
    strokeRounded(*painter, bounds, cardRadius, border, 0.5);

    const qreal centreY = bounds.center().y();
    const QRectF visual(bounds.left() + cardPadding, centreY - visualSide / 2.0, visualSide, visualSide);
    ClipThumbnailCache& thumbnails = ClipThumbnailCache::shared();
    const QImage image = thumbnails.thumbnail(entry, visualSide, Qt::KeepAspectRatioByExpanding, dpr);
    if (!image.isNull()) {
        drawRoundedImage(*painter, visual, 7, image);
    } else {
        // A picture still being decoded shows as one until its thumbnail arrives.
        const QString symbol = thumbnails.isPending(entry.id) ? QStringLiteral("photo") : clipKindSymbol(entry.text);
        fillRounded(*painter, visual, 7, colors.overlay(0.08, 0.06));
        const int symbolSize = 16;
        painter->drawImage(visual.center() - QPointF(symbolSize / 2.0, symbolSize / 2.0),
            symbolImage(symbol, symbolSize, colors.secondaryText(), dpr));
    }

    const qreal textLeft = visual.right() + stackSpacing;
    const QFontMetricsF detailMetrics(detailFont());
    const qreal columnHeight = title.height + 3 + detailMetrics.height();
    const qreal top = centreY - columnHeight / 2;
    painter->setPen(colors.label());
    title.layout->draw(painter, QPointF(textLeft, top));

    const qreal detailWidth = textWidth(m_titlesWidth);
    const QString detail = entry.sourceApp + QStringLiteral(" · ") + relativeTimeText(entry.createdAt, QDateTime::currentDateTime());
    painter->setFont(detailFont());
    painter->setPen(colors.secondaryText());
    painter->drawText(QRectF(textLeft, top + title.height + 3, detailWidth, detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(detail, Qt::ElideRight, detailWidth));

    for (const ClipCardList::Action action : m_list.actions(row)) {
        const QRectF button = m_list.buttonRect(row, action);
        const QColor color = action == ClipCardList::Action::remove ? colors.destructive() : colors.secondaryText();
        painter->drawImage(button.center() - QPointF(buttonSymbol / 2.0, buttonSymbol / 2.0),
            symbolImage(actionSymbol(action), buttonSymbol, color, dpr));
    }
    painter->restore();
}

} // namespace norvelle
