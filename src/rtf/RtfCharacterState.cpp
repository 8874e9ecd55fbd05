#include "rtf/RtfCharacterState.h"

#include "rtf/RtfLimits.h"

namespace norvelle {

bool RtfCharacterState::apply(RtfWord word, int parameter, bool hasParameter, int defaultFont)
{
    // A toggle with no parameter, or with one other than 0, turns on.
    const bool on = !hasParameter || parameter != 0;
    switch (word) {
    case RtfWord::Plain:
        *this = RtfCharacterState {};
        font = defaultFont;
        return true;
    case RtfWord::Font:
        font = parameter;
        return true;
    case RtfWord::FontSize:
        halfPoints = hasParameter ? RtfLimits::halfPoints(parameter) : 24;
        return true;
    case RtfWord::Bold:
        weight = on ? 700 : 400;
        return true;
    case RtfWord::Weight:
        if (hasParameter)
            weight = RtfLimits::weight(parameter);
        return true;
    case RtfWord::Italic:
        italic = on;
        return true;
    case RtfWord::Underline:
        underline = on;
        return true;
    case RtfWord::UnderlineNone:
        underline = false;
        return true;
    case RtfWord::Strike:
    case RtfWord::StrikeDouble:
        strikethrough = on;
        return true;
    case RtfWord::Foreground:
        foreground = parameter;
        return true;
    case RtfWord::Background:
        background = parameter;
        return true;
    default:
        return false;
    }
}

} // namespace norvelle
