#include "editor/AaPopupSwatch.h"

#include "ui/HexColor.h"
#include "ui/KeyboardFocusMark.h"
#include "ui/SpokenColorName.h"

#include <QPainter>

namespace norvelle {

AaPopupSwatch::AaPopupSwatch(const QString& hex, int diameter, QSize area, QWidget* parent)
    : QAbstractButton(parent)
    , m_hex(hex)
    , m_diameter(diameter)
    , m_area(area)
{
    // Tab reaches it, a click leaves the keyboard where it was (with the note's text).
    setFocusPolicy(Qt::TabFocus);
    setFocusMarkRadius(*this, -1);
    setFixedSize(area);
    updateAccessibleName();
}

void AaPopupSwatch::setHex(const QString& hex)
{
    if (m_hex != hex) {
        m_hex = hex;
        updateAccessibleName();
        update();
    }
}

void AaPopupSwatch::setPurpose(const QString& purpose)
{
    if (m_purpose != purpose) {
        m_purpose = purpose;
        updateAccessibleName();
    }
}

void AaPopupSwatch::updateAccessibleName()
{
    const QString color = spokenColorName(m_hex);
    setAccessibleName(m_purpose.isEmpty() ? color : m_purpose + QStringLiteral(": ") + color);
}

void AaPopupSwatch::setRing(const QColor& color, qreal width)
{
    m_ringColor = color;
    m_ringWidth = width;
    update();
}

void AaPopupSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = m_diameter / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFromHexOrWhite(m_hex));
    painter.drawEllipse(centre, radius, radius);
    if (m_ringWidth > 0 && m_ringColor.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_ringColor, m_ringWidth));
        const qreal inset = radius - m_ringWidth / 2;
        painter.drawEllipse(centre, inset, inset);
    }
}

} // namespace norvelle
