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
}

ControlPanelHeader::~ControlPanelHeader() = default;

void ControlPanelHeader::setText(QString const& text)
{
    m_ui->expandButton->setText(text);
}

void ControlPanelHeader::setApplied(bool applied)
{
    QToolButton* button = m_ui->appliedButton;
    QSignalBlocker const blocker(button);
    button->style()->unpolish(button);
    button->setProperty("applied", applied);
    button->style()->polish(button);
}

void ControlPanelHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QFrame::changeEvent(event);
}
