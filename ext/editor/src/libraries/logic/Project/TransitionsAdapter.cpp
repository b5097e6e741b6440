#include "Project/TransitionsAdapter.h"

#include "Project/DomUtils.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace Project {

using namespace Dom;

class TransitionsAdapter::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        QDomElement archive;
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& item :
            allInside(firstInside(archive, QStringLiteral("links")), QStringLiteral("Item"))) {
            qint64 const key = intValue(firstInside(item, QStringLiteral("Key")));
            QDomElement const value = firstInside(item, QStringLiteral("Value"));
            linkedByMaster[intValue(firstInside(value, QStringLiteral("master")))].insert(key);
            linkValues[key] = value;
        }
        for (QDomElement const& item :
            allInside(firstInside(archive, QStringLiteral("clips")), QStringLiteral("Item"))) {
            qint64 const key = intValue(firstInside(item, QStringLiteral("Key")));
            QDomElement const value = firstInside(item, QStringLiteral("Value"));
            placements[key] = value;
            if (intValue(firstInside(value, QStringLiteral("track"))) == 16
                && std::find(mainTrack.begin(), mainTrack.end(), key) == mainTrack.end())
                mainTrack.push_back(key);
        }
        // Equal start times keep their stored order, so the result does not depend on the sort.
        std::stable_sort(mainTrack.begin(), mainTrack.end(), [this](qint64 a, qint64 b) {
            return number(placements[a], "timestamp") < number(placements[b], "timestamp");
        });
        return true;
    }

    static qint64 number(QDomElement const& parent, char const* field)
    {
        return intValue(firstInside(parent, QString::fromLatin1(field)));
    }

    static void setNumber(QDomElement const& parent, char const* field, qint64 value)
    {
        firstInside(parent, QString::fromLatin1(field)).setAttribute(QStringLiteral("value"), QString::number(value));
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;

        QDomNodeList const bases = document.elementsByTagName(QStringLiteral("BaseOfObject"));
        QList<QDomElement> transitions;
        for (int i = 0; i < bases.count(); ++i) {
            QDomElement const base = bases.item(i).toElement();
            if (base.attribute(QStringLiteral("type")) == QLatin1String("Transition::Object"))
                transitions.append(base);
        }
        for (QDomElement& base : transitions)
            base.appendChild(
                makeValue(document, QStringLiteral("strategy"), QStringLiteral("int32_t"), QStringLiteral("0")));

        // Neighbouring clips now meet in the middle of their old overlap.
        qint64 previous = 0;
        for (qint64 const clip : mainTrack) {
            QDomElement placement = placements[clip];
            qint64 const transition = number(placement, "transitionDuration");
            qint64 const shift = previous / 2;
            qint64 const half = transition / 2;
            setNumber(placement, "timestamp", number(placement, "timestamp") + shift);
            setNumber(placement, "sourcePosition", number(placement, "sourcePosition") + shift);
            setNumber(placement, "duration", number(placement, "duration") - half - shift);

            QDomElement const old = firstInside(placement, QStringLiteral("transitionDuration"));
            if (!old.isNull() && old.parentNode() == placement)
                placement.replaceChild(makeValue(document, QStringLiteral("transitionHalf"), QStringLiteral("int64_t"),
                                           QString::number(half)),
                    old);

            auto const linked = linkedByMaster.find(clip);
            if (linked != linkedByMaster.end()) {
                for (qint64 const follower : linked->second) {
                    auto const own = placements.find(follower);
                    QDomElement const followerPlacement = own == placements.end() ? QDomElement() : own->second;
                    // Linked clips follow their master back, except those on the sound track of a video.
                    if (number(followerPlacement, "track") == 48)
                        continue;
                    setNumber(followerPlacement, "timestamp", number(followerPlacement, "timestamp") - shift);
                    setNumber(linkValues[follower], "offset", number(linkValues[follower], "offset") - shift);
                }
            }
            previous = transition;
        }
    }

    std::vector<qint64> mainTrack;
    std::map<qint64, QDomElement> placements;
    std::map<qint64, QDomElement> linkValues;
    std::map<qint64, std::set<qint64>> linkedByMaster;
};

TransitionsAdapter::TransitionsAdapter()
    : d(std::make_unique<Impl>())
{ }

TransitionsAdapter::~TransitionsAdapter() = default;

void TransitionsAdapter::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
