#include "libVQtUtil/FontDatabase.h"

#include <QFontDatabase>
#include <QMap>
#include <QSet>

namespace Vorlix::Util {

namespace {

// Added font id -> its families.
QMap<int, QStringList>& addedFonts()
{
    static QMap<int, QStringList> fonts;
    return fonts;
}

// The order in which families were first added.
QStringList& addedOrder()
{
    static QStringList order;
    return order;
}

int remember(int id)
{
    if (id < 0)
        return id;
    QStringList const families = QFontDatabase::applicationFontFamilies(id);
    addedFonts().insert(id, families);
    for (QString const& family : families) {
        if (!addedOrder().contains(family))
            addedOrder().append(family);
    }
    return id;
}

} // namespace

int FontDatabase::addApplicationFont(QString const& fileName)
{
    return remember(QFontDatabase::addApplicationFont(fileName));
}

int FontDatabase::addApplicationFontFromData(QByteArray const& data)
{
    return remember(QFontDatabase::addApplicationFontFromData(data));
}

bool FontDatabase::removeApplicationFont(int id)
{
    if (!addedFonts().contains(id))
        return false;
    bool const removed = QFontDatabase::removeApplicationFont(id);
    QStringList const families = addedFonts().take(id);
    QSet<QString> still;
    for (QStringList const& other : addedFonts())
        for (QString const& family : other)
            still.insert(family);
    for (QString const& family : families) {
        if (!still.contains(family))
            addedOrder().removeAll(family);
    }
    return removed;
}

QStringList FontDatabase::addedFontFamilies()
{
    return addedOrder();
}

QStringList FontDatabase::systemFontFamilies()
{
    QSet<QString> const added(addedOrder().cbegin(), addedOrder().cend());
    QStringList families;
    for (QString const& family : QFontDatabase().families()) {
        if (!added.contains(family))
            families.append(family);
    }
    return families;
}

} // namespace Vorlix::Util
