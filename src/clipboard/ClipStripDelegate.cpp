#include "clipboard/ClipStripDelegate.h"

#include "clipboard/ClipStripList.h"
#include "clipboard/ClipThumbnailCache.h"
#include "clipboard/RelativeTime.h"
#include "ui/RoundedPainting.h"
#include "ui/SchemeColors.h"
#include "ui/ViewFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace norvelle {

namespace {

constexpr qreal rowPadding = 10;
constexpr qreal thumbnailSide = 40;
constexpr qreal stackSpacing = 8;
constexpr qreal rowRadius = ClipStripList::cornerRadius;
const QString stickyTitle = QStringLiteral("→ Sticky");

QFont sourceFont() { return viewFont(10.5); }
QFont titleFont() { return viewFont(13); }
QFont timeFont() { return viewFont(11); }
QFont badgeFont() { return viewFont(10, QFont::DemiBold); }
QFont stickyFont() { return viewFont(11, QFont::DemiBold); }

QSizeF badgePadding() { return {6, 3}; }

QString oneLine(const QString& title)
{
    QString line = title;
    line.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    return line;
}

} // namespace

ClipStripDelegate::ClipStripDelegate(ClipStripList& list)
    : QStyledItemDelegate(&list)
    , m_list(list)
{
}

QSizeF ClipStripDelegate::stickyCapsuleSize()
{
    const QFontMetricsF metrics(stickyFont());
    return {metrics.horizontalAdvance(stickyTitle) + 20, metrics.height() + 12};
}

QSize ClipStripDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QMargins margins = ClipStripList::rowMargins(index.row(), index.model()->rowCount());
    return {0, ClipStripList::rowHeight + margins.top() + margins.bottom()};
}

void ClipStripDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const ClipEntry& entry = m_list.entries().at(row);
    const SchemeColors colors(m_list.palette());
    const QRectF bounds = m_list.itemRect(row);
    const qreal centreY = bounds.center().y();
    const QDateTime now = QDateTime::currentDateTime();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QColor fill = option.state & QStyle::State_Selected ? SchemeColors::stripBlue(0.18)
        : m_list.isHovered(row)                               ? SchemeColors::stripBlue(0.12)
                                                              : colors.overlay(0.04, 0.04);
    fillRounded(*painter, bounds, rowRadius, fill);

    qreal left = bounds.left() + rowPadding;
    qreal right = bounds.right() - rowPadding;

    ClipThumbnailCache& thumbnails = ClipThumbnailCache::shared();
    const QImage thumbnail = thumbnails.thumbnail(entry, int(thumbnailSide), Qt::IgnoreAspectRatio,
        painter->device()->devicePixelRatioF());
    const QRectF thumbnailRect(left, centreY - thumbnailSide / 2, thumbnailSide, thumbnailSide);
    if (!thumbnail.isNull()) {
        drawRoundedImage(*painter, thumbnailRect, 6, thumbnail);
        left += thumbnailSide + stackSpacing;
    } else if (thumbnails.isPending(entry.id)) {
        fillRounded(*painter, thumbnailRect, 6, colors.overlay(0.08, 0.06));
        left += thumbnailSide + stackSpacing;
    }

    if (m_list.showsStickyButton(row)) {
        const QRectF button = m_list.stickyButtonRect(row);
        const QSizeF capsuleSize = stickyCapsuleSize();
        const QRectF capsule(button.left() + 6, centreY - capsuleSize.height() / 2, capsuleSize.width(), capsuleSize.height());
        drawBadge(*painter, capsule, stickyTitle, stickyFont(), Qt::white, SchemeColors::stickyViolet(), -1);
        right = button.left() - stackSpacing;
    }

    // Age above the shortcut badge, both flush right.
    const QString age = relativeTimeText(entry.createdAt, now);
    const QFontMetricsF timeMetrics(timeFont());
    const QString badge = ClipStripList::badgeText(row);
    const QSizeF badgeBox = badge.isEmpty() ? QSizeF() : badgeSize(badge, badgeFont(), badgePadding());
    const qreal columnHeight = timeMetrics.height() + (badge.isEmpty() ? 0 : 4 + badgeBox.height());
    const qreal columnWidth = std::max(timeMetrics.horizontalAdvance(age), badgeBox.width());
    const qreal columnTop = centreY - columnHeight / 2;
    painter->setFont(timeFont());
    painter->setPen(colors.secondaryText());
    painter->drawText(QRectF(right - columnWidth, columnTop, columnWidth, timeMetrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, age);
    if (!badge.isEmpty())
        drawBadge(*painter,
            QRectF(right - badgeBox.width(), columnTop + timeMetrics.height() + 4, badgeBox.width(), badgeBox.height()),
            badge, badgeFont(), colors.secondaryText(), colors.overlay(0.07, 0.06), 5);
    right -= columnWidth + stackSpacing;

    // Source above title, flush left, the title cut to one line.
    const QFontMetricsF sourceMetrics(sourceFont());
    const QFontMetricsF titleMetrics(titleFont());
    const qreal textWidth = std::max(right - left, 0.0);
    const qreal textTop = centreY - (sourceMetrics.height() + 2 + titleMetrics.height()) / 2;
    painter->setFont(sourceFont());
    painter->setPen(colors.secondaryText());
    painter->drawText(QRectF(left, textTop, textWidth, sourceMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        sourceMetrics.elidedText(entry.sourceApp, Qt::ElideRight, textWidth));
    painter->setFont(titleFont());
    painter->setPen(colors.label());
    painter->drawText(QRectF(left, textTop + sourceMetrics.height() + 2, textWidth, titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(oneLine(entry.displayTitle()), Qt::ElideRight, textWidth));
    painter->restore();
}

} // namespace norvelle
