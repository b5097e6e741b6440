#include "libVQtUi/VLabel.h"

#include "libVQtUi/EmbeddedText.h"

#include <QMouseEvent>

#include <algorithm>

const std::string VLabel::CLICKABLE = "clickable";

struct VLabel::Impl
{
    QString storedText = QStringLiteral("VLabel");
    QString viewText = QStringLiteral("VLabel");
    bool eliding = true;
    bool clickable = true;
};

VLabel::VLabel(QWidget* parent)
    : QLabel(parent)
    , d(std::make_unique<Impl>())
{
    setText(d->viewText);
}

VLabel::~VLabel() = default;

QString VLabel::originalText() const
{
    return EmbeddedText::unwrap(d->storedText);
}
bool VLabel::isEliding() const
{
    return d->eliding;
}
bool VLabel::isClickable() const
{
    return d->clickable;
}
void VLabel::setClickable(bool clickable)
{
    d->clickable = clickable;
}
QString VLabel::viewText() const
{
    return d->viewText;
}

void VLabel::setOriginalText(const QString& text)
{
    if (originalText() == text)
        return;
    d->storedText = EmbeddedText::wrap(text);
    UpdateViewText();
    emit originalTextChanged(text);
}

void VLabel::setEliding(bool eliding)
{
    if (d->eliding == eliding)
        return;
    d->eliding = eliding;
    UpdateViewText();
}

void VLabel::UpdateViewText()
{
    if (d->eliding) {
        const int available = width() - 2 * frameWidth();
        d->viewText = fontMetrics().elidedText(d->storedText, Qt::ElideRight, available);
        setText(d->viewText);
        setToolTip(d->viewText == d->storedText ? QString() : d->storedText);
    } else {
        d->viewText = d->storedText;
        setText(d->viewText);
        setToolTip(QString());
    }
}

QSize VLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    if (d->eliding && !wordWrap() && textFormat() != Qt::RichText) {
        // The label's own hint follows the elided text it shows, which would keep it as narrow as it once was.
        const QFontMetrics metrics = fontMetrics();
        const int padding = std::max(0, hint.width() - metrics.horizontalAdvance(text()));
        hint.setWidth(std::max(hint.width(), padding + metrics.horizontalAdvance(d->storedText)));
    }
    return hint;
}

void VLabel::mousePressEvent(QMouseEvent* event)
{
    if (d->clickable)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void VLabel::resizeEvent(QResizeEvent* event)
{
    UpdateViewText();
    QLabel::resizeEvent(event);
}
