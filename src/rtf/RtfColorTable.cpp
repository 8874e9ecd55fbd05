#include "rtf/RtfColorTable.h"

#include "rtf/RtfFormatMapping.h"
#include "rtf/RtfLimits.h"

namespace norvelle {

void RtfColorTable::beginColors()
{
    m_colors.clear();
    m_red.reset();
    m_green.reset();
    m_blue.reset();
}

void RtfColorTable::beginAlphas()
{
    m_alphas.clear();
    m_alpha = 1000;
}

void RtfColorTable::applyColorWord(RtfWord word, int parameter)
{
    if (word == RtfWord::Red)
        m_red = RtfLimits::colorComponent(parameter);
    else if (word == RtfWord::Green)
        m_green = RtfLimits::colorComponent(parameter);
    else if (word == RtfWord::Blue)
        m_blue = RtfLimits::colorComponent(parameter);
}

void RtfColorTable::applyAlphaWord(RtfWord word, int parameter)
{
    if (word == RtfWord::Alpha)
        m_alpha = RtfLimits::perMille(parameter);
}

void RtfColorTable::endColor()
{
    if (int(m_colors.size()) >= RtfLimits::maxTableEntries)
        return;
    if (m_red || m_green || m_blue)
        m_colors.push_back(qRgb(m_red.value_or(0), m_green.value_or(0), m_blue.value_or(0)));
    else
        m_colors.push_back(std::nullopt);
    m_red.reset();
    m_green.reset();
    m_blue.reset();
}

void RtfColorTable::endAlpha()
{
    if (int(m_alphas.size()) >= RtfLimits::maxTableEntries)
        return;
    m_alphas.push_back(m_alpha);
    m_alpha = 1000;
}

std::optional<QRgb> RtfColorTable::color(int index) const
{
    if (index <= 0 || index >= int(m_colors.size()) || !m_colors[index])
        return std::nullopt;
    const int perMille = index < int(m_alphas.size()) ? m_alphas[index] : 1000;
    const QRgb rgb = *m_colors[index];
    return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), RtfFormatMapping::toAlpha(perMille));
}

} // namespace norvelle
