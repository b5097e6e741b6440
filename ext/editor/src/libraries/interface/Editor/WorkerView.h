#pragma once

#include "Editor/Details/ObjectViewBase.h"
#include "Editor/Worker.h"

#include <memory>

namespace Editor {

// The view through which a clip editor keeps its own editor record in the model: the record is
// made and handed to the model's owner with the view, and removed and deleted with it.
class WorkerView : public Details::ObjectViewBase, public Worker
{
public:
    WorkerView();
    ~WorkerView() override;

    Editor::Object const* editorObject() const { return m_object.get(); }

private:
    std::unique_ptr<Editor::Object> m_object;
};

} // namespace Editor
