#include "gui/SlideshowMaster/StepFinish.h"

#include "ui_StepFinish.h"

#include <QEvent>

StepFinish::StepFinish(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui_StepFinish>())
{
    m_ui->setupUi(this);
}

StepFinish::~StepFinish() = default;

void StepFinish::changeProgress(int minimum, int maximum, int value)
{
    m_ui->progressBar->setMinimum(minimum);
    m_ui->progressBar->setMaximum(maximum);
    m_ui->progressBar->setValue(value);
}

void StepFinish::setSlideshowCreated()
{
    m_created = true;
    m_ui->progressBar->hide();
    m_ui->captionLabel->setText(tr("Slideshow was successfully created"));
    m_ui->progressMessageLabel->setText(tr("Click OK to close slideshow master and go to the editor."));
}

void StepFinish::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        if (m_created)
            setSlideshowCreated();
    }
    QWidget::changeEvent(event);
}
