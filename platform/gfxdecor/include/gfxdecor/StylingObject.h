#pragma once

#include <QBrush>
#include <QObject>
#include <QPen>

// Pens, brushes and handle size of the frames, handles and shades drawn around editable items, so
// that every editor follows one look.
class StylingObject : public QObject
{
    Q_OBJECT
public:
    // 0 frame, 1 handle outline, 2 frame base, 3 dashed guide, 4 shading.
    enum Style { Frame = 0, Handle = 1, FrameBase = 2, Guide = 3, Shading = 4 };
    Q_ENUM(Style)

    explicit StylingObject(QObject* parent = nullptr);
    ~StylingObject() override;

public slots:
    virtual QBrush brush(StylingObject::Style style, bool highlighted) const = 0;
    virtual QPen pen(StylingObject::Style style, bool highlighted) const = 0;
    virtual int handleSize() const = 0;
};
