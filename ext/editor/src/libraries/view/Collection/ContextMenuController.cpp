#include "Collection/ContextMenuController.h"

namespace EditorCollection {

ContextMenuController::ContextMenuController(QObject* parent)
    : QObject(parent)
{ }

ContextMenuController::~ContextMenuController() = default;

} // namespace EditorCollection
