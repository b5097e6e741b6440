#include "util/Tutorials/TutorialHandler.h"

#include "util/Tutorials/TOverlayWidget.h"

#include "AppEvents/Messages.h"
#include "CompositionProvider.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

template <> QString TOverlayWidget<TutorialEditorStart>::tutorialName() const
{
    return QStringLiteral("PAGE_1");
}

template <> QString TOverlayWidget<TutorialClipsAvailable>::tutorialName() const
{
    return QStringLiteral("PAGE_2");
}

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
}

TutorialHandler::~TutorialHandler() = default;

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

bool TutorialHandler::eventFilter(QObject* watched, QEvent* event)
{
    auto* page = qobject_cast<TutorialWidget*>(watched);
    if (!page)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_closeTrigger = 2;
        page->close();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_closeTrigger = 1;
            page->close();
        }
        break;
    case QEvent::FocusOut:
        // The page keeps the keyboard while it is visible.
        if (page->isVisible())
            page->setFocus(Qt::OtherFocusReason);
        break;
    case QEvent::Show:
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
        if (m_provider->composition())
            m_provider->setComposition(nullptr);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
