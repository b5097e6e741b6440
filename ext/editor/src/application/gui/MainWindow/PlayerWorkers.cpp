#include "gui/MainWindow/PlayerWorkers.h"

#include "ui_MainWindow.h"
#include "util/Actions/ControlAvailabilityController.h"

#include "Player/PlayerView.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>

namespace {

// The widget's own actions first, then its children's, depth first in child order.
void parseActions(QObject* object, QList<QAction*>& actions)
{
    if (auto* widget = qobject_cast<QWidget*>(object))
        actions += widget->actions();
    for (QObject* child : object->children())
        parseActions(child, actions);
}

} // namespace

MainWindow::FreeStandingPlayerWorker::FreeStandingPlayerWorker(MainWindow* window, QWidget* playerFrame)
    : PubSub::Agent("MainWindow::FreeStandingPlayerWorker")
    , QObject(window)
    , m_window(window)
    , m_playerFrame(playerFrame)
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &FreeStandingPlayerWorker::handleAppStateChanged);
}

MainWindow::FreeStandingPlayerWorker::~FreeStandingPlayerWorker()
{
    if (m_output) {
        unsubscribe(m_output);
        forget(m_output);
    }
}

void MainWindow::FreeStandingPlayerWorker::setVideoDevice(Device::Output<Media::Video> const* output)
{
    if (m_output) {
        forget(m_output);
        unsubscribe(m_output);
    }
    m_output = output;
    if (output) {
        observe(output);
        subscribe(output);
    }
}

void MainWindow::FreeStandingPlayerWorker::notify(Device::FreestandingPlayerRequest const& request)
{
    makeFree(request.freestanding);
}

void MainWindow::FreeStandingPlayerWorker::makeFree(bool free)
{
    if (!free) {
        if (m_freestanding)
            m_freestanding->close();
        return;
    }
    // A second window would take the frame's layout, which it no longer has, and lose the player.
    if (m_freestanding || !m_playerFrame->layout())
        return;

    auto* player = new QWidget(m_window);
    m_freestanding = player;
    player->setWindowTitle(m_window->windowTitle());
    connect(m_window, &QWidget::windowTitleChanged, player, &QWidget::setWindowTitle);
    player->setWindowFlags(
        Qt::Window | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    player->setWindowFlags(player->windowFlags() | Qt::WindowStaysOnTopHint);
    player->setAttribute(Qt::WA_DeleteOnClose);
    player->installEventFilter(this);
    QList<QAction*> actions;
    parseActions(m_window, actions);
    player->addActions(actions);
    player->setObjectName(QStringLiteral("freeStandingPlayer"));
    player->setLayout(m_playerFrame->layout());

    if (m_output && m_output->fullScreen) {
        auto chain = change(m_output);
        chain->fullScreen = false;
    }

    player->show();
    m_playerFrame->hide();
    m_window->form()->playerView->setFullscreenEnabled(false);

    QRect const main = Vorlix::Util::GetGlobalWidgetRect(m_window);
    QRect const own = Vorlix::Util::GetGlobalWidgetRect(player);
    int const x = (main.left() + main.right()) / 2 - (own.right() - own.left()) / 2;
    int const y = (main.top() + main.bottom()) / 2 - (own.bottom() - own.top()) / 2;
    player->move(x, y);

    m_window->controlAvailability()->setPlayerFreestanding(true);
    publish(Device::FreestandingPlayerNotification(m_output, true));
    emit freestandingPlayerChanged(m_freestanding);
}

bool MainWindow::FreeStandingPlayerWorker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_freestanding && event->type() == QEvent::Close) {
        m_playerFrame->show();
        m_playerFrame->setLayout(m_freestanding->layout());
        m_window->controlAvailability()->setPlayerFreestanding(false);
        m_window->form()->playerView->setFullscreenEnabled(true);
        publish(Device::FreestandingPlayerNotification(m_output, false));
        emit freestandingPlayerChanged(QPointer<QWidget>());
    }
    return QObject::eventFilter(watched, event);
}

void MainWindow::FreeStandingPlayerWorker::close()
{
    if (!m_freestanding)
        return;
    m_freestanding->removeEventFilter(this);
    m_freestanding->close();
}

