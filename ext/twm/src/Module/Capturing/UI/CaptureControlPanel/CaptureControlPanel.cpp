#include "Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace Vorlix::TW::Module::Capturing::UI {

namespace {

QToolButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

CaptureControlPanel::CaptureControlPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CaptureControlPanel"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    m_takeScreenshotButton = MakeButton(this, "takeScreenshotButton");
    m_pauseButton = MakeButton(this, "pauseButton");
    m_resumeButton = MakeButton(this, "resumeButton");
    m_resumeButton->hide();
    m_stopButton = MakeButton(this, "stopButton");
    auto* spacer = new QFrame(this);
    spacer->setObjectName(QStringLiteral("stopButtonRightSpacer"));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget :
        {static_cast<QWidget*>(m_infoLabel), static_cast<QWidget*>(m_takeScreenshotButton),
            static_cast<QWidget*>(m_pauseButton), static_cast<QWidget*>(m_resumeButton),
            static_cast<QWidget*>(m_stopButton), static_cast<QWidget*>(spacer)})
        layout->addWidget(widget);

    // On press: the screenshot is of the moment the user reached for it, even if the release lands elsewhere.
    connect(m_takeScreenshotButton, &QToolButton::pressed, this, &CaptureControlPanel::ScreenshotRequested);
    connect(m_pauseButton, &QToolButton::clicked, this, &CaptureControlPanel::PauseRequested);
    connect(m_resumeButton, &QToolButton::clicked, this, &CaptureControlPanel::ResumeRequested);
    connect(m_stopButton, &QToolButton::clicked, this, [this] {
        if (!m_stopBlocked)
            emit StopRequested();
    });
    // Made first, so the buttons have swapped before any handler connected later runs.
    connect(this, &CaptureControlPanel::PauseRequested, this, [this] { ShowPaused(true); });
    connect(this, &CaptureControlPanel::ResumeRequested, this, [this] { ShowPaused(false); });

    UpdateText();
}

CaptureControlPanel::~CaptureControlPanel() = default;

void CaptureControlPanel::SetMode(Mode mode)
{
    m_mode = mode;
    ShowPaused(mode == Mode::Paused);
    UpdateText();
}

void CaptureControlPanel::SetInfo(const QString& text)
{
    m_info = text;
    UpdateText();
}

void CaptureControlPanel::EnableStopButton(bool enable)
{
    m_stopBlocked = !enable;
}

void CaptureControlPanel::Reset()
{
    ShowPaused(false);
    m_info.clear();
    m_mode = Mode::Preparing;
    UpdateText();
}

void CaptureControlPanel::UpdateText()
{
    // The buttons carry pictures only: their names are what a screen reader says.
    m_takeScreenshotButton->setAccessibleName(tr("Take a screenshot"));
    m_pauseButton->setAccessibleName(tr("Pause"));
    m_resumeButton->setAccessibleName(tr("Resume"));
    m_stopButton->setAccessibleName(tr("Stop"));
    m_infoLabel->setText(GetModeText(m_mode) + QLatin1Char(' ') + m_info);
    m_infoLabel->adjustSize();
    adjustSize();
}

void CaptureControlPanel::RetranslateUi()
{
    UpdateText();
}

QString CaptureControlPanel::GetModeText(Mode mode) const
{
    switch (mode) {
    case Mode::Preparing:
        return tr("Preparing");
    case Mode::Capturing:
        return tr("Capturing");
    case Mode::Paused:
        return tr("Paused");
    case Mode::None:
        break;
    }
    return {};
}

void CaptureControlPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        UpdateText();
    QWidget::changeEvent(event);
}

void CaptureControlPanel::ShowPaused(bool paused)
{
    m_pauseButton->setVisible(!paused);
    m_resumeButton->setVisible(paused);
}

} // namespace Vorlix::TW::Module::Capturing::UI
