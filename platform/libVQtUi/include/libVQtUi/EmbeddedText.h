#pragma once

#include <QString>

// Full texts of the eliding widgets are kept inside a left-to-right embedding so that they always run left to
// right; callers only ever see the bare text.
namespace EmbeddedText {

inline constexpr QChar kLeftToRightEmbedding = QChar(0x202A);
inline constexpr QChar kPopDirectionalFormatting = QChar(0x202C);

inline QString wrap(const QString& text)
{
    return kLeftToRightEmbedding + text + kPopDirectionalFormatting;
}

inline QString strip(QString text)
{
    text.remove(kLeftToRightEmbedding);
    text.remove(kPopDirectionalFormatting);
    return text;
}

// The bare text of a stored text; a stored text that was never wrapped is returned as it is.
inline QString unwrap(const QString& stored)
{
    return stored.startsWith(kLeftToRightEmbedding) ? strip(stored) : stored;
}

} // namespace EmbeddedText
