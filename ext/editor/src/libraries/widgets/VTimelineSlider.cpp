#include "VTimelineSlider.h"

#include "DisplayFormat.h"

#include <QMouseEvent>
#include <QTime>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Nearest integer, halves up.
qint64 roundHalfUp(double value)
{
    return qint64(std::floor(value + 0.5));
}

} // namespace

struct VTimelineSlider::Impl
{
    qlonglong startTime = 0;
    qlonglong endTime = 0;
    qlonglong leftBound = -1;
    qlonglong rightBound = -1;
    qlonglong time = 0;
    QString styleTag;
    QStringList displayFormatList;
    BoundingMode mode = ZoomToBounds;

    bool hasLeft() const { return leftBound >= 0; }
    bool hasRight() const { return rightBound >= 0; }
    qlonglong spanStart() const { return hasLeft() && mode == ZoomToBounds ? leftBound : startTime; }
    qlonglong spanEnd() const { return hasRight() && mode == ZoomToBounds ? rightBound : endTime; }
};

VTimelineSlider::VTimelineSlider(QWidget* parent)
    : VSlider(parent)
    , d(std::make_unique<Impl>())
{
    connect(this, &QAbstractSlider::sliderMoved, this, &VTimelineSlider::updateTime);
    connect(this, &QAbstractSlider::valueChanged, this, &VTimelineSlider::updateTime);
    setRange(0, 1000);
    setMouseTracking(true);
}

VTimelineSlider::~VTimelineSlider() = default;

qlonglong VTimelineSlider::startTime() const
{
    return d->startTime;
}
qlonglong VTimelineSlider::endTime() const
{
    return d->endTime;
}
qlonglong VTimelineSlider::leftBound() const
{
    return d->leftBound;
}
qlonglong VTimelineSlider::rightBound() const
{
    return d->rightBound;
}
qlonglong VTimelineSlider::time() const
{
    return d->time;
}
VTimelineSlider::BoundingMode VTimelineSlider::boundingMode() const
{
    return d->mode;
}
QString VTimelineSlider::styleTag() const
{
    return d->styleTag;
}
void VTimelineSlider::setStyleTag(const QString& tag)
{
    d->styleTag = tag;
}
QStringList VTimelineSlider::displayFormatList() const
{
    return d->displayFormatList;
}
void VTimelineSlider::setDisplayFormatList(const QStringList& formats)
{
    d->displayFormatList = formats;
}

void VTimelineSlider::setTimeRange(qlonglong start, qlonglong end)
{
    setStartTime(start);
    setEndTime(end);
}

void VTimelineSlider::setStartTime(qlonglong time)
{
    if (time == d->startTime)
        return;
    d->startTime = time;
    if (VSliderThumb* thumb = defaultThumb()) {
        if (d->hasLeft())
            thumb->setMinimum(time2position(d->leftBound));
        if (d->hasRight())
            thumb->setMaximum(time2position(d->rightBound));
    }
    setValue(time2position(d->time));
}

void VTimelineSlider::setEndTime(qlonglong time)
{
    if (time == d->endTime)
        return;
    d->endTime = time;
    if (VSliderThumb* thumb = defaultThumb()) {
        if (d->hasLeft())
            thumb->setMinimum(time2position(d->leftBound));
        if (d->hasRight())
            thumb->setMaximum(time2position(d->rightBound));
    }
    setValue(time2position(d->time));
}

void VTimelineSlider::setBoundRange(qlonglong left, qlonglong right)
{
    if (left != d->leftBound) {
        d->leftBound = left;
        if (VSliderThumb* thumb = defaultThumb())
            thumb->setMinimum(time2position(left));
        setValue(time2position(d->time));
    }
    if (right != d->rightBound) {
        d->rightBound = right;
        if (VSliderThumb* thumb = defaultThumb())
            thumb->setMaximum(time2position(right));
        setValue(time2position(d->time));
    }
}

void VTimelineSlider::setLeftBound(qlonglong left)
{
    setBoundRange(left, d->rightBound);
}

void VTimelineSlider::setRightBound(qlonglong right)
{
    setBoundRange(d->leftBound, right);
}

void VTimelineSlider::removeBoundRange()
{
    d->leftBound = -1;
    d->rightBound = -1;
    if (VSliderThumb* thumb = defaultThumb()) {
        thumb->setMinimum(minimum());
        thumb->setMaximum(maximum());
    }
}

void VTimelineSlider::setBoundingMode(BoundingMode mode)
{
    d->mode = mode;
}

void VTimelineSlider::setTime(qlonglong time)
{
    setValue(time2position(time));
}

void VTimelineSlider::reset()
{
    {
        const QSignalBlocker sliderBlocker(this);
        setValue(0);
    }
    // With the slider's signals blocked the default thumb would stay behind; bring it along quietly.
    if (VSliderThumb* thumb = defaultThumb()) {
        const QSignalBlocker thumbBlocker(thumb);
        thumb->setValue(0);
    }
    d->time = 0;
}

int VTimelineSlider::time2position(qlonglong time) const
{
    qlonglong t = std::max(d->startTime, std::min(time, d->endTime));
    if (d->hasLeft())
        t = std::max(t, d->leftBound);
    if (d->hasRight())
        t = std::min(t, d->rightBound);

    const qlonglong s0 = d->spanStart();
    const qlonglong s1 = d->spanEnd();
    if (s1 == s0)
        return 0;
    const double range = double(qint64(maximum()) - minimum());
    // Multiplying first keeps exact halves exact (5015 of 10000 is position 501.5, not 501.4999...).
    return int(roundHalfUp(double(t - s0) * range / double(s1 - s0)));
}

qlonglong VTimelineSlider::position2time(int position) const
{
    const int p = qBound(minimum(), position, maximum());
    const VSliderThumb* thumb = defaultThumb();
    if (d->hasLeft() && thumb && p == thumb->minimum())
        return d->leftBound;
    if (d->hasRight() && thumb && p == thumb->maximum())
        return d->rightBound;

    const qlonglong s0 = d->spanStart();
    const qlonglong s1 = d->spanEnd();
    const qint64 range = qint64(maximum()) - minimum();
    if (range == 0)
        return s0;
    return s0 + roundHalfUp(double(p) * double(s1 - s0) / double(range));
}

void VTimelineSlider::updateTime(int position)
{
    const qlonglong time = position2time(position);
    if (time != d->time) {
        d->time = time;
        emit timeChanged(time);
    }
}

QString VTimelineSlider::hoverText(int x) const
{
    const int g = grooveOffset();
    const int length = width() - 2 * g;
    double fraction = 0.0;
    if (x - g > length)
        fraction = 1.0;
    else if (x - g < 0 || length <= 0)
        fraction = 0.0;
    else
        fraction = double(x - g) / length;

    const qint64 msecs = qint64(std::trunc(fraction * double(d->spanEnd() - d->spanStart())));
    const QTime shown = QTime(0, 0, 0).addSecs(int(msecs / 1000));
    QString format = QStringLiteral("hh:mm:ss");
    if (!d->displayFormatList.isEmpty()) {
        const QString chosen = DisplayFormat::choose(shown, d->displayFormatList);
        if (!chosen.isEmpty())
            format = chosen;
    }
    return shown.toString(format);
}

void VTimelineSlider::mouseMoveEvent(QMouseEvent* event)
{
    const QString text = hoverText(qRound(event->localPos().x()));
    QToolTip::showText(event->globalPos(), text, this, rect());
    VSlider::mouseMoveEvent(event);
}
