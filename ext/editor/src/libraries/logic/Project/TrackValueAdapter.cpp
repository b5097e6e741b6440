#include "Project/TrackValueAdapter.h"

#include "Project/DomUtils.h"

#include <map>

namespace Project {

using namespace Dom;

class TrackValueAdapter::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        QDomElement archive;
        if (!findArchive(document, archive))
            return false;
        tracks = allInside(firstInside(archive, QStringLiteral("clips")), QStringLiteral("track"));
        return true;
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (QDomElement& track : tracks) {
            auto const found = trackMap.find(track.attribute(QStringLiteral("value")).toInt());
            if (found != trackMap.end())
                track.setAttribute(QStringLiteral("value"), QString::number(found->second));
        }
    }

    QList<QDomElement> tracks;
    // No old ordinal maps to the overlay track (32): old projects had none.
    std::map<int, int> const trackMap {{1, 16}, {2, 48}, {3, 64}, {4, 80}, {5, 96}};
};

TrackValueAdapter::TrackValueAdapter()
    : d(std::make_unique<Impl>())
{ }

TrackValueAdapter::~TrackValueAdapter() = default;

void TrackValueAdapter::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
