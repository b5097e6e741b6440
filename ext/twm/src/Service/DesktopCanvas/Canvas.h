#pragma once

#include <QColor>
#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <list>
#include <memory>

namespace Vorlix::TW::Service::DesktopCanvas {

class User;

// The transparent layer over the whole desktop on which the active user paints and whose input it gets.
// GUI thread only.
class Canvas : public QObject
{
    Q_OBJECT

public:
    explicit Canvas(QObject* parent = nullptr);
    ~Canvas() override;

    void Show();
    void Hide();
    void SetVisible(bool visible);
    bool IsVisible() const;
    // Every patch window first, then the canvas window.
    void Raise();
    void Activate();
    bool IsActive() const;
    void ShowActivated();

    // The canvas window's id first, then each patch window's.
    std::list<WId> GetWinId() const;

    QRegion GetDesktopRegion() const;
    QRect GetDesktopRect() const;
    QRect GetDesktopRectLocal() const;
    QPoint GetCursorPosition() const;

    QPoint MapFromGlobal(const QPoint& point) const;
    QPoint MapToGlobal(const QPoint& point) const;
    // Only the top-left corner moves; the size stays.
    QRect MapFromGlobal(const QRect& rect) const;
    QRect MapToGlobal(const QRect& rect) const;

    // The canvas's own painted pixel under the global point; invalid before the first paint or off the canvas.
    QColor GetPixelColor(const QPoint& global) const;
    double GetScaleFactor(const QPoint& global) const;
    double GetMaxScaleFactor() const;
    double GetMinScaleFactor() const;
    // 1 when the rectangle meets no canvas window.
    double GetMaxScaleFactor(const QRect& rect) const;
    // 10 when the rectangle meets no canvas window: callers that need a usable scale must check for it.
    double GetMinScaleFactor(const QRect& rect) const;

    QCursor GetCursor() const;
    // Takes effect at the next cursor synchronisation.
    void SetCursor(const QCursor& cursor);

    // Repaints the global rectangle at once; the null rectangle means the whole desktop.
    void Update(const QRect& rect = QRect(), bool unused = false);

    // False when no compositing manager runs on the X display: translucent pixels would then show black, so
    // painters leave out the shade and the canvas window is shaped to what was painted. True elsewhere.
    bool HasCompositor() const;

private:
    friend class User;
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Service::DesktopCanvas
