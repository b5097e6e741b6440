#include "Registrator.h"

#include "Categories.h"

#include "CatalogueLists.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/CollectionProbe.h"
#include "PersistentCollection/PersistentItem.h"
#include "PersistentCollection/PersistentItemHelper.h"
#include "Settings.h"
#include "Types/Image.h"

#include <glog/logging.h>

#include <deque>

namespace Overlay {

namespace {

using EditorCollection::CollectionID;
using Stored = EditorCollection::PersistentItem<Preset>;

// A click previews, the tile can be dragged and be a favourite; the user's own can also be removed.
constexpr int kStockStatus
    = EditorCollection::ClickPreviews | EditorCollection::Draggable | EditorCollection::FavouriteEnabled;
constexpr int kUserStatus = kStockStatus | EditorCollection::RemoveEnabled;

// The bundles below `folder`, in the order the bundle search finds them.
std::deque<Stored> readFolder(QString const& folder)
{
    EditorCollection::PersistentItemHelper<Preset> helper;
    return helper.load(folder);
}

// Whether the collection exists. A registration that finds none is lost, and with it the preset and
// preview it hands over, which nobody would free: so without one, no folder is read.
bool collectionExists(std::string const& collectionId)
{
    if (EditorCollection::CollectionProbe<Preset>("OverlayCollectionProbe", collectionId).found)
        return true;
    LOG(WARNING) << "No \"" << collectionId << "\" collection: its overlay presets are not registered";
    return false;
}

} // namespace

Registrator& Registrator::instance()
{
    static Registrator registrator;
    return registrator;
}

Registrator::Registrator()
    : PubSub::Agent("OverlayRegistrator")
{ }

Registrator::~Registrator() = default;

void Registrator::registerTitlePresets() const
{
    publish(EditorCollection::RegisterCategoriesRequest<Preset>(
        CollectionID::TITLES, {FEATURED, BASIC, ARTISTIC, INTRO, SHAPES_WITH_TEXT, MY_TITLES}, FEATURED));
    publish(
        EditorCollection::RegisterCategoryDescriptionRequest<Preset>(CollectionID::TITLES, MY_TITLES, MY_TITLES_DESC));
    if (!collectionExists(CollectionID::TITLES))
        return;
    registerStock(CollectionID::TITLES, Settings::stockTitlesSvgPath());
    // The user's own go into the titles whatever collection they name, with no list consulted.
    for (Stored const& stored : readFolder(Settings::userOverlaysPath())) {
        if (stored.item)
            publish(EditorCollection::RegisterItemRequest<Preset>(
                CollectionID::TITLES, stored.item, stored.preview, stored.categories, kUserStatus));
        else
            delete stored.preview;
    }
}

void Registrator::registerCalloutPresets() const
{
    publish(EditorCollection::RegisterCategoriesRequest<Preset>(
        CollectionID::CALLOUTS, {FEATURED, SKETCH, SHAPES, HIGHLIGHTERS}, FEATURED));
    if (collectionExists(CollectionID::CALLOUTS))
        registerStock(CollectionID::CALLOUTS, Settings::stockCalloutsSvgPath());
}

void Registrator::registerStickers() const
{
    publish(EditorCollection::RegisterCategoriesRequest<Preset>(
        CollectionID::STICKERS, Configuration::stickerCategories, FEATURED));
    if (collectionExists(CollectionID::STICKERS))
        registerStock(CollectionID::STICKERS, Settings::stockStickersSvgPath());
}

void Registrator::registerStock(std::string const& collectionId, QString const& folder) const
{
    for (Stored const& stored : readFolder(folder)) {
        // A bundle without a preset has nothing to show, and an item message needs its item. The preset
        // and preview of one left out are nobody's: no collection takes them.
        if (!stored.item || Configuration::disabledPresets.count(stored.item->tag)) {
            delete stored.item;
            delete stored.preview;
            continue;
        }
        std::string const& tag = stored.item->tag;
        EditorCollection::RegisterItemRequest<Preset> request(
            collectionId, stored.item, stored.preview, stored.categories, kStockStatus);
        if (Configuration::featuredPresets.count(tag))
            request.categories.insert(FEATURED);
        if (Configuration::newPresets.count(tag))
            request.status |= EditorCollection::NewBadge;
        publish(request);
    }
}

} // namespace Overlay
