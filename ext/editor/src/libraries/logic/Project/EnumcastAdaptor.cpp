#include "Project/EnumcastAdaptor.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"

#include <QMap>
#include <QPair>

#include <cmath>
#include <limits>

namespace Project {

using namespace Dom;

namespace {
// A stored real that is not a number or lies outside the integers becomes 0 or the nearest end.
qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}
} // namespace

class EnumcastAdaptor::Impl
{
public:
    using Retype = QPair<QString, QString>; // stored type, new type

    Impl()
    {
        QString const u = QStringLiteral("uint32_t");
        QString const i = QStringLiteral("int32_t");
        auto add = [&](char const* type, char const* member, QString const& stored) {
            table[QString::fromLatin1(type)].insert(QString::fromLatin1(member), Retype(stored, i));
        };
        for (char const* type : {"Transition::BarnDoor", "Transition::Circle", "Transition::SlidingDoor",
                 "Transition::Slide", "Transition::Radial", "Transition::DirectCrossFade", "Transition::Wipe",
                 "Transition::OrigamiPleats", "Transition::Smear", "Transition::KenBurns"})
            add(type, "direction", u);
        add("Transition::DirectCrossFade", "smoothPart", QStringLiteral("double"));
        for (char const* type : {"Transition::Zoom", "Transition::Scale", "Transition::Blinds", "Transition::Push",
                 "Transition::Lens", "Transition::Spiral"})
            add(type, "mode", u);
        add("Transition::Shatter", "dir", u);
        add("Effect::RetroColors", "type", u);
        add("Effect::Mirror", "vertical", u);
        add("Effect::Mirror", "horizontal", u);
        add("Effect::AddNoize", "type", u);
        add("Effect::Mosaic", "type", u);
        add("Effect::Erosion", "type", u);
    }

    bool parse(QDomDocument& document)
    {
        QDomElement archive;
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            QString const type = object.attribute(QStringLiteral("type"));
            if (table.contains(type))
                found[type].append(object);
        }
        return true;
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (auto type = found.begin(); type != found.end(); ++type) {
            QMap<QString, Retype> const& members = table[type.key()];
            for (QDomElement const& object : type.value()) {
                for (auto member = members.begin(); member != members.end(); ++member) {
                    QDomElement field = firstInside(object, member.key());
                    if (member.value().first == QLatin1String("double")) {
                        double const real = Archive::extractValue(field.attribute(QStringLiteral("binaryData")), 0.0);
                        field.setAttribute(QStringLiteral("value"), QString::number(truncated(real)));
                        field.removeAttribute(QStringLiteral("binaryData"));
                    }
                    field.setAttribute(QStringLiteral("type"), member.value().second);
                }
            }
        }
    }

    QMap<QString, QMap<QString, Retype>> table;
    QMap<QString, QList<QDomElement>> found;
};

EnumcastAdaptor::EnumcastAdaptor()
    : d(std::make_unique<Impl>())
{ }

EnumcastAdaptor::~EnumcastAdaptor() = default;

void EnumcastAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
