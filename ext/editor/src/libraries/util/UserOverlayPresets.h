#pragma once

#include "EditorCollection/Messages.h"
#include "PersistentCollection/PersistentItem.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QString>

#include <string>

namespace Overlay {

class Preset;

// A small client of the titles collection: fetches it, finds a title's preview picture and
// registers a stored title.
class CollectionHelper
    : public PubSub::Publisher<EditorCollection::GetCollectionRequest<Overlay::Preset>,
          EditorCollection::RegisterItemRequest<Overlay::Preset>, EditorCollection::LocateItemRequest<Overlay::Preset>>,
      public PubSub::Subscriber<EditorCollection::GetCollectionNotification<Overlay::Preset>>
{
public:
    CollectionHelper();
    ~CollectionHelper() override;

    CollectionHelper& load();
    // The preview of the first title with this tag (compared byte for byte), null when none.
    Types::Image const* preview(std::string const& tag) const;
    void registerTitle(EditorCollection::PersistentItem<Overlay::Preset> const& item);

    void notify(EditorCollection::GetCollectionNotification<Overlay::Preset> const& notification) override;

    EditorCollection::Container<Overlay::Preset> const* collection() const { return m_collection; }

private:
    EditorCollection::Container<Overlay::Preset> const* m_collection = nullptr;
};

// The display name that no title of the titles collection shows yet: the name itself when free,
// otherwise the name without a trailing "_<digits>", followed by "_01", "_02", ...
QString nextName(QString const& name);

// Keeps a copy of the preset as a title of the user's own: stored under a new identity in the user
// overlays folder and registered in the titles collection, when there is one. False when it was not
// stored or did not load back.
bool saveUserPreset(Overlay::Preset const* preset, QString const& name);

} // namespace Overlay
