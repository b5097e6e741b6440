#pragma once

#include "Canvas.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Vorlix::TW::Service::DesktopCanvas {

class PatchWidget;

// The canvas's window. Private to the canvas; tests reach it through QWidget::find of the canvas's first id.
class CanvasWidget final : public QWidget
{
public:
    explicit CanvasWidget(Canvas* canvas);
    ~CanvasWidget() override;

    void InitGeometry();
    void CallInitGeometry();
    void Update(const QRect& globalRect);
    void SetIgnoresMouseEvents(bool ignore);
    void SyncCursor();
    void HitTest();

    QWidget* GetPatchAtPosition(const QPoint& global) const;
    double ScaleFactorOf(const QWidget* window) const;
    QColor GetPixelColor(const QPoint& global) const;
    QRect WholeDesktop() const { return m_desktopRegion.boundingRect(); }
    QVector<QWidget*> Windows() const; // patches first, then this

    Canvas* m_canvas;
    std::weak_ptr<User> m_activeUser;
    QRect m_dirtyRect;
    QVector<std::shared_ptr<PatchWidget>> m_patches;
    QRegion m_desktopRegion;
    int m_hitTestTimerId = 0;
    bool m_painted = false;
    bool m_transparent = false;
    bool m_ignoring = false;
    QCursor m_cursor = QCursor(Qt::ArrowCursor);
    // Whether the window carries a shape of what was painted (no compositor).
    bool m_shaped = false;
    bool m_shapePending = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void PrepareWindow(QWidget* window);
    void UpdateShape();
};

// Shows the canvas on one secondary screen when every screen has desktops of its own, and passes its input on.
class PatchWidget final : public QWidget
{
public:
    explicit PatchWidget(QWidget* canvasWidget);

    QWidget* RedirectMouseEvent(QMouseEvent* event);
    QWidget* LeavePrevWidget();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void UpdateWidgetArea(QWidget* widget);

    QWidget* m_canvasWidget;
    QPointer<QWidget> m_hoveredWidget;
    QPointer<QWidget> m_pressedWidget;
    QMouseEvent m_lastEnterEvent;
    QMouseEvent m_lastButtonEvent;
};

// The deepest visible descendant of widget under the global point, or null.
QWidget* DeepChildAt(QWidget* widget, const QPoint& global);

class Canvas::Impl
{
public:
    CanvasWidget* widget = nullptr;
    // Keeps the canvas under the program's own modal windows.
    std::unique_ptr<QObject> modalStacking;
};

} // namespace Vorlix::TW::Service::DesktopCanvas
