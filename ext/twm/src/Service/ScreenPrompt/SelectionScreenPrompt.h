#pragma once

#include "Service/DesktopCanvas/User.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

namespace Vorlix::TW::Service::ScreenPrompt {

class SelectionScreenPromptWidget;

// Where a box of the given size goes to sit in the middle of the screen: its top-left corner, or the screen's
// top-left corner when the box would not fit inside it.
QPoint CenteredTopLeft(const QRect& screen, const QSize& size);

// The prompt before an area selection: dims the desktop and shows the prompt box centred on the primary screen.
// Takes every click on the desktop while it is active.
class SelectionScreenPrompt : public QObject, public DesktopCanvas::User
{
    Q_OBJECT
    Q_INTERFACES(Vorlix::TW::Service::DesktopCanvas::User)

public:
    explicit SelectionScreenPrompt(const std::shared_ptr<DesktopCanvas::Canvas>& canvas);
    ~SelectionScreenPrompt() override;

    void Prepare() override;
    void Paint(QWidget* target, QPaintEvent* event) override;
    void OnKeyPress(QKeyEvent* event) override;
    void OnGeometryChanged() override;

signals:
    void DontShowStateChanged(int state);
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveToCenterOfMainScreen();

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Service::ScreenPrompt
