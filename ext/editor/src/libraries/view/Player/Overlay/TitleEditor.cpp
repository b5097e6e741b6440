#include "Player/Overlay/TitleEditor.h"

#include "ui_TitleColorPanel.h"
#include "ui_TitleTextPanel.h"

#include "Overlay/TitleOverlayProvider.h"
#include "SceneHelper.h"
#include "TextAlgorithms.h"
#include "TitleItem/TitleItem.h"
#include "Types/Pen.h"

#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>
#include <gfxdecor/SizeTool.h>
#include <libVQtUi/SeparatorDelegate.h>
#include <libVQtUtil/FontDatabase.h>

#include <QAbstractItemView>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QListView>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <mutex>

namespace {

// The point size of a format; formats without one take the document's default font.
double pointSizeOf(QTextCharFormat const& format, QTextDocument const* document)
{
    double size = format.fontPointSize();
    if (size <= 0 && document)
        size = document->defaultFont().pointSizeF();
    return size;
}

} // namespace

TitleEditor::TitleEditor(QObject* parent)
    : AbstractItemEditor(parent)
    , m_textUi(std::make_unique<Ui::TitleTextPanel>())
    , m_colorUi(std::make_unique<Ui::TitleColorPanel>())
    , m_textPage(new QWidget)
    , m_colorPage(new QWidget)
{
    m_textUi->setupUi(m_textPage);
    m_colorUi->setupUi(m_colorPage);

    QComboBox* family = m_textUi->fontFamily;
    family->setItemDelegate(new Vorlix::Gui::SeparatorDelegate(family));
    family->addItems(Vorlix::Util::FontDatabase::addedFontFamilies());
    family->insertSeparator(family->count());
    family->addItems(Vorlix::Util::FontDatabase::systemFontFamilies());
    if (auto* list = qobject_cast<QListView*>(family->view()))
        list->setSpacing(1);
    family->setCurrentIndex(-1);

    for (int size : FontSizes)
        m_textUi->fontSize->addItem(QString::number(size));
    m_textUi->fontSize->setCurrentIndex(-1);

    for (int width = 0; width <= 4; ++width)
        m_colorUi->lineWidth->addItem(QString(), width);

    setSettingsPages({m_textPage.data(), m_colorPage.data()});

    connect(family, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TitleEditor::fontFamilyChosen);
    connect(
        m_textUi->fontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TitleEditor::fontSizeChosen);
    connect(m_colorUi->fontColorPicker, &Vorlix::Gui::AdvancedColorPicker::changedColor, this,
        &TitleEditor::fontColorChosen);
    connect(
        m_textUi->fontStylePicker, &Vorlix::Gui::FontStylePicker::styleChanged, this, &TitleEditor::fontStyleChosen);
    connect(
        m_colorUi->lineWidth, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TitleEditor::lineWidthChosen);
    connect(
        m_colorUi->strokeColor, &Vorlix::Gui::AdvancedColorPicker::changedColor, this, &TitleEditor::strokeColorChosen);
    connect(m_textUi->textAlignPicker, &Vorlix::Gui::TextAlignPicker::alignmentChanged, this,
        &TitleEditor::alignmentChosen);
}

TitleEditor::~TitleEditor()
{
    edit(nullptr);
    // A page no host took is still ours.
    for (QPointer<QWidget> const& page : {m_textPage, m_colorPage}) {
        if (page && !page->parent())
            delete page.data();
    }
}

QGraphicsItem* TitleEditor::editorItem() const
{
    return m_editItem.data();
}

TitleItem* TitleEditor::editItem() const
{
    return m_editItem.data();
}

QHBoxLayout* TitleEditor::colorPageLayout() const
{
    return m_colorPage ? qobject_cast<QHBoxLayout*>(m_colorPage->layout()) : nullptr;
}

void TitleEditor::retranslate()
{
    if (m_textPage)
        m_textUi->retranslateUi(m_textPage);
    if (m_colorPage)
        m_colorUi->retranslateUi(m_colorPage);
}

