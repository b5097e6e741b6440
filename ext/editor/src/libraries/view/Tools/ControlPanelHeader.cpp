#include "Tools/ControlPanelHeader.h"

#include "ui_ControlPanelHeader.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QStyle>

ControlPanelHeader::ControlPanelHeader(QWidget* parent)
    : QFrame(parent)
    , m_ui(std::make_unique<Ui::ControlPanelHeader>())
{
    m_ui->setupUi(this);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Raised);
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_MouseTracking);

    connect(m_ui->appliedButton, &QToolButton::released, this, [this] {
        if (m_ui->appliedButton->property("applied").toBool())
            emit resetRequested();
        else
            emit activated();
    });
    connect(m_ui->expandButton, &QPushButton::clicked, this, &ControlPanelHeader::activated);
    nameIndicator();
}

ControlPanelHeader::~ControlPanelHeader() = default;

void ControlPanelHeader::setText(QString const& text)
{
    m_ui->expandButton->setText(text);
    nameIndicator();
}

void ControlPanelHeader::setApplied(bool applied)
{
    QToolButton* button = m_ui->appliedButton;
    QSignalBlocker const blocker(button);
    button->style()->unpolish(button);
    button->setProperty("applied", applied);
    button->style()->polish(button);
    nameIndicator();
}

void ControlPanelHeader::nameIndicator()
{
    // The indicator shows only a picture, and what a press does depends on it.
    QToolButton* button = m_ui->appliedButton;
    QString const tool = m_ui->expandButton->text();
    button->setAccessibleName(button->property("applied").toBool() ? tr("Clear %1").arg(tool) : tr("Open %1").arg(tool));
}

void ControlPanelHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        nameIndicator();
    }
    QFrame::changeEvent(event);
}
