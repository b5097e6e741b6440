#pragma once

#include "Player/Overlay/AbstractItemEditor.h"

#include <QPointer>

class VideoItem;

// Edits a video item: no pages, only placement on the scene.
class VideoItemEditor : public AbstractItemEditor
{
    Q_OBJECT
public:
    explicit VideoItemEditor(QObject* parent = nullptr);
    ~VideoItemEditor() override;

    QGraphicsItem* editorItem() const override;
    VideoItem* videoItem() const;

public slots:
    void retranslate() override;
    void load(Overlay::Item const& item) override;
    // The item last loaded with the scene item's placement; nothing else changes.
    Overlay::Item store() override;
    // Rotation, corner scaling (aspect kept) and edge scaling.
    QList<AbstractTool*> createTools(GroupDecoration* decoration) override;
    void reset() override;

private:
    // Owned by the scene once added; guarded, since the scene may go first.
    QPointer<VideoItem> m_item;
};
