#include "Editor/WorkerView.h"

#include "Editor/Engine.h"

#include <glog/logging.h>

#include <exception>

namespace Editor {

Worker::~Worker() = default;

Engine::~Engine() = default;

WorkerView::WorkerView()
    : m_object(std::make_unique<Editor::Object>())
{
    m_object->worker = this;
    // An add request that keeps this view's object: the owner adopts the pointer, not the record.
    SetterChain(this, m_object.get(), false);
}

WorkerView::~WorkerView()
{
    try {
        doRemove(m_object.get());
    } catch (std::exception const& error) {
        LOG(FATAL) << "Editor record could not be removed: " << error.what();
    } catch (...) {
        LOG(FATAL) << "Editor record could not be removed";
    }
    forget(m_object.get());
}

} // namespace Editor
