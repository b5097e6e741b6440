#pragma once

#include "Message/TypedViewBase.h"
#include "State/ExportState.h"
#include "State/LoadState.h"
#include "State/Object.h"

namespace State::Details {

// The views of project state records with hooks and queries prefixed "state", "loadState" and "exportState".
template <class T> class ObjectViewBase : public Message::View<State::Object<T>>
{
    MESSAGE_TYPED_VIEW_BASE(ObjectViewBase, state, State::Object<T>)
};

template <class T> class LoadStateViewBase : public Message::View<State::LoadState<T>>
{
    MESSAGE_TYPED_VIEW_BASE(LoadStateViewBase, loadState, State::LoadState<T>)
};

template <class T> class ExportStateViewBase : public Message::View<State::ExportState<T>>
{
    MESSAGE_TYPED_VIEW_BASE(ExportStateViewBase, exportState, State::ExportState<T>)
};

} // namespace State::Details
