#include "VComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QStylePainter>
#include <QTimer>
#include <QWheelEvent>

AdvancedComboView::AdvancedComboView(VComboBox* combo, bool wide)
    : QListView(nullptr)
    , m_combo(combo)
    , m_wide(wide)
{ }

void AdvancedComboView::paintEvent(QPaintEvent* event)
{
    if (m_combo) {
        QStyleOptionComboBox comboOption;
        comboOption.initFrom(m_combo);
        comboOption.editable = m_combo->isEditable();
        if (m_combo->style()->styleHint(QStyle::SH_ComboBox_Popup, &comboOption, m_combo)) {
            QStyleOptionMenuItem menuOption;
            menuOption.initFrom(this);
            menuOption.palette = palette();
            menuOption.state = QStyle::State_None;
            menuOption.checkType = QStyleOptionMenuItem::NotCheckable;
            menuOption.menuRect = event->rect();
            menuOption.maxIconWidth = 0;
            menuOption.tabWidth = 0;
            QPainter painter(viewport());
            m_combo->style()->drawControl(QStyle::CE_MenuEmptyArea, &menuOption, &painter, this);
        }
    }
    QListView::paintEvent(event);
}

QStyleOptionViewItem AdvancedComboView::viewOptions() const
{
    QStyleOptionViewItem option = QListView::viewOptions();
    option.showDecorationSelected = true;
    if (m_combo)
        option.font = m_combo->font();
    return option;
}

void AdvancedComboView::resizeEvent(QResizeEvent* event)
{
    resizeContents(viewport()->width(), contentsSize().height());
    QListView::resizeEvent(event);
    if (m_wide && m_combo) {
        int width = sizeHintForColumn(m_combo->modelColumn());
        if (verticalScrollBar()->maximum() != 0)
            width += verticalScrollBar()->width();
        setMinimumWidth(width);
    }
}

void AdvancedComboView::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
        // Reopen so that the popup takes the size of the new texts.
        if (m_combo && m_combo->view() == this && isVisible()) {
            m_combo->hidePopup();
            m_combo->showPopup();
        }
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange: {
        // The flow set again on the next turn, once the change applied, lays the items out anew. Not from a
        // child's destructor: the list may be destroyed first, and its children with it.
        QTimer::singleShot(0, this, [this] { setFlow(QListView::TopToBottom); });
        break;
    }
    default:
        break;
    }
    QListView::changeEvent(event);
}

struct VComboBox::Impl
{
    bool mouseWheelEnabled = true;
    bool widePopupEnabled = true;
    bool eliding = true;
    QString displayText;
    QPointer<QWidget> customPopup;
};

VComboBox::VComboBox(QWidget* parent)
    : QComboBox(parent)
    , d(std::make_unique<Impl>())
{
    setFocusPolicy(Qt::StrongFocus);
    installView(d->widePopupEnabled);
}

VComboBox::~VComboBox() = default;

void VComboBox::installView(bool wide)
{
    auto* view = new AdvancedComboView(this, wide);
    if (wide)
        view->setTextElideMode(Qt::ElideNone);
    setView(view);
}

bool VComboBox::isMouseWheelEnabled() const
{
    return d->mouseWheelEnabled;
}
bool VComboBox::isWidePopupEnabled() const
{
    return d->widePopupEnabled;
}
bool VComboBox::isEliding() const
{
    return d->eliding;
}
QString VComboBox::displayText() const
{
    return d->displayText;
}
QWidget* VComboBox::customPopup() const
{
    return d->customPopup;
}

void VComboBox::setMouseWheelEnabled(bool enabled)
{
    if (d->mouseWheelEnabled == enabled)
        return;
    d->mouseWheelEnabled = enabled;
    emit mouseWheelEnabledChanged();
}

void VComboBox::setEliding(bool eliding)
{
    if (d->eliding == eliding)
        return;
    d->eliding = eliding;
    emit elidingChanged();
}

void VComboBox::setWidePopupEnabled(bool enabled)
{
    if (d->widePopupEnabled == enabled)
        return;
    d->widePopupEnabled = enabled;
    // Detached first, or setView would delete it at once while it may still be handling an event.
    QAbstractItemView* old = view();
    if (old) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    installView(enabled);
    emit widePopupEnabledChanged();
}

void VComboBox::setDisplayText(const QString& text)
{
    if (d->displayText == text)
        return;
    d->displayText = text;
    emit displayTextChanged();
    update();
}

void VComboBox::setCustomPopup(QWidget* popup)
{
    d->customPopup = popup;
}

void VComboBox::showPopup()
{
    QWidget* popup = d->customPopup;
    if (!popup) {
        QComboBox::showPopup();
        return;
    }
    popup->show();
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    const int popupHeight = popup->height();
    // Above the combo when there is room, else below it.
    if (popupHeight < corner.y())
        popup->move(corner.x(), corner.y() - popupHeight);
    else
        popup->move(corner.x(), corner.y() + height());
}

void VComboBox::hidePopup()
{
    if (QWidget* popup = d->customPopup)
        popup->hide();
    else
        QComboBox::hidePopup();
}

void VComboBox::wheelEvent(QWheelEvent* event)
{
    if (d->mouseWheelEnabled)
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

QSize VComboBox::minimumSizeHint() const
{
    QSize hint = QComboBox::minimumSizeHint();
    if (!d->displayText.isEmpty()) {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QRect frame = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxFrame, this);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        hint.setWidth(frame.width() - field.width() + fontMetrics().horizontalAdvance(d->displayText) + 10);
    }
    return hint;
}

QString VComboBox::labelText()
{
    if (!d->displayText.isEmpty())
        return d->displayText;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QString full = currentText();
    const QString elided = fontMetrics().elidedText(full, Qt::ElideRight, field.width());
    setToolTip(elided.length() < full.length() ? full : QString());
    return elided;
}

void VComboBox::paintEvent(QPaintEvent* event)
{
    if (!d->eliding && d->displayText.isEmpty()) {
        QComboBox::paintEvent(event);
        return;
    }
    event->accept();
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = labelText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
