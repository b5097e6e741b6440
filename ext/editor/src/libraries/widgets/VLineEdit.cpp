#include "VLineEdit.h"

#include "EmbeddedText.h"

struct VLineEdit::Impl
{
    QString viewText;
    QString storedText;
    bool eliding = true;
    bool focused = false;
};

VLineEdit::VLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , d(std::make_unique<Impl>())
{ }

VLineEdit::~VLineEdit() = default;

QString VLineEdit::originalText() const
{
    return EmbeddedText::unwrap(d->storedText);
}
bool VLineEdit::isEliding() const
{
    return d->eliding;
}
void VLineEdit::setEliding(bool eliding)
{
    d->eliding = eliding;
}

void VLineEdit::setOriginalText(const QString& text)
{
    if (originalText() == text)
        return;
    d->storedText = EmbeddedText::wrap(text);
    UpdateViewText();
    emit originalTextChanged(text);
}

void VLineEdit::UpdateViewText()
{
    if (d->focused || !d->eliding)
        d->viewText = d->storedText;
    else
        d->viewText = fontMetrics().elidedText(d->storedText, Qt::ElideRight, width());
    setText(d->viewText);
    setToolTip(d->viewText == d->storedText ? QString() : d->storedText);
    setCursorPosition(0);
}

void VLineEdit::focusInEvent(QFocusEvent* event)
{
    d->focused = true;
    UpdateViewText();
    QLineEdit::focusInEvent(event);
}

void VLineEdit::focusOutEvent(QFocusEvent* event)
{
    d->focused = false;
    const QString typed = EmbeddedText::strip(text());
    if (typed == originalText())
        UpdateViewText(); // nothing was typed: only show the elided text again
    else
        setOriginalText(typed);
    QLineEdit::focusOutEvent(event);
}

void VLineEdit::resizeEvent(QResizeEvent* event)
{
    UpdateViewText();
    QLineEdit::resizeEvent(event);
}