void MainWindow::FreeStandingPlayerWorker::handleAppStateChanged(Qt::ApplicationState state)
{
    if (!m_freestanding)
        return;
    if (state == Qt::ApplicationInactive) {
        m_geometry = m_freestanding->geometry();
        m_freestanding->setWindowFlags(m_freestanding->windowFlags() & ~Qt::WindowStaysOnTopHint);
        m_freestanding->show();
    } else if (state == Qt::ApplicationActive) {
        m_freestanding->setWindowFlags(m_freestanding->windowFlags() | Qt::WindowStaysOnTopHint);
        m_freestanding->show();
        m_freestanding->setGeometry(m_geometry);
    }
}

MainWindow::EmbeddedPlayerWorker::EmbeddedPlayerWorker(MainWindow* window, QWidget* playerFrame)
    : PubSub::Agent("MainWindow::EmbeddedPlayerWorker")
    , QObject(window)
    , m_window(window)
    , m_playerFrame(playerFrame)
{ }

MainWindow::EmbeddedPlayerWorker::~EmbeddedPlayerWorker()
{
    if (m_output)
        PubSub::Subscriber<Device::EmbeddedPlayerRequest, Device::ReleaseEmbeddedPlayerRequest>::unsubscribe(m_output);
}

void MainWindow::EmbeddedPlayerWorker::setVideoDevice(Device::Output<Media::Video> const* output)
{
    using Requests = PubSub::Subscriber<Device::EmbeddedPlayerRequest, Device::ReleaseEmbeddedPlayerRequest>;
    if (m_output)
        Requests::unsubscribe(m_output);
    m_output = output;
    if (output)
        Requests::subscribe(output);
}

void MainWindow::EmbeddedPlayerWorker::notify(Device::EmbeddedPlayerRequest const& request)
{
    makeEmbedded(request.host, request.part);
}

void MainWindow::EmbeddedPlayerWorker::notify(Device::ReleaseEmbeddedPlayerRequest const&)
{
    release();
}

void MainWindow::EmbeddedPlayerWorker::makeEmbedded(QWidget* host, Device::EmbeddedPlayerRequest::PlayerPart part)
{
    // A null host is fine: the borrower puts the container into a layout of its own.
    if (m_container)
        return;
    QWidget* holder = m_freestanding ? m_freestanding.data() : m_playerFrame.data();
    if (!holder)
        return;
    QWidget* source = holder;
    if (part == Device::EmbeddedPlayerRequest::PlayerView) {
        auto* view = holder->findChild<PlayerView*>();
        source = view ? view->parentWidget() : nullptr;
    }
    if (!source || !source->layout())
        return;
    m_holder = holder;
    m_layoutSource = source;

    auto* container = new QWidget(host, Qt::WindowFlags());
    container->setObjectName(QStringLiteral("embeddedPlayer"));
    container->setLayout(source->layout());
    m_container = container;

    holder->hide();
    m_window->form()->splitterTopPanel->update();
    m_window->repaint();

    PlayerView* view = m_window->form()->playerView;
    m_fullscreenAllowed = view->isFullscreenEnabled();
    view->setFullscreenEnabled(false);
    m_window->controlAvailability()->setPlayerEmbedded(true);
    publish(Device::EmbeddedPlayerNotification(m_output, container));
}

void MainWindow::EmbeddedPlayerWorker::release()
{
    if (!m_container || !m_layoutSource || !m_holder)
        return;
    publish(Device::EmbeddedPlayerNotification(m_output, nullptr));

    bool const maximized = m_holder->isMaximized();
    m_holder->showNormal();
    if (maximized)
        m_holder->showMaximized();

    delete m_layoutSource->layout();
    m_layoutSource->setLayout(m_container->layout());

    m_window->controlAvailability()->setPlayerEmbedded(false);
    m_window->form()->playerView->setFullscreenEnabled(m_fullscreenAllowed);

    m_layoutSource = nullptr;
    m_holder = nullptr;
    m_container->deleteLater();
    m_container = nullptr;
}
