#include "Player/Overlay/SvgEditor.h"

#include <QWidget>

namespace Ui {
class BuiltInColorPanel
{
};
class SeparateOutlineColorPanel
{
};
} // namespace Ui

template <class Panel>
SvgEditorT<Panel>::SvgEditorT(QWidget* parent) : AbstractItemEditor(parent)
{
}

template <class Panel>
SvgEditorT<Panel>::~SvgEditorT()
{
    edit(nullptr);
}

template <class Panel>
QGraphicsItem* SvgEditorT<Panel>::editorItem() const
{
    return nullptr;
}

template <class Panel>
void SvgEditorT<Panel>::retranslate()
{
}

template <class Panel>
void SvgEditorT<Panel>::load(Overlay::Item const&)
{
}

template <class Panel>
Overlay::Item SvgEditorT<Panel>::store()
{
    return item();
}

template <class Panel>
QList<AbstractTool*> SvgEditorT<Panel>::createTools(GroupDecoration* decoration)
{
    return AbstractItemEditor::createTools(decoration);
}

template <class Panel>
void SvgEditorT<Panel>::reset()
{
}

template class SvgEditorT<Ui::BuiltInColorPanel>;
template class SvgEditorT<Ui::SeparateOutlineColorPanel>;
