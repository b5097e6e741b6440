#pragma once

#include "PersistentCollection/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QString>
#include <QStringList>

#include <map>

namespace EditorCollection {

// Loads, stores and removes the bundle folders of persistent items on request. Removal deletes
// only a folder it loaded during this run, only inside one of the allowed roots, and only the
// bundle's own files.
template <class T>
class PersistentItemController
    : public PubSub::Subscriber<LoadPersistentItemRequest<T>, StorePersistentItemRequest<T>,
          RemovePersistentItemRequest<T>>,
      public PubSub::Publisher<LoadPersistentItemNotification<T>, StorePersistentItemNotification<T>>
{
public:
    // `removableRoots`: the folders under which user items may be deleted.
    explicit PersistentItemController(QStringList removableRoots = {});
    ~PersistentItemController() override;

    void notify(LoadPersistentItemRequest<T> const& request) override;
    void notify(StorePersistentItemRequest<T> const& request) override;
    void notify(RemovePersistentItemRequest<T> const& request) override;

    // Repairs a loaded item before it is handed out.
    void fixup(PersistentItem<T>* item);

private:
    QStringList m_roots;
    std::map<T const*, QString> m_bundles;
};

namespace Details {
// Deletes a bundle folder's known files, then the folder when empty, provided that the folder
// lies strictly inside one of `roots` and no symbolic link is on the way. Returns whether it did.
bool removeBundleFolder(QString const& folder, QStringList const& roots);
} // namespace Details

extern template class PersistentItemController<Overlay::Preset>;
extern template class PersistentItemController<Import::Object>;

} // namespace EditorCollection
