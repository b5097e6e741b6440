#include "Collection/CollectionSceneController.h"

namespace EditorCollection {

// The shared state is built out beside the scenes.
class CollectionSceneController::Impl
{
};

CollectionSceneController::CollectionSceneController(CollectionSceneBase* scene)
    : scene(scene)
    , impl(nullptr)
{ }

CollectionSceneController::~CollectionSceneController() = default;

} // namespace EditorCollection
