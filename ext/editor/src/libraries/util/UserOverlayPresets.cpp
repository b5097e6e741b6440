#include "UserOverlayPresets.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Container.h"
#include "EditorCollection/GlobalItem.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItemHelper.h"
#include "Settings.h"
#include "Translation/Translator.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <deque>
#include <memory>

namespace Overlay {

namespace {

// The user's own titles show in this category, with a remove button.
std::string const myTitlesCategory = "category_my_titles";
int const userTitleStatus = EditorCollection::ClickPreviews | EditorCollection::Draggable
    | EditorCollection::FavouriteEnabled | EditorCollection::RemoveEnabled;

QString displayText(std::string const& key)
{
    return Translator::translate(key);
}

} // namespace

CollectionHelper::CollectionHelper()
    : PubSub::Agent("Overlay::CollectionHelper")
{ }

CollectionHelper::~CollectionHelper() = default;

CollectionHelper& CollectionHelper::load()
{
    using Notification = EditorCollection::GetCollectionNotification<Overlay::Preset>;
    char const* const type = typeid(Overlay::Preset).name();
    PubSub::Subscriber<Notification>::subscribeAll(type);
    publish(EditorCollection::GetCollectionRequest<Overlay::Preset>(
        EditorCollection::globalItem<Overlay::Preset>(), EditorCollection::CollectionID::TITLES));
    PubSub::Subscriber<Notification>::unsubscribeAll(type);
    return *this;
}

void CollectionHelper::notify(EditorCollection::GetCollectionNotification<Overlay::Preset> const& notification)
{
    m_collection = notification.container;
}

Types::Image const* CollectionHelper::preview(std::string const& tag) const
{
    if (!m_collection)
        return nullptr;
    for (Overlay::Preset const* item : m_collection->items) {
        if (item && item->tag == tag) {
            auto const found = m_collection->item2preview.find(item);
            return found == m_collection->item2preview.end() ? nullptr : found->second;
        }
    }
    return nullptr;
}

void CollectionHelper::registerTitle(EditorCollection::PersistentItem<Overlay::Preset> const& item)
{
    publish(EditorCollection::RegisterItemRequest<Overlay::Preset>(
        item.collectionId, item.item, item.preview, item.categories, userTitleStatus));
    publish(EditorCollection::LocateItemRequest<Overlay::Preset>(item.item));
}

QString nextName(QString const& name)
{
    CollectionHelper helper;
    helper.load();
    QStringList names;
    if (EditorCollection::Container<Overlay::Preset> const* collection = helper.collection()) {
        for (Overlay::Preset const* item : collection->items) {
            if (item)
                names.append(displayText(item->tag));
        }
    }
    QString candidate = displayText(name.toUtf8().toStdString());
    if (!names.contains(candidate, Qt::CaseSensitive))
        return candidate;
    candidate.remove(QRegularExpression(QStringLiteral("_\\d+$")));
    for (int n = 1;; ++n) {
        QString const numbered = candidate + QStringLiteral("_%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!names.contains(numbered, Qt::CaseSensitive))
            return numbered;
    }
}

bool saveUserPreset(Overlay::Preset const* preset, QString const& name)
{
    if (!preset)
        return false;
    auto copy = std::make_unique<Overlay::Preset>(*preset);
    QString const newTag = QUuid::createUuid().toString();
    copy->tag = newTag.toUtf8().toStdString();

    CollectionHelper helper;
    helper.load();
    std::unique_ptr<Types::Image> picture;
    if (Types::Image const* found = helper.preview(preset->tag)) {
        picture = std::make_unique<Types::Image>(*found);
    } else {
        QPixmap gray(80, 80);
        gray.fill(Qt::gray);
        picture = std::make_unique<Types::Image>(gray);
    }
    QString const displayName = nextName(name.isEmpty() ? displayText(preset->tag) : name);

    EditorCollection::PersistentItem<Overlay::Preset> item;
    item.item = copy.get();
    item.customStrings = {{copy->tag, displayName.toUtf8().toStdString()}};
    item.categories = {myTitlesCategory};
    item.collectionId = EditorCollection::CollectionID::TITLES;
    item.preview = picture.get();

    QString const path = QDir(Settings::userOverlaysPath()).filePath(newTag);
    EditorCollection::PersistentItemHelper<Overlay::Preset> store;
    if (!store.store(&item, path))
        return false;
    std::deque<EditorCollection::PersistentItem<Overlay::Preset>> const loaded = store.load(path);
    bool const stored = loaded.size() == 1;
    // The titles collection takes what came back. Without one (nobody answered the query above) nobody
    // would: the stored title shows from its folder the next time the titles are read.
    if (stored && helper.collection()) {
        helper.registerTitle(loaded.front());
        return true;
    }
    for (auto const& entry : loaded) {
        delete entry.item;
        delete entry.preview;
    }
    return stored;
}

} // namespace Overlay
