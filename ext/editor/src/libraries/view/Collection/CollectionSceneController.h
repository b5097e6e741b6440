#pragma once

#include <QObject>

namespace EditorCollection {

class CollectionSceneBase;

// Adds the promoted tiles to a catalogue scene. Every scene creates one while it is constructed (its
// Qt parent, so the scene deletes it); all controllers share one hidden state that lives while any
// controller does: it knows which scene shows which collection, keeps the descriptions of the
// promoted tiles and their tiles, follows the locale and opens a tile's link on a click.
class CollectionSceneController : public QObject
{
    Q_OBJECT
public:
    explicit CollectionSceneController(CollectionSceneBase* scene);
    ~CollectionSceneController() override;

    class Impl;

private:
    CollectionSceneBase* scene;
    Impl* impl;
};

} // namespace EditorCollection
