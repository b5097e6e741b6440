#include "VSlider.h"

#include "VMagnet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

const char kDefaultThumb[] = "default";

// The base slider must draw nothing: the groove and thumbs are our own.
QString ownStyleSheet()
{
    const char* selectors[] = {"VSlider", "VSlider::handle", "VSlider::groove", "VSlider::add-page",
        "VSlider::sub-page", "VSlider::add-page:horizontal", "VSlider::sub-page:horizontal",
        "VSlider::add-page:vertical", "VSlider::sub-page:vertical"};
    QString sheet;
    for (const char* selector : selectors) {
        const QString name = QString::fromLatin1(selector);
        QString body = QStringLiteral("background:rgba(0,0,0,0); border:none;");
        if (name == QLatin1String("VSlider::handle"))
            body += QStringLiteral(" image:none;");
        else if (name != QLatin1String("VSlider"))
            body += QStringLiteral(" border-image:none;");
        sheet += name + QStringLiteral(" { ") + body + QStringLiteral(" } ");
    }
    return sheet;
}

QString grooveTemplate(Qt::Orientation orientation)
{
    QString sheet = QStringLiteral(" QSlider                    { background:rgba(0,0,0,0); } "
                                   " QSlider::groove:horizontal { width:%1; %2 } "
                                   " QSlider::handle:horizontal { image:none; border:none; background:none; } "
                                   " QSlider::add-page:horizontal { %3 } "
                                   " QSlider::sub-page:horizontal { %4 } ");
    if (orientation == Qt::Vertical) {
        sheet.replace(QLatin1String("horizontal"), QLatin1String("vertical"));
        sheet.replace(QLatin1String("{ width:"), QLatin1String("{ height:"));
    }
    return sheet;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

struct VSliderThumb::Impl
{
    VSlider* slider = nullptr;
    VMagnet* magnet = nullptr;
    QPoint pressPosition {-1, -1};
    QString name;
    QString styleTag;
    bool pressed = false;
    bool dragged = false;
    int value = 0;
    int maximum = 2147483647;
    int minimum = -2147483647 - 1;
    int zOrder = 0;
    int pointOffset = 7;
    int parentMargin = 0;
    bool selectable = true;
    bool draggable = true;
};

VSliderThumb::VSliderThumb(VSlider* slider)
    : QToolButton(slider)
    , d(std::make_unique<Impl>())
{
    d->slider = slider;
    d->value = slider ? slider->minimum() : 0;
    setFixedSize(14, 14);
    setCheckable(true);
    setMouseTracking(true);
}

VSliderThumb::~VSliderThumb()
{
    delete d->magnet;
}

VSlider* VSliderThumb::slider() const
{
    return d->slider;
}
int VSliderThumb::value() const
{
    return d->value;
}
int VSliderThumb::minimum() const
{
    return d->minimum;
}
int VSliderThumb::maximum() const
{
    return d->maximum;
}
bool VSliderThumb::hasMagnet() const
{
    return d->magnet != nullptr;
}
QString VSliderThumb::name() const
{
    return d->name;
}
void VSliderThumb::setName(const QString& name)
{
    d->name = name;
}
QString VSliderThumb::styleTag() const
{
    return d->styleTag;
}
int VSliderThumb::zOrder() const
{
    return d->zOrder;
}
int VSliderThumb::pointOffset() const
{
    return d->pointOffset;
}
int VSliderThumb::parentMargin() const
{
    return d->parentMargin;
}
bool VSliderThumb::isSelectable() const
{
    return d->selectable;
}
void VSliderThumb::setIsSelectable(bool selectable)
{
    d->selectable = selectable;
}
bool VSliderThumb::isDraggable() const
{
    return d->draggable;
}
void VSliderThumb::setIsDraggable(bool draggable)
{
    d->draggable = draggable;
}

void VSliderThumb::setValue(int value)
{
    int bounded = value;
    if (d->slider)
        bounded = qBound(d->slider->minimum(), bounded, d->slider->maximum());
    // The thumb's own maximum wins when its limits cross.
    bounded = std::max(bounded, d->minimum);
    bounded = std::min(bounded, d->maximum);

    const bool changed = bounded != d->value;
    d->value = bounded;
    if (d->slider)
        d->slider->moveThumbTo(this, d->value);
    if (changed)
        emit valueChanged(d->value);
}

void VSliderThumb::setMinimum(int minimum)
{
    d->minimum = minimum;
    setValue(d->value);
}

void VSliderThumb::setMaximum(int maximum)
{
    d->maximum = maximum;
    setValue(d->value);
}

VMagnet* VSliderThumb::magnet()
{
    if (!d->magnet)
        d->magnet = new VMagnet(d->value);
    return d->magnet;
}

void VSliderThumb::setStyleTag(const QString& tag)
{
    d->styleTag = tag;
    repolish();
}

void VSliderThumb::setZOrder(int zOrder)
{
    d->zOrder = zOrder;
    relayout();
}

void VSliderThumb::setPointOffset(int offset)
{
    d->pointOffset = offset;
    if (d->slider)
        d->slider->moveThumbTo(this, d->value);
}

void VSliderThumb::setParentMargin(int margin)
{
    d->parentMargin = margin;
    if (d->slider)
        d->slider->moveThumbTo(this, d->value);
}

void VSliderThumb::repolish()
{
    style()->unpolish(this);
    style()->polish(this);
}

void VSliderThumb::relayout()
{
    if (d->slider)
        d->slider->updateThumbLayout();
}

template <typename Handler> void VSliderThumb::withoutToggling(Handler handler)
{
    const bool checked = isChecked();
    const bool blocked = blockSignals(true);
    setCheckable(false);
    blockSignals(blocked);

    handler();

    const bool blockedAgain = blockSignals(true);
    setCheckable(true);
    setChecked(checked);
    blockSignals(blockedAgain);
}

void VSliderThumb::mousePressEvent(QMouseEvent* event)
{
    setUpdatesEnabled(false);
    withoutToggling([&] {
        if (d->draggable) {
            d->pressed = true;
            d->pressPosition = event->localPos().toPoint();
        }
        QToolButton::mousePressEvent(event);
    });
    setUpdatesEnabled(true);
}

void VSliderThumb::mouseMoveEvent(QMouseEvent* event)
{
    if (!d->pressed) {
        event->ignore();
        return;
    }
    if (!d->dragged) {
        d->dragged = true;
        emit dragStarted();
    }
    if (d->slider) {
        const QPoint inSlider = mapToParent(event->localPos().toPoint());
        const QPoint point = inSlider + QPoint(d->pointOffset, d->pointOffset) - d->pressPosition;
        int value = d->slider->pointToValue(point);
        if (d->magnet)
            value = d->magnet->moveTo(value);
        setValue(value);
    }
    QToolButton::mouseMoveEvent(event);
    event->accept();
}

void VSliderThumb::mouseReleaseEvent(QMouseEvent* event)
{
    setUpdatesEnabled(false);
    d->pressPosition = QPoint(-1, -1);
    withoutToggling([&] { QToolButton::mouseReleaseEvent(event); });
    if (d->dragged)
        emit dragFinished();
    else if (d->selectable)
        setChecked(!isChecked());
    d->pressed = false;
    d->dragged = false;
    setUpdatesEnabled(true);
}

void VSliderThumb::wheelEvent(QWheelEvent* event)
{
    if (isChecked())
        emit stepped(event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x());
    event->accept();
}

void VSliderThumb::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        emit stepped(-120);
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Right:
        emit stepped(120);
        event->accept();
        return;
    default:
        event->ignore();
        QToolButton::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------------------------

struct VSlider::Impl
{
    // Guarded: until the first rendering it belongs to our parent, which may delete it first.
    QPointer<QSlider> renderSlider;
    VSliderThumb* selectedThumb = nullptr;
    VSliderThumb* defaultThumb = nullptr;
    QList<Range> ranges;
    QMap<QString, VSliderThumb*> thumbs;
    bool dragging = false;
    bool guard = false;
    bool dirty = true;
    QPixmap emptyPicture;
    QPixmap normalPicture;
    QPixmap selectedPicture;
    QPixmap borderPicture;
    int grooveOffset = 6;
    QString grooveEmptyStyle;
    QString grooveNormalStyle;
    QString grooveSelectedStyle;
    QString grooveBorderStyle;
    QString addPageStyle;
    QString subPageStyle;
};

namespace {

// Re-entrance guard for the value mirroring between the slider and its default thumb.
class GuardScope
{
public:
    explicit GuardScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~GuardScope() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

VSlider::VSlider(QWidget* parent)
    : QSlider(Qt::Vertical, parent)
    , d(std::make_unique<Impl>())
{
    d->renderSlider = new QSlider(parent);
    d->renderSlider->hide();
    setStyleSheet(ownStyleSheet());
    addThumb(QString::fromLatin1(kDefaultThumb));
}

VSlider::~VSlider()
{
    // Thumbs go first: their signals reach slots that use our state.
    const auto thumbs = d->thumbs;
    d->thumbs.clear();
    d->selectedThumb = d->defaultThumb = nullptr;
    qDeleteAll(thumbs);
    delete d->renderSlider.data();
}

VSliderThumb* VSlider::thumb(const QString& name) const
{
    return d->thumbs.value(name);
}
QMap<QString, VSliderThumb*> VSlider::thumbs() const
{
    return d->thumbs;
}
VSliderThumb* VSlider::defaultThumb() const
{
    return d->defaultThumb;
}
VSliderThumb* VSlider::selectedThumb() const
{
    return d->selectedThumb;
}
QList<VSlider::Range> VSlider::ranges() const
{
    return d->ranges;
}
int VSlider::grooveOffset() const
{
    return d->grooveOffset;
}
bool VSlider::isBackgroundDirty() const
{
    return d->dirty;
}
QString VSlider::grooveEmptyStyle() const
{
    return d->grooveEmptyStyle;
}
QString VSlider::grooveNormalStyle() const
{
    return d->grooveNormalStyle;
}
QString VSlider::grooveSelectedStyle() const
{
    return d->grooveSelectedStyle;
}
QString VSlider::grooveBorderStyle() const
{
    return d->grooveBorderStyle;
}
QString VSlider::addPageStyle() const
{
    return d->addPageStyle;
}
QString VSlider::subPageStyle() const
{
    return d->subPageStyle;
}

void VSlider::setGrooveEmptyStyle(const QString& style)
{
    d->grooveEmptyStyle = style;
    d->dirty = true;
}

void VSlider::setGrooveNormalStyle(const QString& style)
{
    d->grooveNormalStyle = style;
    d->dirty = true;
}

void VSlider::setGrooveSelectedStyle(const QString& style)
{
    d->grooveSelectedStyle = style;
    d->dirty = true;
}

void VSlider::setGrooveBorderStyle(const QString& style)
{
    d->grooveBorderStyle = style;
    d->dirty = true;
}

void VSlider::setAddPageStyle(const QString& style)
{
    d->addPageStyle = style;
    d->dirty = true;
}

void VSlider::setSubPageStyle(const QString& style)
{
    d->subPageStyle = style;
    d->dirty = true;
}

void VSlider::setGrooveOffset(int offset)
{
    d->grooveOffset = offset;
    d->dirty = true;
    updateThumbLayout();
}

VSliderThumb* VSlider::addThumb(const QString& name)
{
    removeThumb(name);

    auto* thumb = new VSliderThumb(this);
    thumb->setFocusPolicy(Qt::ClickFocus);
    thumb->setName(name);
    thumb->setStyleTag(name);
    d->thumbs.insert(name, thumb);

    connect(thumb, &QAbstractButton::toggled, this, &VSlider::thumbToggled);
    connect(thumb, &VSliderThumb::dragStarted, this, [this] { setSliderDown(true); });
    connect(thumb, &VSliderThumb::dragFinished, this, [this] { setSliderDown(false); });

    if (name == QLatin1String(kDefaultThumb)) {
        d->defaultThumb = thumb;
        connect(thumb, &VSliderThumb::valueChanged, this, &VSlider::defaultSliderValueChanged);
        connect(this, &QAbstractSlider::valueChanged, this, &VSlider::defaultSliderSetValue, Qt::UniqueConnection);
    }

    moveThumbTo(thumb, thumb->value());
    thumb->show();
    updateThumbLayout();
    return thumb;
}

void VSlider::removeThumb(const QString& name)
{
    VSliderThumb* thumb = d->thumbs.value(name);
    if (!thumb)
        return;
    if (d->selectedThumb == thumb)
        d->selectedThumb = d->defaultThumb;
    if (d->defaultThumb == thumb) {
        d->defaultThumb = nullptr;
        if (d->selectedThumb == thumb)
            d->selectedThumb = nullptr;
    }
    d->thumbs.remove(name);
    delete thumb;
}

VSliderThumb* VSlider::positionableThumb() const
{
    return d->selectedThumb ? d->selectedThumb : d->defaultThumb;
}

void VSlider::setRanges(const QList<Range>& ranges)
{
    d->ranges = ranges;
    d->dirty = true;
}

void VSlider::moveThumbTo(VSliderThumb* thumb, int value)
{
    if (!thumb)
        return;
    const qint64 range = qint64(maximum()) - minimum();
    const double r = range == 0 ? 1.0 : double(range);
    const int g = d->grooveOffset;
    const double share = double(qint64(value) - minimum());
    if (orientation() == Qt::Horizontal) {
        const int x = g - thumb->pointOffset() + int(std::trunc(share * (width() - 2 * g) / r + 0.5));
        thumb->move(x, thumb->parentMargin());
    } else {
        const int y = g - thumb->pointOffset() + int(std::trunc(share * (height() - 2 * g) / r + 0.5));
        thumb->move(thumb->parentMargin(), y);
    }
}

int VSlider::pointToValue(const QPoint& point) const
{
    const int g = d->grooveOffset;
    int length = (orientation() == Qt::Horizontal ? width() : height()) - 2 * g;
    if (length <= 0)
        length = 1;
    const int c = orientation() == Qt::Horizontal ? point.x() : point.y();
    const double along = std::min(std::max(c - g, 0), length);
    return int(std::trunc(along / length * double(qint64(maximum()) - minimum()) + minimum()));
}

void VSlider::updateThumbLayout()
{
    // Raising in ascending (zOrder, name) order leaves the highest zOrder on top, ties to the last name.
    QList<VSliderThumb*> order = d->thumbs.values(); // already in name order
    std::stable_sort(order.begin(), order.end(),
        [](const VSliderThumb* a, const VSliderThumb* b) { return a->zOrder() < b->zOrder(); });
    for (VSliderThumb* thumb : qAsConst(order))
        thumb->raise();
}

void VSlider::updateThumbsValues()
{
    for (VSliderThumb* thumb : qAsConst(d->thumbs)) {
        const bool blocked = thumb->blockSignals(true);
        thumb->setValue(thumb->value());
        thumb->blockSignals(blocked);
    }
}

void VSlider::updateBackground()
{
    const QSize size = this->size();
    QPixmap* pictures[] = {&d->emptyPicture, &d->normalPicture, &d->selectedPicture, &d->borderPicture};
    const QString* grooveStyles[]
        = {&d->grooveEmptyStyle, &d->grooveNormalStyle, &d->grooveSelectedStyle, &d->grooveBorderStyle};

    for (QPixmap* picture : pictures) {
        *picture = QPixmap(size);
        picture->fill(QColor(0, 0, 0, 0));
    }

    const QString sheet = grooveTemplate(orientation());
    const int length = orientation() == Qt::Horizontal ? width() : height();

    QSlider* render = ensureRenderSlider();
    render->setParent(nullptr);
    render->setOrientation(orientation());
    render->setMinimumSize(size);
    render->setMaximumSize(size);

    for (int i = 0; i < 4; ++i) {
        render->setStyleSheet(
            sheet.arg(length - 2 * d->grooveOffset).arg(*grooveStyles[i], d->addPageStyle, d->subPageStyle));
        if (!size.isEmpty())
            render->render(pictures[i], QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }

    render->setParent(this);
    render->hide();
    update();
}

QSlider* VSlider::ensureRenderSlider()
{
    if (!d->renderSlider) {
        d->renderSlider = new QSlider(this);
        d->renderSlider->hide();
    }
    return d->renderSlider;
}

void VSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setSliderDown(true);
        d->dragging = true;
        if (VSliderThumb* thumb = positionableThumb())
            thumb->setValue(pointToValue(event->localPos().toPoint()));
    }
    event->accept();
}

void VSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (d->dragging) {
        if (VSliderThumb* thumb = positionableThumb())
            thumb->setValue(pointToValue(event->localPos().toPoint()));
    }
    event->accept();
}

void VSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (d->dragging) {
        d->dragging = false;
        setSliderDown(false);
    }
    event->accept();
}

