#include "Player/Overlay/VideoItemEditor.h"

VideoItemEditor::VideoItemEditor(QObject* parent) : AbstractItemEditor(parent) {}

VideoItemEditor::~VideoItemEditor()
{
    edit(nullptr);
}

QGraphicsItem* VideoItemEditor::editorItem() const
{
    return nullptr;
}

void VideoItemEditor::retranslate() {}

void VideoItemEditor::load(Overlay::Item const&) {}

Overlay::Item VideoItemEditor::store()
{
    return item();
}

QList<AbstractTool*> VideoItemEditor::createTools(GroupDecoration* decoration)
{
    return AbstractItemEditor::createTools(decoration);
}

void VideoItemEditor::reset() {}