void TitleEditor::load(Overlay::Item const& item)
{
    std::lock_guard<Vorlix::RecursiveBoolLock> const guard(*this);
    double const z = m_editItem ? m_editItem->zValue() : 0.0;
    bool const selected = m_editItem && m_editItem->isSelected();

    reset();

    SceneHelper* helper = sceneHelper();
    QSizeF const size = helper && helper->scene() ? helper->scene()->sceneRect().size() : QSizeF();
    m_editItem = TitleOverlayProvider::instance()->createEditItem(item, size);
    if (!m_editItem)
        return;
    m_editItem->setAcceptRichText(false);
    if (helper)
        m_editItem->setStylingObject(helper->stylingObject());
    connect(m_editItem, &TitleItem::contentEdited, this, &AbstractItemEditor::sendChanged);
    connect(m_editItem, &TitleItem::itemMoved, this, &AbstractItemEditor::sendChanged);
    connect(m_editItem, &TitleItem::currentCharFormatChanged, this, &TitleEditor::updatePanel);
    if (helper)
        helper->addItem(m_editItem);
    m_editItem->setZValue(z);
    m_editItem->setSelected(selected);
    if (QTextDocument* document = m_editItem->document())
        connect(document, &QTextDocument::contentsChange, this, &TitleEditor::syncFormats);

    updatePanel();
}

Overlay::Item TitleEditor::store()
{
    Overlay::Item stored = item();
    if (m_editItem)
        TitleOverlayProvider::instance()->storeItem(m_editItem.data(), stored);
    return stored;
}

QList<AbstractTool*> TitleEditor::createTools(GroupDecoration* decoration)
{
    return {
        new SizeTool({Qt::LeftSection, Qt::RightSection}, ScaleTool::FreeAspect, decoration),
        new RotationTool(decoration),
        new ScaleTool({Qt::TopLeftSection, Qt::BottomRightSection, Qt::TopRightSection, Qt::BottomLeftSection},
            ScaleTool::KeepAspect, decoration),
    };
}

void TitleEditor::reset()
{
    if (!m_editItem)
        return;
    TitleItem* item = m_editItem;
    m_editItem = nullptr;
    item->disconnect(this);
    if (QTextDocument* document = item->document())
        disconnect(document, &QTextDocument::contentsChange, this, &TitleEditor::syncFormats);
    if (SceneHelper* helper = sceneHelper()) {
        helper->deleteItemLater(item);
    } else {
        item->deleteLater();
    }
}

void TitleEditor::updatePanel()
{
    if (!m_editItem)
        return;
    std::lock_guard<Vorlix::RecursiveBoolLock> const guard(*this);
    QTextCharFormat const format = m_editItem->currentCharFormat();

    if (m_textPage) {
        QComboBox* family = m_textUi->fontFamily;
        family->setCurrentIndex(family->findText(format.fontFamily(), Qt::MatchExactly | Qt::MatchCaseSensitive));

        double const size = pointSizeOf(format, m_editItem->document());
        if (size > 0) {
            QString const text = QString::number(size, 'g', 6);
            int index = m_textUi->fontSize->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0) {
                m_textUi->fontSize->addItem(text);
                index = m_textUi->fontSize->count() - 1;
            }
            m_textUi->fontSize->setCurrentIndex(index);
        }

        m_textUi->fontStylePicker->setFont(format.font());
        Qt::Alignment alignment = m_editItem->textCursor().blockFormat().alignment();
        if (alignment == Qt::Alignment())
            alignment = Qt::AlignLeft;
        m_textUi->textAlignPicker->setAlignment(alignment);
    }

    if (m_colorPage) {
        m_colorUi->fontColorPicker->setColor(format.foreground().color());
        Types::Pen const pen = Types::Pen::fromQPen(format.textOutline());
        int const width = pen.enabled ? pen.width : 0;
        m_colorUi->lineWidth->setCurrentIndex(width >= 0 && width < m_colorUi->lineWidth->count() ? width : 0);
        if (pen.enabled)
            m_colorUi->strokeColor->setColor(QColor::fromRgba(pen.color));
    }
}

void TitleEditor::syncFormats()
{
    // Syncing changes formats, which reports a change of the contents again.
    if (m_syncing || !m_editItem || !m_editItem->document())
        return;
    m_syncing = true;
    SyncFormats(m_editItem->document());
    m_syncing = false;
}

