#pragma once

#include "Player/Overlay/AbstractItemEditor.h"

class QHBoxLayout;

// Edits a text item of an overlay preset.
class TitleEditor : public AbstractItemEditor
{
    Q_OBJECT
public:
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
    virtual void updatePanel();
};
