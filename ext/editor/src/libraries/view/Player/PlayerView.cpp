#include "Player/PlayerView.h"

#include "Player/PlayerSceneView.h"

#include "DragAndDropHandler.h"
#include "Media/Video.h"
#include "Playback/Object.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QWidget* centredPage(const char* name, QLabel* label)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QGridLayout(page);
    layout->setSpacing(0);
    layout->addWidget(label, 0, 0, Qt::AlignCenter);
    return page;
}

} // namespace

PlayerView::PlayerView(QWidget* parent)
    : PubSub::Agent("PlayerView")
    , QWidget(parent)
{
    setObjectName(QStringLiteral("PlayerView"));
    m_loadingTimer = new QTimer(this);
    m_loadingTimer->setSingleShot(true);
    m_loadingTimer->setInterval(1000);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_5"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("playerStackedWidget"));
    layout->addWidget(m_pages, 1);

    m_logoLabel = new QLabel;
    m_logoLabel->setObjectName(QStringLiteral("playerEmptyLabel"));
    m_pages->addWidget(centredPage("emptyPage", m_logoLabel));
    auto* noVideoLabel = new QLabel;
    noVideoLabel->setObjectName(QStringLiteral("playerNoVideoLabel"));
    m_pages->addWidget(centredPage("noVideoPage", noVideoLabel));

    auto* videoPage = new QWidget;
    videoPage->setObjectName(QStringLiteral("videoPage"));
    auto* videoLayout = new QVBoxLayout(videoPage);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    m_container = new QFrame(videoPage);
    m_container->setObjectName(QStringLiteral("playerContainer"));
    m_container->setFrameShape(QFrame::NoFrame);
    m_container->setFrameShadow(QFrame::Raised);
    m_container->setLineWidth(0);
    auto* containerLayout = new QVBoxLayout(m_container);
    containerLayout->setSpacing(0);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    videoLayout->addWidget(m_container);
    m_pages->addWidget(videoPage);

    m_loadingLabel = new QLabel;
    m_loadingLabel->setObjectName(QStringLiteral("playerLoadingLabel"));
    m_pages->addWidget(centredPage("loadingPage", m_loadingLabel));
    retranslate();

    auto* scenePage = new QWidget;
    scenePage->setObjectName(QStringLiteral("scenePage"));
    auto* sceneLayout = new QVBoxLayout(scenePage);
    sceneLayout->setContentsMargins(0, 0, 0, 0);
    m_sceneView = new PlayerSceneView(scenePage);
    m_sceneView->setObjectName(QStringLiteral("sceneView"));
    sceneLayout->addWidget(m_sceneView, 1);
    m_pages->addWidget(scenePage);
    m_pages->setCurrentIndex(VideoPage);

    Device::View<VideoOutput>::doAdd(&m_output, true);
    connect(m_sceneView, &PlayerSceneView::editModeChanged, this, &PlayerView::onSceneEditModeChanged);
    Connection::View<VideoOutput, QFrame>::addConnection(&m_output, m_container);
    Connection::View<VideoOutput, QObject>::addConnection(&m_output, this);
    m_container->installEventFilter(this);
    m_pages->installEventFilter(this);
    m_pages->setAcceptDrops(true);
    updateView();
    // Asked when the active window changes, not polled: an idle player must not wake the program.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &PlayerView::fixFocus, Qt::QueuedConnection);
    connect(m_loadingTimer, &QTimer::timeout, this, &PlayerView::showLoadingPage);
    updatePlaceholder();
}

PlayerView::~PlayerView()
{
    m_loadingTimer->stop();
    if (m_playback)
        playbackForget(m_playback);
    Connection::View<VideoOutput, QObject>::removeConnection(&m_output, this);
    Connection::View<VideoOutput, QFrame>::removeConnection(&m_output, m_container);
    Device::View<VideoOutput>::doRemove(&m_output);
    if (m_container && !m_container->parent())
        m_container->deleteLater();
}

PlayerSceneView* PlayerView::sceneView() const
{
    return m_sceneView;
}

int PlayerView::currentPage() const
{
    return m_pages->currentIndex();
}

void PlayerView::show(int page)
{
    m_pages->setCurrentIndex(page);
}

void PlayerView::setPlayback(Playback::Object const* playback)
{
    if (m_playback && m_playback != playback)
        playbackForget(m_playback);
    if (playback != m_output.playback) {
        auto chain = Device::View<VideoOutput>::change(&m_output);
        chain->playback = playback;
    }
    m_playback = playback;
    updateView();
    if (playback)
        playbackObserve(playback);
}

