#include "Player/Overlay/SvgEditor.h"

#include "ui_BuiltInColorPanel.h"
#include "ui_SeparateOutlineColorPanel.h"

#include "Overlay/TitleOverlayProvider.h"
#include "SceneHelper.h"

#include <gfxbase/CacheType.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/PointTool.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>
#include <gfxsvg/SvgItem.h>

#include <QGraphicsScene>
#include <QWidget>

#include <mutex>

template <class Panel>
SvgEditorT<Panel>::SvgEditorT(QWidget* parent)
    : AbstractItemEditor(parent)
    , m_form(std::make_unique<Panel>())
    , m_page(new QWidget())
{
    m_form->setupUi(m_page);
    setupUiHandlers();
    setSettingsPages({m_page.data()});
}

template <class Panel> SvgEditorT<Panel>::~SvgEditorT()
{
    edit(nullptr);
    // A page that was never placed in a stack has no owner but this editor.
    if (m_page && !m_page->parent())
        delete m_page.data();
    m_page.clear();
    m_form.reset();
}

template <class Panel> QGraphicsItem* SvgEditorT<Panel>::editorItem() const
{
    return m_svg.data();
}

template <class Panel> SvgItem* SvgEditorT<Panel>::svgItem() const
{
    return m_svg.data();
}

template <class Panel> QWidget* SvgEditorT<Panel>::page() const
{
    return m_page.data();
}

template <class Panel> void SvgEditorT<Panel>::retranslate()
{
    if (m_page)
        m_form->retranslateUi(m_page);
}

template <class Panel> void SvgEditorT<Panel>::load(Overlay::Item const& item)
{
    std::lock_guard<Vorlix::RecursiveBoolLock> hold(*this);
    double const z = m_svg ? m_svg->zValue() : 0.0;
    bool const selected = m_svg && m_svg->isSelected();
    reset();

    SceneHelper* helper = sceneHelper();
    if (!helper || !helper->scene())
        return;
    SvgItem* svg = TitleOverlayProvider::instance()->createEditItemSvg(item, helper->scene()->sceneRect().size(), 0);
    if (!svg)
        return;
    m_svg = svg;
    svg->setProperty("cacheType", QVariant::fromValue(DeviceMultiCache));
    svg->setDuration(svg->documentDuration());
    svg->setCurrentTime(svg->documentFullViewTime());
    svg->setStylingObject(helper->stylingObject());
    svg->setFlag(QGraphicsItem::ItemIsSelectable);
    svg->setFlag(QGraphicsItem::ItemIsMovable);
    QObject::connect(svg, &SvgItem::itemMoved, this, &AbstractItemEditor::sendChanged);
    helper->addItem(svg);
    svg->setZValue(z);
    svg->setSelected(selected);
    updatePanel();
}

template <class Panel> Overlay::Item SvgEditorT<Panel>::store()
{
    Overlay::Item stored = item();
    TitleOverlayProvider::instance()->storeItem(static_cast<SvgItem const*>(m_svg.data()), stored);
    return stored;
}

template <class Panel> QList<AbstractTool*> SvgEditorT<Panel>::createTools(GroupDecoration* decoration)
{
    QList<AbstractTool*> tools;
    SvgItem* svg = m_svg.data();
    if (!svg)
        return tools;
    for (int i = 0; i < svg->adjustablePointCount(); ++i) {
        auto* tool = new PointTool(svg, svg->adjustablePointBounds(i), svg->adjustablePoint(i), decoration);
        QObject::connect(tool, &PointTool::positionChanged, svg, [svg, i](QPointF const& position) {
            svg->setAdjustablePoint(i, position);
            svg->update();
        });
        tools.append(tool);
    }
    tools.append(new RotationTool(decoration));
    tools.append(new ScaleTool({Qt::TopLeftSection, Qt::BottomRightSection, Qt::TopRightSection, Qt::BottomLeftSection},
        ScaleTool::KeepAspect, decoration));
    tools.append(new ScaleTool(
        {Qt::TopSection, Qt::BottomSection, Qt::LeftSection, Qt::RightSection}, ScaleTool::FreeAspect, decoration));
    return tools;
}

template <class Panel> void SvgEditorT<Panel>::reset()
{
    if (!m_svg)
        return;
    SvgItem* svg = m_svg.data();
    m_svg.clear();
    if (sceneHelper())
        sceneHelper()->deleteItemLater(svg);
    else
        svg->deleteLater();
}

template <> void SvgEditorT<Ui::BuiltInColorPanel>::setupUiHandlers()
{
    QObject::connect(m_form->colorPicker, &Vorlix::Gui::AdvancedColorPicker::changedColor, this, [this](QColor color) {
        // Echoes of filling the page are no choice of the user's.
        if (!m_svg || isLocked())
            return;
        // The page offers no opacity.
        color.setAlpha(255);
        m_svg->setFillColor(color);
        m_svg->setOutlineColor(color);
        m_svg->invalidate();
        m_svg->update();
        sendChanged();
    });
}

template <> void SvgEditorT<Ui::SeparateOutlineColorPanel>::setupUiHandlers()
{
    for (int width = 0; width <= 4; ++width)
        m_form->outlineWidth->addItem(QIcon(), QString(), width);

    auto changeItem = [this](auto change) {
        if (isLocked())
            return;
        if (m_svg) {
            change(*m_svg);
            m_svg->invalidate();
            m_svg->update();
        }
        sendChanged();
    };
    QObject::connect(
        m_form->fillColorPicker, &Vorlix::Gui::AdvancedColorPicker::changedColor, this, [changeItem](QColor color) {
            changeItem([color](SvgItem& svg) {
                svg.setFillColor(color);
                svg.setFillOpacity(color.alpha());
            });
        });
    QObject::connect(
        m_form->outlineColorPicker, &Vorlix::Gui::AdvancedColorPicker::changedColor, this, [changeItem](QColor color) {
            changeItem([color](SvgItem& svg) {
                svg.setOutlineColor(color);
                svg.setOutlineOpacity(color.alpha());
            });
        });
    QObject::connect(
        m_form->outlineWidth, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, changeItem](int index) {
            if (index < 0)
                return;
            int const width = m_form->outlineWidth->itemData(index).toInt();
            changeItem([width](SvgItem& svg) { svg.setOutlineWidth(width); });
        });
}

template <> void SvgEditorT<Ui::BuiltInColorPanel>::updatePanel()
{
    if (!m_svg || !isEditable())
        return;
    std::lock_guard<Vorlix::RecursiveBoolLock> hold(*this);
    m_form->colorPicker->setColor(m_svg->fillColor());
}

template <> void SvgEditorT<Ui::SeparateOutlineColorPanel>::updatePanel()
{
    if (!m_svg || !isEditable())
        return;
    std::lock_guard<Vorlix::RecursiveBoolLock> hold(*this);
    QColor fill = m_svg->fillColor();
    fill.setAlpha(m_svg->fillOpacity());
    m_form->fillColorPicker->setColor(fill);
    QColor outline = m_svg->outlineColor();
    outline.setAlpha(m_svg->outlineOpacity());
    m_form->outlineColorPicker->setColor(outline);
    m_form->outlineWidth->setCurrentIndex(m_svg->outlineWidth());
}

template class SvgEditorT<Ui::BuiltInColorPanel>;
template class SvgEditorT<Ui::SeparateOutlineColorPanel>;
