#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Vorlix::Util {

// The font families the program offers, split into those of fonts it added itself and the system's.
// Fonts added here go through QFontDatabase::addApplicationFont; GUI thread only.
class FontDatabase
{
public:
    FontDatabase() = delete;

    // The id QFontDatabase gives the font, -1 when it cannot be read (then nothing is added).
    static int addApplicationFont(QString const& fileName);
    static int addApplicationFontFromData(QByteArray const& data);
    // Forgets the font's families unless another added font still has them.
    static bool removeApplicationFont(int id);

    // Families of the fonts added here, each once, in the order they were first added.
    static QStringList addedFontFamilies();
    // All other families QFontDatabase knows, in its order.
    static QStringList systemFontFamilies();
};

} // namespace Vorlix::Util
