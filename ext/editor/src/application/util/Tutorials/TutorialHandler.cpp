#include "util/Tutorials/TutorialHandler.h"

#include "util/Tutorials/TOverlayWidget.h"

#include "AppEvents/Messages.h"
#include "CompositionProvider.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Sends the closing of a tutorial to the usage statistics.
class StatHelper : public PubSub::Publisher<Statistics::TutorialAchievedNotification>
{
public:
    StatHelper()
        : PubSub::Agent("TutorialHandler::StatHelper")
    { }

    static void sendTutorialClosed(std::string const& name, int seconds, int trigger)
    {
        StatHelper().publish(Statistics::TutorialAchievedNotification(
            name, seconds, Statistics::TutorialAchievedNotification::Trigger(trigger)));
    }
};

// The tutorial page the widget belongs to, if any.
TutorialWidget* pageOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* page = qobject_cast<TutorialWidget*>(widget))
            return page;
    }
    return nullptr;
}

TutorialWidget* makePage(TutorialConditions::Tutorial tutorial, QWidget* parent)
{
    switch (tutorial) {
    case TutorialConditions::EditorStarted:
        return new TOverlayWidget<TutorialEditorStart>(parent);
    case TutorialConditions::ClipsAvailable:
        return new TOverlayWidget<TutorialClipsAvailable>(parent);
    case TutorialConditions::EffectsPage:
        return new TOverlayWidget<TutorialEffectsPage>(parent);
    case TutorialConditions::TransitionsPage:
        return new TOverlayWidget<TutorialTransitionsPage>(parent);
    case TutorialConditions::TitlesPage:
        return new TOverlayWidget<TutorialTitlesPage>(parent);
    case TutorialConditions::CalloutsPage:
        return new TOverlayWidget<TutorialCalloutsPage>(parent);
    case TutorialConditions::StickersPage:
        return new TOverlayWidget<TutorialStickersPage>(parent);
    }
    return nullptr;
}

// Watches the whole program while a page shows, for the clicks that native windows take.
class PictureClicks : public QObject
{
public:
    PictureClicks(QObject* parent, std::function<void(QObject*, QEvent*)> seen)
        : QObject(parent)
        , m_seen(std::move(seen))
    { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_seen(watched, event);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject*, QEvent*)> m_seen;
};

} // namespace

TutorialHandler::TutorialHandler(QWidget* parent)
    : QObject(parent)
    , m_window(parent)
    , m_conditions(new TutorialConditions(this))
    , m_provider(new CompositionProvider(this))
{
    // While a page shows, the player keeps to this provider.
    m_provider->exclusive = true;
    CompositionProviderRegistrator(m_provider, false);
    // A tutorial may fall due inside the event handling of the window (a drop adding the first
    // clips): a page made there would add its event filter to the window while the window's
    // filters run, and Qt would then call the running filter once more.
    connect(m_conditions, &TutorialConditions::happened, this, &TutorialHandler::showPage, Qt::QueuedConnection);
    m_statistics << TutorialConditions::EditorStarted << TutorialConditions::ClipsAvailable;
    // A click on the player's picture is a click on the page that lies under it: it closes the page and goes on
    // to the player, as a click elsewhere on the page reaches what the page covers.
    m_pictureClicks = new PictureClicks(this, [this](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease || !watched->isWindowType()
            || !isForeignWindowInside(static_cast<QWindow*>(watched)))
            return;
        if (TutorialWidget* shown = shownPage()) {
            m_closeTrigger = 2;
            shown->close();
        }
    });
}

TutorialHandler::~TutorialHandler() = default;

