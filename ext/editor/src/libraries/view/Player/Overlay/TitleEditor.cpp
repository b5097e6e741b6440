#include "Player/Overlay/TitleEditor.h"

TitleEditor::TitleEditor(QObject* parent) : AbstractItemEditor(parent) {}

TitleEditor::~TitleEditor()
{
    edit(nullptr);
}

QGraphicsItem* TitleEditor::editorItem() const
{
    return nullptr;
}

QHBoxLayout* TitleEditor::colorPageLayout() const
{
    return nullptr;
}

void TitleEditor::retranslate() {}

void TitleEditor::load(Overlay::Item const&) {}

Overlay::Item TitleEditor::store()
{
    return item();
}

QList<AbstractTool*> TitleEditor::createTools(GroupDecoration* decoration)
{
    return AbstractItemEditor::createTools(decoration);
}

void TitleEditor::reset() {}

void TitleEditor::updatePanel() {}
