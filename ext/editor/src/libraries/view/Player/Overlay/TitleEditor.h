#pragma once

#include "Player/Overlay/AbstractItemEditor.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QTextCharFormat;
class QTextCursor;
class TitleItem;

namespace Ui {
class TitleTextPanel;
class TitleColorPanel;
} // namespace Ui

// Edits a text item of an overlay preset: an editable rich-text item on the scene and two pages, text
// (font family, size, alignment, style) and colour (font colour, outline width and colour). Font, size,
// colour, style and alignment change the selected characters, or the whole text without a selection;
// the outline always changes the whole text.
class TitleEditor : public AbstractItemEditor
{
    Q_OBJECT
public:
    // The point sizes the size list offers.
    static constexpr int FontSizes[]
        = {8, 9, 10, 11, 12, 13, 14, 16, 20, 24, 30, 36, 42, 50, 60, 72, 80, 100, 120, 150, 200, 250, 300, 400, 500};

    explicit TitleEditor(QObject* parent = nullptr);
    ~TitleEditor() override;

    QGraphicsItem* editorItem() const override;
    // The colour page's row, where the timer editor adds its background colour; null without one.
    QHBoxLayout* colorPageLayout() const;

public slots:
    void retranslate() override;
    void load(Overlay::Item const& item) override;
    Overlay::Item store() override;
    QList<AbstractTool*> createTools(GroupDecoration* decoration) override;
    void reset() override;
    // Shows the formats at the edit item's cursor; reports no change.
    virtual void updatePanel();
    void syncFormats();

protected:
    TitleItem* editItem() const;

private:
    using CharEdit = std::function<void(QTextCharFormat&)>;

    // Changes the characters of the selection (or of the whole text) by `edit`; `margin`: then gives
    // their blocks the right margin their new format asks for.
    void editSelection(CharEdit const& edit, bool margin);
    void editAll(CharEdit const& edit);
    static void updateRightMargin(QTextCursor& cursor, QTextCharFormat const& format);

    void fontFamilyChosen();
    void fontSizeChosen();
    void fontColorChosen(QColor const& color);
    void fontStyleChosen();
    void lineWidthChosen(int index);
    void strokeColorChosen(QColor const& color);
    void alignmentChosen(Qt::Alignment alignment);

    std::unique_ptr<Ui::TitleTextPanel> m_textUi;
    std::unique_ptr<Ui::TitleColorPanel> m_colorUi;
    QPointer<QWidget> m_textPage;
    QPointer<QWidget> m_colorPage;
    QPointer<TitleItem> m_editItem;
    bool m_syncing = false;
};
