#pragma once

#include <QObject>

// An event filter for the viewport of a graphics view. Installed once when the view is built; on this
// platform the viewport needs no correction of its mouse events, so every event passes unchanged.
class GraphicsViewportMouseGuard : public QObject
{
    Q_OBJECT

public:
    explicit GraphicsViewportMouseGuard(QObject* parent = nullptr);
    ~GraphicsViewportMouseGuard() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
};