void PlayerView::updateView()
{
    if (m_firstUpdate) {
        m_firstUpdate = false;
        m_lastFullScreen = m_output.fullScreen;
    } else if (m_output.fullScreen != m_lastFullScreen) {
        m_lastFullScreen = m_output.fullScreen;
        emit fullscreenChanged(m_output.fullScreen);
    }
    if (m_sceneEditMode) {
        m_loadingTimer->stop();
        if (currentPage() == ScenePage)
            return;
        if (m_playback && m_playback->state == Playback::Object::Playing) {
            auto chain = Playback::Details::ObjectViewBase::change(m_playback);
            chain->state = Playback::Object::Stopped;
        }
        if (m_output.initialized)
            show(ScenePage);
        update();
        return;
    }
    if (m_output.fullScreen) {
        if (m_output.initialized)
            show(EmptyPage);
        return;
    }
    if (!m_playback || (!m_playback->video && !m_playback->audio)) {
        if (m_output.initialized)
            show(EmptyPage);
        m_loadingTimer->stop();
        return;
    }
    if (m_playback->isWaiting && (m_output.initialized || !m_playback->video)) {
        if (!m_loadingTimer->isActive())
            m_loadingTimer->start();
        return;
    }
    m_loadingTimer->stop();
    if (m_playback->video)
        show(VideoPage);
    else if (m_output.initialized)
        show(NoVideoPage);
}

void PlayerView::toggleFullScreen()
{
    if (!m_fullScreenEnabled)
        return;
    auto chain = Device::View<VideoOutput>::change(&m_output);
    chain->fullScreen = !m_output.fullScreen;
}

void PlayerView::setFullscreenEnabled(bool enabled)
{
    m_fullScreenEnabled = enabled;
    if (m_output.fullScreen) {
        auto chain = Device::View<VideoOutput>::change(&m_output);
        chain->fullScreen = false;
    }
}

QColor PlayerView::paddingColor() const
{
    QColor colour = QColor::fromRgba(m_output.paddingColor);
    colour.setAlpha(255);
    return colour;
}

void PlayerView::setPaddingColor(QColor const& colour)
{
    if (m_output.paddingColor == colour.rgba())
        return;
    auto chain = Device::View<VideoOutput>::change(&m_output);
    chain->paddingColor = colour.rgba();
}

void PlayerView::showLoadingPage()
{
    if (m_output.initialized)
        show(LoadingPage);
}

void PlayerView::openPage(int page)
{
    if (page == VideoPage || m_output.initialized)
        show(page);
}

void PlayerView::retranslate()
{
    m_loadingLabel->setText(tr("Loading..."));
}

void PlayerView::updatePlaceholder()
{
    // Each translation names its own logo picture.
    m_logoLabel->setPixmap(QPixmap(QStringLiteral(":/icons/Player/player_logo_%1.png")
                                       .arg(QCoreApplication::translate("QObject", "currentLocale"))));
}

void PlayerView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        updatePlaceholder();
    }
    QWidget::changeEvent(event);
}

void PlayerView::fixFocus()
{
    // A container made a window of its own would keep the keyboard from the main window.
    if (QApplication::activeWindow() == m_container)
        window()->setFocus(Qt::OtherFocusReason);
}

void PlayerView::onSceneEditModeChanged(bool mode)
{
    m_sceneEditMode = mode;
    updateView();
}

bool PlayerView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (m_doubleClickPending) {
            m_doubleClickPending = false;
            emit mouseDoubleClicked();
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_doubleClickPending = true;
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_output.fullScreen)
            QTimer::singleShot(0, this, &PlayerView::toggleFullScreen);
        break;
    case QEvent::Close:
        if (m_output.fullScreen)
            QTimer::singleShot(0, this, &PlayerView::toggleFullScreen);
        break;
    default:
        if (m_dragAndDrop)
            m_dragAndDrop->handleEvent(this, event);
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PlayerView::setDragAndDropHandler(DragAndDropHandler* handler)
{
    m_dragAndDrop = handler;
}

void PlayerView::outputAdded(VideoOutput const*)
{
    updateView();
}

void PlayerView::outputChanged(VideoOutput const* output, VideoOutput const* before, VideoOutput const* after)
{
    Device::View<VideoOutput>::outputChanged(output, before, after);
    updateView();
}

void PlayerView::outputRemoved(VideoOutput const*)
{
    updateView();
}

void PlayerView::deviceInitialized(VideoOutput const*)
{
    updateView();
}

void PlayerView::playbackAdded(Playback::Object const*)
{
    updateView();
}

void PlayerView::playbackChanged(
    Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after)
{
    Playback::View::playbackChanged(playback, before, after);
    updateView();
}

void PlayerView::playbackRemoved(Playback::Object const* playback)
{
    if (playback == m_playback)
        m_playback = nullptr;
    updateView();
}
