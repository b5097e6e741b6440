#include "Package/OverlayRegistrator.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/CollectionProbe.h"
#include "EditorCollection/Container.h"
#include "EditorCollection/Messages.h"
#include "Overlay/Preset.h"
#include "Package/Object.h"
#include "Package/PackagePath.h"
#include "PersistentCollection/PersistentItemHelper.h"
#include "PubSub/Publisher.h"
#include "Resource/Object.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <glog/logging.h>

#include <deque>
#include <map>
#include <set>
#include <string>

namespace Package {

// Publishes the overlay registrations of packages; it has no category descriptions to give.
class OverlayRegistrator::CalloutRegistrator
    : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Overlay::Preset>,
          EditorCollection::RegisterCategoriesRequest<Overlay::Preset>,
          EditorCollection::RegisterCategoryDescriptionRequest<Overlay::Preset>>
{
public:
    CalloutRegistrator()
        : PubSub::Agent("Package::CalloutRegistrator")
    { }
};

class OverlayRegistrator::CollectionExistChecker : public EditorCollection::CollectionProbe<Overlay::Preset>
{
public:
    explicit CollectionExistChecker(std::string const& collectionId)
        : PubSub::Agent(agentName)
        , CollectionProbe(agentName, collectionId)
    { }

private:
    static constexpr char const* agentName = "OverlayRegistrator::CollectionExistChecker";
};

namespace {

int const itemStatus
    = EditorCollection::ClickPreviews | EditorCollection::Draggable | EditorCollection::FavouriteEnabled;

std::map<std::string, ::Resource::Object::Type> const& resourceTypes()
{
    static std::map<std::string, ::Resource::Object::Type> const types {{"Video", ::Resource::Object::Video},
        {"Audio", ::Resource::Object::Audio}, {"Image", ::Resource::Object::Image}};
    return types;
}

} // namespace

OverlayRegistrator::OverlayRegistrator()
    : m_overlays(std::make_unique<CalloutRegistrator>())
    , m_resources(std::make_unique<::Resource::Registrator>())
{ }

OverlayRegistrator::~OverlayRegistrator() = default;

void OverlayRegistrator::registerContentOf(Object const* package)
{
    if (!package)
        return;
    for (CollectionAddOn const& addOn : package->overlays) {
        std::set<std::string> categories;
        std::set<std::string> collections;
        for (auto const& [category, collection] : addOn.category2collection) {
            categories.insert(category);
            collections.insert(collection);
        }
        if (addOn.category2collection.empty()) {
            LOG(WARNING) << "Do not know where put the item, what should to do?";
            continue;
        }

        for (Package::Resource const& resource : addOn.resources) {
            auto type = resourceTypes().find(resource.type);
            if (type == resourceTypes().end())
                continue;
            QString const file = packageEntryPath(*package, resource.file, EntryKind::File);
            if (file.isEmpty())
                continue;
            Types::String const path(file);
            m_resources->registerResource(resource.id, type->second, &path);
        }

        std::string const& collectionId = *collections.begin();
        if (!CollectionExistChecker(collectionId).found)
            continue;

        m_overlays->publish(EditorCollection::RegisterCategoriesRequest<Overlay::Preset>(
            collectionId, std::deque<std::string>(categories.begin(), categories.end()), std::string()));

        QString const content = packageEntryPath(*package, addOn.contentPath, EntryKind::Folder);
        if (content.isEmpty())
            continue;
        EditorCollection::PersistentItemHelper<Overlay::Preset> bundles;
        for (auto const& loaded : bundles.load(content)) {
            // The collection takes over the preset and its preview.
            if (!loaded.item) {
                delete loaded.preview;
                continue;
            }
            m_overlays->publish(EditorCollection::RegisterItemRequest<Overlay::Preset>(
                collectionId, loaded.item, loaded.preview, loaded.categories, itemStatus));
        }
    }
}

} // namespace Package
