#include "Timeline/TimelineWidget.h"

#include "Format.h"
#include "Timeline/AddRequests.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace {

// Rows drawn for the track kinds, top to bottom.
constexpr int kTracks[] = {80, 32, 16, 48, 64, 96};
constexpr int kRowHeight = 32;
constexpr int kHeaderWidth = 62;

} // namespace

TimelineWidget::TimelineWidget(QWidget* parent)
    : PubSub::Agent("TimelineWidget")
    , QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TimelineWidget"));
    setLineWidth(0);
    setMinimumHeight(kRowHeight * 6);
    for (qint64 interval : {40, 100, 250, 500, 750, 1000, 1500, 2000, 3000, 4000, 5000, 7000, 10000, 15000, 20000,
             30000, 60000, 90000, 120000, 180000, 240000, 300000, 420000, 600000, 900000, 1200000, 1800000, 3600000})
        m_scales[interval] = double(interval) / 100.0;
}

TimelineWidget::~TimelineWidget()
{
    if (m_timeline)
        Timeline::View::timelineForget(m_timeline);
}

void TimelineWidget::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline == timeline)
        return;
    if (m_timeline)
        Timeline::View::timelineForget(m_timeline);
    m_timeline = timeline;
    if (timeline)
        Timeline::View::timelineObserve(timeline);
    update();
}

void TimelineWidget::setSupportedFileExtensions(QSet<QString> const& videoAndPictures, QSet<QString> const& music)
{
    m_videoAndPictures = videoAndPictures;
    m_music = music;
}

QList<QAction*> TimelineWidget::menuActions() const
{
    return {};
}

QMenu* TimelineWidget::toolMenu()
{
    if (!m_toolMenu) {
        m_toolMenu = new QMenu(this);
        m_toolMenu->setTitle(tr("Edit Item"));
    }
    return m_toolMenu;
}

QPair<qint64, double> TimelineWidget::currentScale() const
{
    auto it = m_scales.begin();
    std::advance(it, scalesCount() - 1 - m_currentScale);
    return {it->first, it->second};
}

void TimelineWidget::scrollToBegin()
{
    m_offset = 0;
    update();
}

void TimelineWidget::addFiles(QStringList files)
{
    if (!m_timeline)
        return;
    for (QString const& file : files) {
        Types::String const path(file);
        publish(Timeline::FileAddRequest(m_timeline, &path));
    }
    if (!files.isEmpty())
        requestFocus();
}

void TimelineWidget::remove()
{ }

void TimelineWidget::copy()
{ }

void TimelineWidget::cut()
{ }

void TimelineWidget::paste()
{ }

void TimelineWidget::freeze()
{ }

void TimelineWidget::selectAll()
{ }

void TimelineWidget::addKeyFrame()
{ }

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
    update();
    emit scaleChanged(m_currentScale);
    emit scaleChanged(Format::formatSignificant(currentScale().first));
}

void TimelineWidget::requestFocus()
{
    emit focusRequested();
}

void TimelineWidget::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    Timeline::View::timelineChanged(timeline, before, after);
    update();
}

void TimelineWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const double msPerPixel = currentScale().second;
    for (int row = 0; row < 6; ++row) {
        const QRect band(0, row * kRowHeight, width(), kRowHeight);
        painter.fillRect(band, row % 2 ? palette().base() : palette().alternateBase());
    }
    painter.fillRect(QRect(0, 0, kHeaderWidth, height()), palette().window());
    if (!m_timeline)
        return;
    for (auto const& [clip, timing] : m_timeline->clips) {
        const int row = int(std::find(std::begin(kTracks), std::end(kTracks), int(timing.track)) - std::begin(kTracks));
        if (row >= 6)
            continue;
        const int x = kHeaderWidth + int(timing.timestamp / msPerPixel) - m_offset;
        const int w = std::max(2, int(timing.duration / msPerPixel));
        const QRect box(x, row * kRowHeight + 3, w, kRowHeight - 6);
        painter.fillRect(box, clip->broken ? QColor(120, 40, 40) : QColor(70, 110, 160));
        painter.setPen(palette().color(QPalette::BrightText));
        if (clip->name)
            painter.drawText(box.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, *clip->name);
    }
}

void TimelineWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    emit focusRequested();
}

void TimelineWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (m_toolMenu)
            m_toolMenu->setTitle(tr("Edit Item"));
        emit scaleChanged(Format::formatSignificant(currentScale().first));
    }
    QFrame::changeEvent(event);
}
