#include "Registrator.h"

#include "Categories.h"

#include "CatalogueLists.h"
#include "EditorCollection/CollectionID.h"
#include "PersistentCollection/PersistentItem.h"
#include "PersistentCollection/PersistentItemHelper.h"
#include "Settings.h"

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
    registerStock(CollectionID::TITLES, Settings::stockTitlesSvgPath());
    // The user's own go into the titles whatever collection they name, with no list consulted.
    for (Stored const& stored : readFolder(Settings::userOverlaysPath())) {
        if (stored.item)
            publish(EditorCollection::RegisterItemRequest<Preset>(
                CollectionID::TITLES, stored.item, stored.preview, stored.categories, kUserStatus));
    }
}

void Registrator::registerCalloutPresets() const
{
    publish(EditorCollection::RegisterCategoriesRequest<Preset>(
        CollectionID::CALLOUTS, {FEATURED, SKETCH, SHAPES, HIGHLIGHTERS}, FEATURED));
    registerStock(CollectionID::CALLOUTS, Settings::stockCalloutsSvgPath());
}

void Registrator::registerStickers() const
{
    publish(EditorCollection::RegisterCategoriesRequest<Preset>(
        CollectionID::STICKERS, Configuration::stickerCategories, FEATURED));
    registerStock(CollectionID::STICKERS, Settings::stockStickersSvgPath());
}

void Registrator::registerStock(std::string const& collectionId, QString const& folder) const
{
    for (Stored const& stored : readFolder(folder)) {
        // A bundle without a preset has nothing to show, and an item message needs its item.
        if (!stored.item)
            continue;
        std::string const& tag = stored.item->tag;
        if (Configuration::disabledPresets.count(tag))
            continue;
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