void VSlider::wheelEvent(QWheelEvent* event)
{
    if (d->selectedThumb)
        d->selectedThumb->wheelEvent(event);
    else
        event->accept();
}

void VSlider::keyPressEvent(QKeyEvent* event)
{
    if (d->selectedThumb)
        d->selectedThumb->keyPressEvent(event);
    else
        QSlider::keyPressEvent(event);
}

void VSlider::paintEvent(QPaintEvent* event)
{
    QSlider* render = ensureRenderSlider();
    bool outOfDate = d->dirty || d->emptyPicture.size() != size();
    if (render->minimum() != minimum() || render->maximum() != maximum()) {
        render->setRange(minimum(), maximum());
        outOfDate = true;
    }
    if (render->value() != value()) {
        render->setValue(value());
        outOfDate = true;
    }
    if (outOfDate) {
        updateBackground();
        d->dirty = false;
    }

    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, d->emptyPicture);

        const int g = d->grooveOffset;
        const double w = width() - 2 * g;
        const qint64 span = qint64(maximum()) - minimum();
        // An empty range maps every value onto the groove's start, like the thumbs do.
        const double r = span == 0 ? 1.0 : double(span);
        auto toX = [&](int v) { return int(std::trunc((double(qint64(v) - minimum())) * w / r + g)); };

        for (const Range& range : qAsConst(d->ranges)) {
            const int x0 = toX(range.first);
            const int x1 = toX(range.last);
            const QRect rect(x0, 0, x1 - x0 + 1, height() + 1);
            painter.drawPixmap(rect, range.selected ? d->selectedPicture : d->normalPicture, rect);
        }
        for (const Range& range : qAsConst(d->ranges)) {
            for (int x : {toX(range.first), toX(range.last)}) {
                const QRect strip(x, 0, 1, height() + 1);
                painter.drawPixmap(strip, d->borderPicture, strip);
            }
        }
    }

    QSlider::paintEvent(event);
}

void VSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    updateThumbsValues();
}

void VSlider::changeEvent(QEvent* event)
{
    QSlider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateBackground();
}

void VSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change == QAbstractSlider::SliderRangeChange && d)
        updateThumbsValues();
}

void VSlider::thumbToggled(bool flag)
{
    if (d->guard)
        return;
    GuardScope guard(d->guard);
    auto* sender = qobject_cast<VSliderThumb*>(this->sender());
    for (VSliderThumb* thumb : qAsConst(d->thumbs)) {
        if (thumb != sender && thumb->isChecked())
            thumb->setChecked(false);
    }
    d->selectedThumb = flag ? sender : d->defaultThumb;
}

void VSlider::defaultSliderSetValue(int value)
{
    if (d->guard || !d->defaultThumb)
        return;
    GuardScope guard(d->guard);
    d->defaultThumb->setValue(value);
}

void VSlider::defaultSliderValueChanged(int value)
{
    if (d->guard)
        return;
    GuardScope guard(d->guard);
    setValue(value);
}
