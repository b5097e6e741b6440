#pragma once

#include "Player/Overlay/AbstractItemEditor.h"

// Edits a video item: no pages, only placement on the scene.
class VideoItemEditor : public AbstractItemEditor
{
    Q_OBJECT
public:
    explicit VideoItemEditor(QObject* parent = nullptr);
    ~VideoItemEditor() override;

    QGraphicsItem* editorItem() const override;

public slots:
    void retranslate() override;
    void load(Overlay::Item const& item) override;
    Overlay::Item store() override;
    QList<AbstractTool*> createTools(GroupDecoration* decoration) override;
    void reset() override;
};
