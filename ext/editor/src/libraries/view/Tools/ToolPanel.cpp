#include "ToolPanel.h"

#include <libVQtUtil/WidgetTweaks.h>

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>

ToolPanel::ToolPanel(QWidget* parent)
    : QWidget(parent)
    , m_menuAction(new QAction(this))
    , m_activityAction(new QAction(this))
{
    // A panel has nothing to edit until its owner gives it clips.
    setEnabled(false);
    emit enabledChanged(false);
    m_menuAction->setEnabled(isEnabled());
    m_menuAction->setVisible(isEnabled());
    connect(this, &ToolPanel::enabledChanged, m_menuAction, [this](bool enabled) {
        m_menuAction->setEnabled(enabled);
        m_menuAction->setVisible(enabled);
    });
    connect(this, &ToolPanel::headerTextChanged, m_menuAction, &QAction::setText);
    m_menuAction->setText(m_headerText);
    m_activityAction->setCheckable(true);
    connect(this, &ToolPanel::completed, m_activityAction, [this] { m_activityAction->setChecked(false); });
}

ToolPanel::~ToolPanel() = default;

void ToolPanel::setHeaderText(QString const& text)
{
    m_headerText = text;
    emit headerTextChanged(m_headerText);
}

bool ToolPanel::event(QEvent* event)
{
    // The form was built inside the switched-off panel: what Qt made a reader of its controls then is wrong.
    if (event->type() == QEvent::Polish)
        Vorlix::Util::RenewAccessibleInterfaces(this);
    return QWidget::event(event);
}

void ToolPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        emit enabledChanged(isEnabled());
}

void ToolPanel::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