void TutorialHandler::passClickOn(
    QPoint pressedAt, QPoint releasedAt, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Once the page's release has been handled: the click then reaches the window as if no page had
    // been there, and the controls the page held back are usable again.
    QPointer<QWidget> window = m_window;
    QMetaObject::invokeMethod(
        this,
        [window, pressedAt, releasedAt, button, modifiers] {
            if (!window || !window->isVisible())
                return;
            QPointer<QWidget> target = window->childAt(window->mapFromGlobal(pressedAt));
            if (!target)
                target = window;
            QMouseEvent press(
                QEvent::MouseButtonPress, target->mapFromGlobal(pressedAt), pressedAt, button, button, modifiers);
            QApplication::sendEvent(target, &press);
            if (!target)
                return;
            // As the window system would: a right press asks for the context menu too.
            if (button == Qt::RightButton) {
                QContextMenuEvent menu(
                    QContextMenuEvent::Mouse, target->mapFromGlobal(pressedAt), pressedAt, modifiers);
                QApplication::sendEvent(target, &menu);
                if (!target)
                    return;
            }
            QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(releasedAt), releasedAt, button,
                Qt::NoButton, modifiers);
            QApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

void TutorialHandler::showPage(TutorialConditions::Tutorial tutorial)
{
    TutorialWidget* page = m_pages.value(tutorial);
    if (!page) {
        page = makePage(tutorial, m_window);
        if (!page)
            return;
        m_pages.insert(tutorial, page);
        page->installEventFilter(this);
    }
    page->show();
    page->setFocus(Qt::OtherFocusReason);
}

void TutorialHandler::holdPlayer()
{
    // The page keeps the player on what it shows, paused: nothing else takes it meanwhile, and the
    // picture under the page stays. A player that shows nothing yet is left free, so that the first
    // clips of the project show under the page that tells of them.
    auto* panel = m_window ? m_window->findChild<PlayerControlPanel*>() : nullptr;
    if (!panel)
        return;
    panel->stop();
    if (Composition::Object const* shown = panel->composition())
        m_provider->setComposition(shown);
}

TutorialWidget* TutorialHandler::shownPage() const
{
    for (TutorialWidget* page : qAsConst(m_pages)) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

bool TutorialHandler::isForeignWindowInside(QWindow const* window) const
{
    if (!m_window || !window->isVisible() || !window->parent())
        return false;
    // A widget's own native window (a page's controls among them) is the widget's to handle.
    if (QWidget::find(window->winId()))
        return false;
    QWindow const* top = m_window->windowHandle();
    for (QWindow const* up = window->parent(); up; up = up->parent()) {
        if (up == top)
            return true;
    }
    return false;
}

bool TutorialHandler::eventFilter(QObject* watched, QEvent* event)
{
    auto* page = qobject_cast<TutorialWidget*>(watched);
    if (!page)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The page's own controls take their presses; this one began on the page itself.
        m_pressedAt = static_cast<QMouseEvent*>(event)->globalPos();
        m_pressed = true;
        break;
    case QEvent::MouseButtonRelease: {
        auto const* release = static_cast<QMouseEvent*>(event);
        bool const click = m_pressed;
        m_pressed = false;
        m_closeTrigger = 2;
        page->close();
        if (click)
            passClickOn(m_pressedAt, release->globalPos(), release->button(), release->modifiers());
        break;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_closeTrigger = 1;
            page->close();
        }
        break;
    case QEvent::FocusOut:
        // The page keeps the keyboard while it is visible, unless a page shown over it takes it (two
        // pages taking it back from each other would never end).
        if (page->isVisible() && !pageOf(QApplication::focusWidget()))
            page->setFocus(Qt::OtherFocusReason);
        break;
    case QEvent::Show:
        m_pressed = false;
        // The player's video window takes its clicks before any widget of the window sees them.
        QCoreApplication::instance()->installEventFilter(m_pictureClicks);
        holdPlayer();
        AppEvents::Sender().publish(AppEvents::TutorialStateNotification(true));
        m_shownAt = QTime::currentTime();
        m_closeTrigger = 0;
        break;
    case QEvent::Hide: {
        AppEvents::Sender().publish(AppEvents::TutorialStateNotification(false));
        int const seconds = m_shownAt.isValid() ? std::max(0, m_shownAt.msecsTo(QTime::currentTime()) / 1000) : 0;
        TutorialConditions::Tutorial const tutorial = m_pages.key(page, TutorialConditions::EditorStarted);
        if (m_statistics.contains(tutorial))
            StatHelper::sendTutorialClosed(page->tutorialName().toStdString(), seconds, m_closeTrigger);
        // A page still shown under this one takes the keyboard back and keeps the player held.
        bool otherShown = false;
        for (TutorialWidget* other : qAsConst(m_pages)) {
            if (other != page && other->isVisible()) {
                other->setFocus(Qt::OtherFocusReason);
                otherShown = true;
                break;
            }
        }
        if (!otherShown) {
            QCoreApplication::instance()->removeEventFilter(m_pictureClicks);
            if (m_provider->composition())
                m_provider->setComposition(nullptr);
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
