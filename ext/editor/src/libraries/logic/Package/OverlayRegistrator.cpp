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

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Package {

// Publishes the overlay registrations of packages; it has no category descriptions to give.
class OverlayRegistrator::CalloutRegistrator
    : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Overlay::Preset>,
          EditorCollection::RegisterItemsRequest<Overlay::Preset>,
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

// What the add-ons of one load register in one collection: the categories each first names, then every preset.
struct OverlayRegistrator::Batch
{
    std::string collectionId;
    std::deque<std::string> categories;
    std::set<std::string> named;
    std::vector<EditorCollection::RegisterItemsRequest<Overlay::Preset>::Entry> items;
};

OverlayRegistrator::OverlayRegistrator()
    : m_overlays(std::make_unique<CalloutRegistrator>())
    , m_resources(std::make_unique<::Resource::Registrator>())
{ }

OverlayRegistrator::~OverlayRegistrator()
{
    // Presets no collection took over.
    for (Batch const& batch : m_batches) {
        for (auto const& entry : batch.items) {
            delete entry.preview;
            delete entry.item;
        }
    }
}

void OverlayRegistrator::finish()
{
    std::vector<Batch> batches = std::move(m_batches);
    m_batches.clear();
    for (Batch& batch : batches) {
        m_overlays->publish(EditorCollection::RegisterCategoriesRequest<Overlay::Preset>(
            batch.collectionId, std::move(batch.categories), std::string()));
        m_overlays->publish(
            EditorCollection::RegisterItemsRequest<Overlay::Preset>(batch.collectionId, std::move(batch.items)));
    }
}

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

        auto batch = std::find_if(m_batches.begin(), m_batches.end(),
            [&collectionId](Batch const& each) { return each.collectionId == collectionId; });
        if (batch == m_batches.end()) {
            m_batches.push_back(Batch {collectionId, {}, {}, {}});
            batch = std::prev(m_batches.end());
        }
        // A category an earlier add-on named is already there when this one's would come.
        for (std::string const& category : categories) {
            if (batch->named.insert(category).second)
                batch->categories.push_back(category);
        }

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
            batch->items.push_back({loaded.item, loaded.preview, loaded.categories, itemStatus});
        }
    }
}

} // namespace Package
