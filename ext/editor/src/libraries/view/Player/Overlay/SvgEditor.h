#pragma once

#include "Player/Overlay/AbstractItemEditor.h"

#include <QPointer>

#include <memory>

class QWidget;
class SvgItem;

namespace Ui {
class BuiltInColorPanel;
class SeparateOutlineColorPanel;
} // namespace Ui

// Edits an SVG item; the panel decides which colours the page offers: one colour for fill and
// outline together, or fill, outline width and outline each on its own, with opacity.
template <class Panel> class SvgEditorT : public AbstractItemEditor
{
public:
    explicit SvgEditorT(QWidget* parent = nullptr);
    ~SvgEditorT() override;

    QGraphicsItem* editorItem() const override;
    void retranslate() override;
    void load(Overlay::Item const& item) override;
    Overlay::Item store() override;
    // A point tool per adjustable point, then rotation, corner scaling (aspect kept) and edge scaling.
    QList<AbstractTool*> createTools(GroupDecoration* decoration) override;
    void reset() override;

    SvgItem* svgItem() const;
    // The colour page, also when the item is not editable and the page is not offered.
    QWidget* page() const;

    // Shows the item's colours on the page (nothing for a non-editable item or without one).
    void updatePanel();

private:
    void setupUiHandlers();

    std::unique_ptr<Panel> m_form;
    QPointer<QWidget> m_page;
    QPointer<SvgItem> m_svg;
};

// The page decides these two.
template <> void SvgEditorT<Ui::BuiltInColorPanel>::setupUiHandlers();
template <> void SvgEditorT<Ui::SeparateOutlineColorPanel>::setupUiHandlers();
template <> void SvgEditorT<Ui::BuiltInColorPanel>::updatePanel();
template <> void SvgEditorT<Ui::SeparateOutlineColorPanel>::updatePanel();

extern template class SvgEditorT<Ui::BuiltInColorPanel>;
extern template class SvgEditorT<Ui::SeparateOutlineColorPanel>;
