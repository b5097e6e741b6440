#include "Timeline/TimelineWidget.h"

#include "Timeline/RulerProvider.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineRuler.h"
#include "Timeline/TimelineScene.h"

#include "Format.h"

#include "Timeline/AddRequests.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <QEvent>
#include <QGridLayout>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

TimelineWidget::TimelineWidget(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TimelineWidget"));
    resize(963, 402);
    setLineWidth(0);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* rulerFrame = new QFrame(this);
    rulerFrame->setObjectName(QStringLiteral("rulerBackgroundFrame"));
    rulerFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rulerFrame->setFrameShape(QFrame::NoFrame);
    rulerFrame->setFrameShadow(QFrame::Raised);
    rulerFrame->setLineWidth(0);
    layout->addWidget(rulerFrame);
    auto* grid = new QGridLayout(rulerFrame);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(0);
    grid->setContentsMargins(62, 0, 0, 0);
    m_ruler = new TimelineRuler(rulerFrame);
    m_ruler->setObjectName(QStringLiteral("ruler"));
    m_ruler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_ruler->setMinimumSize(0, 23);
    m_ruler->setMaximumSize(16777215, 40);
    grid->addWidget(m_ruler, 0, 0, 1, 1);
    m_view = new TimelineGraphicsView(this);
    m_view->setObjectName(QStringLiteral("timelineView"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_view->setMouseTracking(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setLineWidth(0);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->setResizeAnchor(QGraphicsView::AnchorViewCenter);
    m_view->setProperty("tutorialID", QStringLiteral("timelineView"));
    layout->addWidget(m_view);

    m_scene = new TimelineScene(m_view);
    m_ruler->setTimelineStyle(m_view);
    m_rulerProvider = new RulerProvider(this);
    m_ruler->setRuler(m_rulerProvider->ruler());
    m_scene->setRuler(m_rulerProvider->ruler());

    connect(m_scene, &TimelineScene::playbackStopRequested, this, &TimelineWidget::playbackStopRequested);
    connect(m_scene, &TimelineScene::playbackToggleRequested, this, &TimelineWidget::playbackToggleRequested);
    connect(m_scene, &TimelineScene::playbackPlayAllRequested, this, &TimelineWidget::playbackPlayAllRequested);
    connect(m_scene, &TimelineScene::splitRequested, this, &TimelineWidget::splitRequested);
    connect(m_scene, &TimelineScene::showFileRequested, this, &TimelineWidget::showFileRequested);
    connect(m_scene, &TimelineScene::fileInfoRequested, this, &TimelineWidget::fileInfoRequested);
    connect(m_scene, &TimelineScene::transitionSelected, this, &TimelineWidget::transitionSelected);
    connect(m_scene, &TimelineScene::transitionInspectorRequested, this, &TimelineWidget::transitionInspectorRequested);
    connect(m_scene, &TimelineScene::clipEditRequested, this, &TimelineWidget::clipEditRequested);
    connect(m_scene, &TimelineScene::editStarted, this, &TimelineWidget::editStarted);
    connect(m_scene, &TimelineScene::editFinished, this, &TimelineWidget::editFinished);
    connect(m_scene, &TimelineScene::focusRequested, this, &TimelineWidget::focusRequested);
    connect(m_scene, &TimelineScene::animationRequested, this, &TimelineWidget::animationRequested);
    connect(m_view, &TimelineGraphicsView::focusRequested, this, &TimelineWidget::focusRequested);
    connect(m_ruler, &TimelineRuler::focusRequested, this, &TimelineWidget::focusRequested);
    connect(m_scene, &TimelineScene::beatDetectionRequested, this, &TimelineWidget::beatDetectionRequested);
    connect(m_scene, &TimelineScene::panAndZoomRequested, this, &TimelineWidget::panAndZoomRequested);

    m_view->setScene(m_scene);
    m_ruler->setScrollBar(m_view->horizontalScrollBar());

    for (qint64 interval : {40, 100, 250, 500, 750, 1000, 1500, 2000, 3000, 4000, 5000, 7000, 10000, 15000, 20000,
             30000, 60000, 90000, 120000, 180000, 240000, 300000, 420000, 600000, 900000, 1200000, 1800000, 3600000})
        m_scales[interval] = double(interval) / 100.0;

    connect(m_scene, &TimelineScene::scaleToFit, this, &TimelineWidget::scaleToFit);
    connect(m_scene, &TimelineScene::scaleDefault, this, [this] { setScale(defaultScale()); });
    connect(m_view, &TimelineGraphicsView::scaleChanged, this, [this](int diff) {
        // One step whatever the size of the turn.
        if (diff > 0)
            zoomIn();
        else if (diff < 0)
            zoomOut();
    });

    auto const shortcut = [this](QKeySequence const& keys, Qt::ShortcutContext context, void (TimelineWidget::*slot)()) {
        auto* made = new QShortcut(keys, this);
        made->setContext(context);
        connect(made, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::SelectAll, Qt::WidgetShortcut, &TimelineWidget::selectAll);
    shortcut(QKeySequence::Delete, Qt::WidgetShortcut, &TimelineWidget::remove);
    // Adding a key frame works from any window of the application.
    shortcut(QKeySequence(Qt::CTRL + Qt::Key_T), Qt::ApplicationShortcut, &TimelineWidget::addKeyFrame);
    shortcut(QKeySequence(Qt::Key_Backspace), Qt::WidgetShortcut, &TimelineWidget::remove);
    shortcut(QKeySequence(Qt::CTRL + Qt::Key_Backspace), Qt::WidgetShortcut, &TimelineWidget::remove);
    retranslate();
}

void TimelineWidget::retranslate()
{
    m_view->setAccessibleName(tr("Timeline"));
    m_ruler->setAccessibleName(tr("Time ruler"));
}

TimelineWidget::~TimelineWidget()
{
    // The scene goes while its view, whose look the items read, still exists.
    m_view->setScene(nullptr);
    delete m_scene;
}

void TimelineWidget::setTimeline(Timeline::Object const* timeline)
{
    m_scene->setTimeline(timeline);
    m_ruler->setObject(timeline);
}

Timeline::Object const* TimelineWidget::timeline() const
{
    return m_scene->timeline();
}

void TimelineWidget::setSupportedFileExtensions(QSet<QString> const& videoAndPictures, QSet<QString> const& music)
{
    m_videoAndPictures = videoAndPictures;
    m_music = music;
    m_scene->setSupportedFileExtensions(videoAndPictures, music);
}

QList<QAction*> TimelineWidget::menuActions() const
{
    return m_scene->menuActions();
}

QMenu* TimelineWidget::toolMenu()
{
    return m_scene->toolMenu();
}

QPair<qint64, double> TimelineWidget::currentScale() const
{
    auto it = m_scales.begin();
    std::advance(it, scalesCount() - 1 - m_currentScale);
    return {it->first, it->second};
}

void TimelineWidget::scrollToBegin()
{
    m_view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
}

void TimelineWidget::addFiles(QStringList files)
{
    m_scene->addFiles(files);
}

void TimelineWidget::remove()
{
    m_scene->remove();
}

void TimelineWidget::copy()
{
    m_scene->copy();
}

void TimelineWidget::cut()
{
    m_scene->cut();
}

void TimelineWidget::paste()
{
    m_scene->paste();
}

void TimelineWidget::freeze()
{
    m_scene->freeze();
}

void TimelineWidget::selectAll()
{
    m_scene->selectAll();
}

void TimelineWidget::addKeyFrame()
{
    m_scene->addKeyFrame();
}

void TimelineWidget::zoomIn()
{
    setScale(m_currentScale + 1);
}

void TimelineWidget::zoomOut()
{
    setScale(m_currentScale - 1);
}

void TimelineWidget::setScale(int index)
{
    m_currentScale = std::clamp(index, 0, scalesCount() - 1);
    QPair<qint64, double> const step = currentScale();
    m_ruler->setScaleFactor(step.second);
    m_ruler->setBigIntervalTime(step.first);
    m_scene->setScaleFactor(step.second);
    emit scaleChanged(m_currentScale);
    emit scaleChanged(Format::formatSignificant(step.first));
}

void TimelineWidget::scaleToFit(qint64 duration)
{
    // The most zoomed-in step that shows the whole duration in fewer than ten big intervals.
    qint64 const tenth = duration / 10;
    auto const wider = m_scales.upper_bound(tenth);
    int index = 0;
    if (wider != m_scales.end())
        index = int(std::distance(wider, m_scales.end())) - 1;
    setScale(index);
}

void TimelineWidget::requestFocus()
{
    emit focusRequested();
}

void TimelineWidget::updateSpacing()
{
    int const x = m_ruler->mapTo(this, QPoint(0, 0)).x();
    m_scene->setLeftHeaderSpace(x);
    m_ruler->setBeginPadding(m_view->sceneBeginPadding());
    m_ruler->setLeftMargin(x);
}

void TimelineWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    updateSpacing();
}

void TimelineWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateSpacing();
}

void TimelineWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    emit focusRequested();
}

void TimelineWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        m_scene->retranslate();
        emit scaleChanged(Format::formatSignificant(currentScale().first));
    }
    QFrame::changeEvent(event);
}
