#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>

class QWidget;

// An event filter for the viewport of a graphics view. Installed once when the view is built; on this
// platform the viewport needs no correction of its mouse events, so every event passes unchanged.
// It also keeps the cursor a gesture replaced, so that the cursor comes back even when the view goes
// in the middle of the gesture.
class GraphicsViewportMouseGuard : public QObject
{
    Q_OBJECT

public:
    explicit GraphicsViewportMouseGuard(QObject* parent = nullptr);
    ~GraphicsViewportMouseGuard() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Saves the widget's cursor; without a widget the caller has pushed an application override
    // cursor, which is popped on release. A cursor already held is given back first.
    void holdCursor(QWidget* widget);
    // Gives the held cursor back; nothing when none is held.
    void releaseCursor();
    bool holdsCursor() const { return m_holding; }

private:
    bool m_holding = false;
    bool m_override = false;
    QPointer<QWidget> m_widget;
    QCursor m_cursor;
};