void TitleEditor::editSelection(CharEdit const& edit, bool margin)
{
    QTextDocument* document = m_editItem ? m_editItem->document() : nullptr;
    if (!document)
        return;
    QTextCursor cursor = m_editItem->textCursor();
    EditSelection(document, cursor, [&edit, margin](QTextCursor& range) {
        QTextCharFormat format = range.charFormat();
        edit(format);
        range.mergeCharFormat(format);
        // A cursor without a selection keeps a merged format to itself; the block takes it for text
        // typed later.
        if (!range.hasSelection())
            range.mergeBlockCharFormat(format);
        if (margin)
            updateRightMargin(range, format);
    });
}

void TitleEditor::editAll(CharEdit const& edit)
{
    QTextDocument* document = m_editItem ? m_editItem->document() : nullptr;
    if (!document)
        return;
    EditAll(document, [&edit](QTextCursor& range) {
        QTextCharFormat format = range.charFormat();
        edit(format);
        range.mergeCharFormat(format);
        if (!range.hasSelection())
            range.mergeBlockCharFormat(format);
    });
}

void TitleEditor::updateRightMargin(QTextCursor& cursor, QTextCharFormat const& format)
{
    QTextBlockFormat block;
    block.setRightMargin(format.fontItalic() ? format.fontPointSize() / 2 : 0.0);
    cursor.mergeBlockFormat(block);
}

void TitleEditor::fontFamilyChosen()
{
    QString const family = m_textUi->fontFamily->currentText();
    if (isLocked() || !m_editItem || family.isEmpty())
        return;
    editSelection(
        [&family](QTextCharFormat& format) {
            format.setFontFamily(family);
            format.setFontFamilies({family});
        },
        true);
    sendChanged();
}

void TitleEditor::fontSizeChosen()
{
    if (isLocked() || !m_editItem)
        return;
    // Sizes such as 12.5 come from the text itself; they are read whole.
    bool ok = false;
    double const size = m_textUi->fontSize->currentText().toDouble(&ok);
    if (!ok || size <= 0)
        return;
    editSelection([size](QTextCharFormat& format) { format.setFontPointSize(size); }, true);
    sendChanged();
}

void TitleEditor::fontColorChosen(QColor const& color)
{
    if (isLocked() || !m_editItem)
        return;
    editSelection([&color](QTextCharFormat& format) { format.setForeground(QBrush(color)); }, false);
    sendChanged();
}

void TitleEditor::fontStyleChosen()
{
    if (isLocked() || !m_editItem)
        return;
    Vorlix::Gui::FontStylePicker const* picker = m_textUi->fontStylePicker;
    editSelection(
        [picker](QTextCharFormat& format) {
            QFont const styled = picker->apply(format.font());
            format.setFontWeight(styled.weight());
            format.setFontItalic(styled.italic());
            format.setFontUnderline(styled.underline());
        },
        true);
    sendChanged();
}

void TitleEditor::lineWidthChosen(int index)
{
    if (isLocked() || !m_editItem || index < 0)
        return;
    int const width = m_colorUi->lineWidth->itemData(index).toInt();
    // A switched-off outline keeps no colour of its own: it takes the one the stroke picker shows.
    QRgb const shown = m_colorUi->strokeColor->color().rgba();
    editAll([width, shown](QTextCharFormat& format) {
        Types::Pen pen = Types::Pen::fromQPen(format.textOutline());
        if (!pen.enabled)
            pen.color = shown;
        pen.width = width;
        pen.enabled = width != 0;
        format.setTextOutline(pen.toQPen());
    });
    sendChanged();
}

void TitleEditor::strokeColorChosen(QColor const& color)
{
    if (isLocked() || !m_editItem)
        return;
    editAll([&color](QTextCharFormat& format) {
        Types::Pen pen = Types::Pen::fromQPen(format.textOutline());
        pen.color = color.rgba();
        format.setTextOutline(pen.toQPen());
    });
    sendChanged();
}

void TitleEditor::alignmentChosen(Qt::Alignment alignment)
{
    QTextDocument* document = m_editItem ? m_editItem->document() : nullptr;
    if (isLocked() || !document)
        return;
    QTextCursor cursor = m_editItem->textCursor();
    EditSelection(document, cursor, [alignment](QTextCursor& range) {
        QTextBlockFormat block;
        block.setAlignment(alignment);
        range.mergeBlockFormat(block);
        updateRightMargin(range, range.charFormat());
    });
    sendChanged();
}
