#include "Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h"

#include <corebase/NotNull.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWUiWidgets/VideoPreviewWidget.h>
#include <libVQtUtil/Formatting.h>
#include <libVQtUtil/FunctorExecutionForwarder.h>
#include <libVQtUtil/WidgetTweaks.h>
#include <procbase/IDataVideo.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace Vorlix::TW::Module::Capturing::UI {

namespace {

const char* const SubStyle = "SubStyle";

QString FormatSize(long long bytes)
{
    // A size below zero means "unknown" to the callers; it must not wrap around to exabytes.
    return Util::FormatFileSize(static_cast<unsigned long long>(std::max(bytes, 0LL)), 1, 0, 1000);
}

QFrame* NewFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QFrame* NewLine(QWidget* parent, const char* name, QFrame::Shape shape)
{
    QFrame* line = NewFrame(parent, name);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

template <class Widget> Widget* NewWidget(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

template <class Layout> Layout* NewTightLayout(QWidget* owner)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

class VideoRecordPanel::UI
{
public:
    UI(QMainWindow* window, std::shared_ptr<App::ILookAndFeelManager> lookAndFeel)
        : lookAndFeel(std::move(lookAndFeel))
    {
        centralWidget = NewFrame(window, "centralWidget");
        auto* central = NewTightLayout<QHBoxLayout>(centralWidget);

        recordInfoFrame = NewFrame(centralWidget, "recordInfoFrame");
        auto* info = NewTightLayout<QVBoxLayout>(recordInfoFrame);
        durationFrame = ValueRow(recordInfoFrame, "durationFrame", durationTextLabel, "durationTextLabel",
            durationLabel, "durationLabel");
        horizontalLine1 = NewLine(recordInfoFrame, "horizontalLine1", QFrame::HLine);
        recordSizeFrame = ValueRow(recordInfoFrame, "recordSizeFrame", recordSizeTextLabel, "recordSizeTextLabel",
            recordSizeLabel, "recordSizeLabel");
        spaceLeftFrame = ValueRow(recordInfoFrame, "spaceLeftFrame", spaceLeftTextLabel, "spaceLeftTextLabel",
            spaceLeftLabel, "spaceLeftLabel");
        info->addWidget(durationFrame, 0);
        info->addWidget(horizontalLine1, 0);
        info->addWidget(recordSizeFrame, 64);
        info->addWidget(spaceLeftFrame, 32);

        verticalLine1 = NewLine(centralWidget, "verticalLine1", QFrame::VLine);

        prewiewFrame = NewFrame(centralWidget, "prewiewFrame");
        auto* preview = new QGridLayout(prewiewFrame);
        webCameraPreview = NewWidget<Tarnwell::UI::VideoPreviewWidget>(prewiewFrame, "webCameraPreview");
        // The style sheet may ask for more; without one the preview would collapse to nothing.
        webCameraPreview->setMinimumSize(160, 120);
        cameraStatusLabel = NewWidget<QLabel>(prewiewFrame, "cameraStatusLabel");
        systemAudioStatusLabel = NewWidget<QLabel>(prewiewFrame, "systemAudioStatusLabel");
        micStatusLabel = NewWidget<QLabel>(prewiewFrame, "micStatusLabel");
        preview->addWidget(webCameraPreview, 0, 0, 1, 3, Qt::AlignCenter);
        preview->addWidget(cameraStatusLabel, 1, 0, Qt::AlignCenter);
        preview->addWidget(systemAudioStatusLabel, 1, 1, Qt::AlignCenter);
        preview->addWidget(micStatusLabel, 1, 2, Qt::AlignCenter);

        verticalLine2 = NewLine(centralWidget, "verticalLine2", QFrame::VLine);

        buttonsFrame = NewFrame(centralWidget, "buttonsFrame");
        auto* buttons = NewTightLayout<QGridLayout>(buttonsFrame);
        cancelButton = NewWidget<QPushButton>(buttonsFrame, "cancelButton");
        pauseResumeButton = NewWidget<QPushButton>(buttonsFrame, "pauseResumeButton");
        stopButton = NewWidget<QPushButton>(buttonsFrame, "stopButton");
        cancelLabel = NewWidget<QLabel>(buttonsFrame, "cancelLabel");
        pauseResumeLabel = NewWidget<QLabel>(buttonsFrame, "pauseResumeLabel");
        stopLabel = NewWidget<QLabel>(buttonsFrame, "stopLabel");
        const Qt::Alignment buttonAlignment = Qt::AlignHCenter | Qt::AlignBottom;
        const Qt::Alignment labelAlignment = Qt::AlignHCenter | Qt::AlignTop;
        buttons->addWidget(cancelButton, 0, 0, buttonAlignment);
        buttons->addWidget(pauseResumeButton, 0, 1, buttonAlignment);
        buttons->addWidget(stopButton, 0, 2, buttonAlignment);
        buttons->addWidget(cancelLabel, 1, 0, labelAlignment);
        buttons->addWidget(pauseResumeLabel, 1, 1, labelAlignment);
        buttons->addWidget(stopLabel, 1, 2, labelAlignment);

        central->addWidget(recordInfoFrame);
        central->addWidget(verticalLine1);
        central->addWidget(prewiewFrame);
        central->addWidget(verticalLine2);
        central->addWidget(buttonsFrame);
        window->setCentralWidget(centralWidget);

        Retranslate();
    }

    void Retranslate()
    {
        auto tr = [](const char* text) { return QCoreApplication::translate("VideoRecordPanel", text); };
        durationTextLabel->setText(tr("Duration:"));
        recordSizeTextLabel->setText(tr("Recorded:"));
        spaceLeftTextLabel->setText(tr("Free space:"));
        cancelLabel->setText(tr("Cancel"));
        pauseResumeLabel->setText(paused ? tr("Resume") : tr("Pause"));
        stopLabel->setText(tr("Stop"));
        // The buttons have no text of their own; a screen reader names them by their captions.
        cancelButton->setAccessibleName(cancelLabel->text());
        pauseResumeButton->setAccessibleName(pauseResumeLabel->text());
        stopButton->setAccessibleName(stopLabel->text());
        cancelButton->setToolTip(tr("Cancel recording and delete temporary file"));
        stopButton->setToolTip(tr("End capture and proceed to saving your video"));

        // A missing image is handed on as a null one: the preview then shows nothing by default.
        QImage defaultImage;
        if (lookAndFeel)
            defaultImage = QImage(QStringLiteral(":/VideoRecordPanel/webCameraPreview-%1.png")
                                      .arg(QString::fromStdString(lookAndFeel->GetLocale())));
        webCameraPreview->SetDefaultImage(defaultImage);
    }

    bool paused = false;
    std::shared_ptr<App::ILookAndFeelManager> lookAndFeel;

    QFrame* centralWidget = nullptr;
    QFrame* recordInfoFrame = nullptr;
    QFrame* durationFrame = nullptr;
    QFrame* recordSizeFrame = nullptr;
    QFrame* spaceLeftFrame = nullptr;
    QLabel* durationTextLabel = nullptr;
    QLabel* durationLabel = nullptr;
    QLabel* recordSizeTextLabel = nullptr;
    QLabel* recordSizeLabel = nullptr;
    QLabel* spaceLeftTextLabel = nullptr;
    QLabel* spaceLeftLabel = nullptr;
    QFrame* horizontalLine1 = nullptr;
    QFrame* verticalLine1 = nullptr;
    QFrame* verticalLine2 = nullptr;
    QFrame* prewiewFrame = nullptr;
    Tarnwell::UI::VideoPreviewWidget* webCameraPreview = nullptr;
    QLabel* systemAudioStatusLabel = nullptr;
    QLabel* micStatusLabel = nullptr;
    QLabel* cameraStatusLabel = nullptr;
    QFrame* buttonsFrame = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* pauseResumeButton = nullptr;
    QPushButton* stopButton = nullptr;
    QLabel* cancelLabel = nullptr;
    QLabel* pauseResumeLabel = nullptr;
    QLabel* stopLabel = nullptr;

private:
    static QFrame* ValueRow(QWidget* parent, const char* name, QLabel*& caption, const char* captionName,
        QLabel*& value, const char* valueName)
    {
        QFrame* frame = NewFrame(parent, name);
        auto* row = NewTightLayout<QHBoxLayout>(frame);
        caption = NewWidget<QLabel>(frame, captionName);
        value = NewWidget<QLabel>(frame, valueName);
        row->addWidget(caption);
        row->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        row->addWidget(value);
        return frame;
    }
};

class VideoRecordPanel::Impl
{
public:
    Impl(VideoRecordPanel::UI* ui, std::shared_ptr<App::ICustomizationManager> const& customization)
        : ui(ui)
        , customization(customization)
    { }

    // Runs on the GUI thread with the frame the engine thread posted.
    void Show(SP<Proc::IDataVideo> const& frame) const
    {
        // A frame posted just before the camera was switched off must not bring the last picture back.
        if (!previewDisabled)
            ui->webCameraPreview->UpdateView(frame);
    }

    VideoRecordPanel::UI* ui;
    NotNull<std::shared_ptr<App::ICustomizationManager>> customization;
    Util::FunctorExecutionForwarder forwarder;
    // Written on the GUI thread, read on the engine's.
    std::atomic<bool> previewDisabled {false};
};

VideoRecordPanel::VideoRecordPanel(std::shared_ptr<App::ICustomizationManager> const& customization,
    std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<UI>(this, lookAndFeel))
    , m_impl(std::make_unique<Impl>(m_ui.get(), customization))
{
    setObjectName(QStringLiteral("VideoRecordPanel"));

    connect(m_ui->stopButton, &QPushButton::clicked, this, &VideoRecordPanel::StopCapture);
    connect(m_ui->pauseResumeButton, &QPushButton::clicked, this, &VideoRecordPanel::PauseResumeCapture);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &VideoRecordPanel::DeleteCurrentProject);

    // The window type is settled before the all-desktops request is made on the native window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
        | Qt::WindowCloseButtonHint);
    Util::SetWindowVisibleOnAllSpaces(winId());

    UpdateWindowTitle();
    ensurePolished();
    adjustSize();
}

VideoRecordPanel::~VideoRecordPanel() = default;

void VideoRecordPanel::BeforeCapture(bool systemAudio, bool microphone, bool webCamera, long long freeSpaceBytes)
{
    m_ui->durationLabel->setText(QStringLiteral("00:00:00"));
    m_ui->recordSizeLabel->setText(FormatSize(0));
    m_ui->spaceLeftLabel->setText(FormatSize(freeSpaceBytes));
    Util::ApplyWidgetStyle(
        m_ui->systemAudioStatusLabel, systemAudio ? QStringLiteral("SystemAudioOn") : QString(), SubStyle);
    Util::ApplyWidgetStyle(m_ui->micStatusLabel, microphone ? QStringLiteral("MicOn") : QString(), SubStyle);
    SetWebCameraEnabled(webCamera);
    m_ui->webCameraPreview->ResetPreview();
    SetModeResumed();
}

void VideoRecordPanel::SetModePaused()
{
    m_ui->paused = true;
    Util::ApplyWidgetStyle(m_ui->pauseResumeButton, QStringLiteral("Resume"), SubStyle);
    m_ui->pauseResumeLabel->setText(tr("Resume"));
    m_ui->pauseResumeButton->setAccessibleName(m_ui->pauseResumeLabel->text());
    m_ui->pauseResumeButton->setToolTip(tr("Continue capturing"));
}

void VideoRecordPanel::SetModeResumed()
{
    m_ui->paused = false;
    Util::ApplyWidgetStyle(m_ui->pauseResumeButton, QStringLiteral("Pause"), SubStyle);
    m_ui->pauseResumeLabel->setText(tr("Pause"));
    m_ui->pauseResumeButton->setAccessibleName(m_ui->pauseResumeLabel->text());
    m_ui->pauseResumeButton->setToolTip(tr("Pause recording"));
}

void VideoRecordPanel::SetWebCameraEnabled(bool enabled)
{
    Util::ApplyWidgetStyle(m_ui->cameraStatusLabel, enabled ? QStringLiteral("WebcameraOn") : QString(), SubStyle);
    m_impl->previewDisabled = !enabled;
    if (!enabled) {
        // Queued behind any frame still on its way, so the last camera picture goes away for good.
        Tarnwell::UI::VideoPreviewWidget* preview = m_ui->webCameraPreview;
        m_impl->forwarder.Forward([preview] { preview->UpdateView(SP<Proc::IDataVideo>()); });
    }
}

void VideoRecordPanel::SetCaptureTime(QString const& time)
{
    m_ui->durationLabel->setText(time);
}

void VideoRecordPanel::SetCaptureSize(long long bytes)
{
    m_ui->recordSizeLabel->setText(FormatSize(bytes));
}

void VideoRecordPanel::SetSpaceLeft(long long bytes)
{
    m_ui->spaceLeftLabel->setText(FormatSize(bytes));
}

void VideoRecordPanel::EnableStopButton(bool enabled)
{
    m_ui->stopButton->setEnabled(enabled);
}

void VideoRecordPanel::OnRead(std::string const&, SP<Proc::IDataVideo> const& frame)
{
    if (m_impl->previewDisabled)
        return;
    Impl* impl = m_impl.get();
    m_impl->forwarder.Forward([impl, frame] { impl->Show(frame); });
}

void VideoRecordPanel::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit CloseRequest();
}

void VideoRecordPanel::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    adjustSize();
}

void VideoRecordPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->Retranslate();
        UpdateWindowTitle();
    }
    QMainWindow::changeEvent(event);
}

void VideoRecordPanel::UpdateWindowTitle()
{
    setWindowIcon(QIcon(QString::fromLatin1(m_impl->customization->GetApplicationIconFilename().c_str())));
    const QString title = QString::fromUtf8(m_impl->customization->GetApplicationTitle().c_str());
    if (title != windowTitle())
        setWindowTitle(title);
}

} // namespace Vorlix::TW::Module::Capturing::UI
