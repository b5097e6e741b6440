#pragma once

#include "Player/Overlay/AbstractItemEditor.h"

class QWidget;

namespace Ui {
class BuiltInColorPanel;
class SeparateOutlineColorPanel;
} // namespace Ui

// Edits an SVG item; the panel decides which colours the page offers.
template <class Panel>
class SvgEditorT : public AbstractItemEditor
{
public:
    explicit SvgEditorT(QWidget* parent = nullptr);
    ~SvgEditorT() override;

    QGraphicsItem* editorItem() const override;
    void retranslate() override;
    void load(Overlay::Item const& item) override;
    Overlay::Item store() override;
    QList<AbstractTool*> createTools(GroupDecoration* decoration) override;
    void reset() override;
};

extern template class SvgEditorT<Ui::BuiltInColorPanel>;
extern template class SvgEditorT<Ui::SeparateOutlineColorPanel>;
