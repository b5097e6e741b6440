#include "Registrator.h"

#include "CatalogueLists.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/CollectionProbe.h"
#include "PersistentCollection/PersistentItem.h"
#include "PersistentCollection/PersistentItemHelper.h"
#include "Settings.h"
#include "Types/Image.h"

#include <glog/logging.h>

#include <deque>

namespace Import {

std::string const USER_FILES = "user_files";
std::string const SAMPLE_AUDIO = "sample_audio";
std::string const SAMPLE_MUSIC = "sample_music";
std::string const SAMPLE_VIDEO = "sample_video";
std::string const BACKGROUNDS = "backgrounds";

namespace {

using EditorCollection::CollectionID;

// A click previews the item and it can be dragged; import items are neither favourites nor removable.
constexpr int kStatus = EditorCollection::ClickPreviews | EditorCollection::Draggable;

} // namespace

Registrator& Registrator::instance()
{
    static Registrator registrator;
    return registrator;
}

Registrator::Registrator()
    : PubSub::Agent("ImportsRegistrator")
{ }

Registrator::~Registrator() = default;

void Registrator::registerImports()
{
    registerImports(Settings::stockImportsPath());
}

void Registrator::registerImports(QString const& folder)
{
    registerCategories();
    registerItems(folder);
}

void Registrator::registerCategories()
{
    publish(EditorCollection::RegisterCategoriesRequest<Import::Object>(
        CollectionID::IMPORTS, {USER_FILES, SAMPLE_AUDIO, SAMPLE_MUSIC, SAMPLE_VIDEO, BACKGROUNDS}, USER_FILES));
}

void Registrator::registerItems(QString const& folder)
{
    // A registration that finds no collection is lost, and with it the item and preview that nobody
    // would free: then the bundles are not read at all.
    if (!EditorCollection::CollectionProbe<Import::Object>("ImportCollectionProbe", CollectionID::IMPORTS).found) {
        LOG(WARNING) << "No \"" << CollectionID::IMPORTS << "\" collection: the import items are not registered";
        return;
    }

    std::deque<EditorCollection::PersistentItem<Import::Object>> const items = [&folder] {
        EditorCollection::PersistentItemHelper<Import::Object> helper;
        return helper.load(folder);
    }();
    for (auto const& persistent : items) {
        if (!persistent.item) {
            delete persistent.preview;
            continue;
        }
        int const status
            = kStatus | (Configuration::newPresets.count(persistent.item->tag) ? EditorCollection::NewBadge : 0);
        // From here on the item and its preview are the collection's.
        publish(EditorCollection::RegisterItemRequest<Import::Object>(
            CollectionID::IMPORTS, persistent.item, persistent.preview, persistent.categories, status));
    }
}

} // namespace Import
