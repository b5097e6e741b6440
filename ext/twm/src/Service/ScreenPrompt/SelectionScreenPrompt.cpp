#include "SelectionScreenPrompt.h"

#include "SelectionScreenPromptWidget.h"

#include "Service/DesktopCanvas/Canvas.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace Vorlix::TW::Service::ScreenPrompt {

namespace {

// The primary screen as the canvas sees it.
QRect PrimaryScreenGeometry()
{
    const DesktopCanvas::Detail::ScreenLayout layout = DesktopCanvas::Detail::CurrentScreenLayout();
    if (layout.primary >= 0 && layout.primary < layout.screens.size())
        return layout.screens[layout.primary];
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect();
}

} // namespace

QPoint CenteredTopLeft(const QRect& screen, const QSize& size)
{
    const QPoint candidate = screen.center() - QPoint(qRound(size.width() * 0.5), qRound(size.height() * 0.5));
    if (candidate.x() > screen.left() && candidate.y() > screen.top())
        return candidate;
    return screen.topLeft();
}

class SelectionScreenPrompt::Impl
{
public:
    explicit Impl(SelectionScreenPrompt* owner)
        : owner(owner)
        , widget(new SelectionScreenPromptWidget(nullptr))
    { }

    SelectionScreenPrompt* owner;
    SelectionScreenPromptWidget* widget; // owned by the canvas user part
};

SelectionScreenPrompt::SelectionScreenPrompt(const std::shared_ptr<DesktopCanvas::Canvas>& canvas)
    : User(canvas)
    , m_impl(std::make_unique<Impl>(this))
{
    SelectionScreenPromptWidget* widget = m_impl->widget;
    connect(widget, &SelectionScreenPromptWidget::CloseRequested, this, &SelectionScreenPrompt::CloseRequested);
    connect(
        widget, &SelectionScreenPromptWidget::DontShowStateChanged, this, &SelectionScreenPrompt::DontShowStateChanged);
    AttachWidget(widget);
    widget->installEventFilter(this);
}

SelectionScreenPrompt::~SelectionScreenPrompt()
{
    // The canvas user part deletes the box after this part is gone: its last events must not reach us.
    m_impl->widget->removeEventFilter(this);
}

void SelectionScreenPrompt::Prepare()
{
    m_impl->widget->show();
}

void SelectionScreenPrompt::Paint(QWidget* target, QPaintEvent*)
{
    QPainter painter(target);
    const QRect desktop = GetCanvas()->GetDesktopRectLocal();
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.eraseRect(desktop);
    painter.setCompositionMode(mode);
    // An unstyled box leaves the desktop clear rather than black; without a compositor the translucent shade would
    // show as an opaque wall over the whole desktop, so the box then stands alone.
    const QColor shade = m_impl->widget->GetBackgroundColor();
    if (shade.isValid() && GetCanvas()->HasCompositor())
        painter.fillRect(desktop, shade);
}

void SelectionScreenPrompt::OnKeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        emit CloseRequested();
}

void SelectionScreenPrompt::OnGeometryChanged()
{
    MoveToCenterOfMainScreen();
}

bool SelectionScreenPrompt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_impl->widget && event->type() == QEvent::Show)
        MoveToCenterOfMainScreen();
    return QObject::eventFilter(watched, event);
}

void SelectionScreenPrompt::MoveToCenterOfMainScreen()
{
    const QRect screen = PrimaryScreenGeometry();
    if (screen.isEmpty())
        return;
    SelectionScreenPromptWidget* widget = m_impl->widget;
    widget->move(GetCanvas()->MapFromGlobal(CenteredTopLeft(screen, widget->size())));
}

} // namespace Vorlix::TW::Service::ScreenPrompt
