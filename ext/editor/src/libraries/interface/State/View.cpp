#include "State/View.h"

#include "Timeline/Object.h"
#include "Types/String.h"

#include <pubsubcore/Dispatcher.h>

namespace State {

namespace {
template <class M> void send(M const& message)
{
    PubSub::Dispatcher::instance().dispatch(message);
}
} // namespace

template <class T> void View<T>::save(T const* target, Types::String const& path)
{
    send(SaveLoad<T>(target, SaveLoad<T>::Save, &path));
}

template <class T> void View<T>::load(T const* target, Types::String const& path)
{
    send(SaveLoad<T>(target, SaveLoad<T>::Load, &path));
}

template <class T> void View<T>::prepare(T const* target)
{
    send(SaveLoad<T>(target, SaveLoad<T>::Prepare));
}

template <class T> void View<T>::ready(T const* target)
{
    send(SaveLoad<T>(target, SaveLoad<T>::Ready));
}

template <class T> void View<T>::flush(T const* target)
{
    send(SaveLoad<T>(target, SaveLoad<T>::Flush));
}

template <class T> void View<T>::startTransaction(T const* target)
{
    send(Transaction<T>(target, Transaction<T>::Start));
}

template <class T> void View<T>::commitTransaction(T const* target)
{
    send(Transaction<T>(target, Transaction<T>::Commit));
}

template <class T> void View<T>::rollbackTransaction(T const* target)
{
    send(Transaction<T>(target, Transaction<T>::Rollback));
}

template <class T> void View<T>::undo(T const* target)
{
    send(UndoRedo<T>(target, UndoRedo<T>::Undo));
}

template <class T> void View<T>::redo(T const* target)
{
    send(UndoRedo<T>(target, UndoRedo<T>::Redo));
}

template <class T> void View<T>::copy(T const* target)
{
    send(CopyPaste<T>(target, CopyPaste<T>::Copy));
}

template <class T> void View<T>::cut(T const* target)
{
    send(CopyPaste<T>(target, CopyPaste<T>::Cut));
}

template <class T> void View<T>::paste(T const* target, long long position)
{
    send(CopyPaste<T>(target, CopyPaste<T>::Paste, position));
}

template class View<Timeline::Object>;

} // namespace State
