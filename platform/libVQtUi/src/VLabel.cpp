#include "libVQtUi/VLabel.h"

#include "libVQtUi/EmbeddedText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

const std::string VLabel::CLICKABLE = "clickable";

namespace {

// A label that acts on a click ("Open project") is a button for a screen reader, which can press it; any
// other label reads as its text.
class LabelInterface : public QAccessibleWidget
{
public:
    explicit LabelInterface(VLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    QAccessible::Role role() const override { return acts() ? QAccessible::Button : QAccessible::StaticText; }
    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            // The whole text, even where the label shows it cut short.
            QString const shown = EmbeddedText::unwrap(label()->originalText().isEmpty() ? label()->text() : label()->originalText());
            text = Qt::mightBeRichText(shown) ? QTextDocumentFragment::fromHtml(shown).toPlainText() : shown;
        }
        return text.trimmed();
    }
    QStringList actionNames() const override
    {
        return acts() ? QStringList {pressAction()} : QAccessibleWidget::actionNames();
    }
    void doAction(QString const& action) override
    {
        if (action == pressAction() && acts())
            label()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    VLabel* label() const { return static_cast<VLabel*>(widget()); }
    bool acts() const { return label()->actsOnClick() && label()->isEnabled(); }
};

QAccessibleInterface* labelInterfaces(QString const& className, QObject* object)
{
    if (className == QLatin1String("VLabel") && object && object->isWidgetType())
        return new LabelInterface(static_cast<VLabel*>(object));
    return nullptr;
}

} // namespace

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
    static bool const readable = [] {
        QAccessible::installFactory(&labelInterfaces);
        return true;
    }();
    Q_UNUSED(readable);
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

bool VLabel::actsOnClick() const
{
    static QMetaMethod const clickedSignal = QMetaMethod::fromSignal(&VLabel::clicked);
    return d->clickable && isSignalConnected(clickedSignal);
}

void VLabel::click()
{
    if (d->clickable)
        emit clicked();
}

void VLabel::mousePressEvent(QMouseEvent* event)
{
    click();
    QLabel::mousePressEvent(event);
}

void VLabel::resizeEvent(QResizeEvent* event)
{
    UpdateViewText();
    QLabel::resizeEvent(event);
}
