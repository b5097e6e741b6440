// The catalogue types of the editor, compiled once here so that template faults show in the library.
#include "EditorCollection/Controller.h"
#include "EditorCollection/ItemFetcher.h"

#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "Transition/Object.h"

namespace EditorCollection {

template class View<Transition::Object>;
template class View<Effect::Object>;
template class View<Overlay::Preset>;
template class View<Import::Object>;
template class Controller<Transition::Object>;
template class Controller<Effect::Object>;
template class Controller<Overlay::Preset>;
template class Controller<Import::Object>;
template class ItemFetcher<Transition::Object>;
template class ItemFetcher<Effect::Object>;
template class ItemFetcher<Import::Object>;

} // namespace EditorCollection
