#include "TranscodingDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaType>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <limits>

#include <libVQtUi/TaskbarProgress.h>

#include "CodecPolicy/CodecPolicy.h"
#include "Customization.h"
#include "Error/TranscodingErrorText.h"
#include "Format.h"
#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"
#include "Types/String.h"
#include "Workaround.h"

namespace {

// Intel hardware, as the accelerator types are numbered.
constexpr int kIntelHardware = 2;
// Code of a failure of the Intel graphics chip.
constexpr int kIntelGraphicsFailure = 12;
// Restarts after such failures in one dialog; the next one ends the export as a failure.
constexpr int kMaxIntelRestarts = 2;
constexpr int kRefreshMs = 100;

class StatisticsHelper : public PubSub::Publisher<Statistics::IntelMediaTemporaryDisabled>
{
public:
    StatisticsHelper()
        : PubSub::Agent("TranscodingDialog::StatisticsHelper")
    { }
};

// Text for an attribute value between single quotes.
QString attributeText(QString const& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString genericErrorText()
{
    // One substitution pass, so that a "%2" inside the link stays as it is.
    return QCoreApplication::translate("Export", "An unknown error has occurred while exporting the file.")
        + QStringLiteral("<br>")
        + QCoreApplication::translate("Export", "You can contact support for help at <a href='%1'>%2</a>")
              .arg(attributeText(Customization::supportMailLink()), Customization::supportMail().toHtmlEscaped());
}

} // namespace

template <class Edit> void TranscodingDialog::changeRecord(Edit&& edit)
{
    if (!m_state)
        return;
    auto chain = change(m_state);
    edit(*chain);
}

void enableIntelMedia(bool enable)
{
    CodecPolicy::setAcceleratorAllowed(kIntelHardware, enable);
}

TranscodingDialog::TranscodingDialog(ExportState const* state, QWidget* parent)
    : PubSub::Agent("TranscodingDialog")
    , QDialog(parent)
    , m_state(state)
{
    buildForm();
    m_additionalInfo->hide();
    Workaround::Ui::apply(this);
    if (m_state)
        exportStateObserve(m_state);
    qRegisterMetaType<Vorlix::Proc::ProcessingError>("Vorlix::Proc::ProcessingError");
    m_clock.start();
    updateView();
}

TranscodingDialog::~TranscodingDialog()
{
    // The job goes before the dialog's parts it reports to.
    if (m_job) {
        disconnect(m_job, nullptr, this, nullptr);
        delete m_job;
    }
}

void TranscodingDialog::buildForm()
{
    setObjectName(QStringLiteral("TranscodingDialog"));
    setWindowTitle(tr("Saving"));
    setModal(true);
    setProperty("blockSpontaneousActivityFlag", true);
    QWidget::resize(480, 141);

    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("gridLayout"));

    const auto label = [this](const char* name, QString const& text = QString()) {
        auto* created = new QLabel(text, this);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    const auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* widget : widgets)
            line->addWidget(widget);
        return line;
    };

    m_progress = label("progress");
    QHBoxLayout* top = row({label("labelProgress", tr("Saving progress:")), m_progress});
    top->addStretch();
    m_layout->addLayout(top, 0, 0, 1, 3);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_layout->addWidget(m_progressBar, 1, 0, 1, 3);

    m_elapsed = label("elapsed");
    m_layout->addLayout(row({label("labelElapsed", tr("Elapsed time:")), m_elapsed}), 2, 0);
    m_layout->setColumnStretch(1, 1);
    m_remainingLabel = label("remaining");
    m_layout->addLayout(row({label("labelRemaining", tr("Remaining time:")), m_remainingLabel}), 2, 2);

    m_additionalInfo = label("additionalInfo");
    m_additionalInfo->setWordWrap(true);
    m_layout->addWidget(m_additionalInfo, 3, 0, 1, 3);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_layout->addWidget(m_buttons, 4, 0, 1, 3);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &TranscodingDialog::reject);
}

void TranscodingDialog::setAdditionalInfo(QString const& text)
{
    m_additionalInfo->setText(text);
    m_additionalInfo->setVisible(!text.isEmpty());
    resize();
}

QWidget* TranscodingDialog::topWindow()
{
    QWidget* top = this;
    while (top->parentWidget())
        top = top->parentWidget();
    return top;
}

void TranscodingDialog::start(Export::Transcoder::Data data)
{
    QWidget* top = topWindow();
    m_taskbar = std::make_unique<Vorlix::Gui::TaskbarProgress>(top->windowHandle());
    m_taskbar->SetIndeterminate();
    m_data = data;
    resetTranscoder();
    if (m_job->initialize(m_data, errorDescription)) {
        changeRecord([](ExportState& record) {
            record.isStarted = true;
            record.isFinished = false;
        });
        exec();
    } else {
        success = false;
        m_taskbar->Stop();
    }
    if (success) {
        m_taskbar->Reset();
        requestAttention(top);
    }
}

void TranscodingDialog::requestAttention(QWidget* window)
{
    QApplication::alert(window, 0);
}

void TranscodingDialog::resetTranscoder()
{
    if (m_job) {
        // Whatever the old job still says (its stopped() after a failure) reaches nobody.
        disconnect(m_job, nullptr, this, nullptr);
        m_job->deleteLater();
    }
    m_job = new Export::Transcoder(this);
    connect(m_job, SIGNAL(stopped()), this, SLOT(accept()));
    connect(m_job, SIGNAL(progressChanged(int, int)), this, SLOT(setProgress(int, int)));
    connect(
        m_job, SIGNAL(failed(Vorlix::Proc::ProcessingError)), this, SLOT(handleError(Vorlix::Proc::ProcessingError)));
}

void TranscodingDialog::setProgress(int percent, int remaining)
{
    m_percent = std::clamp(percent, 0, 100);
    m_remaining = std::max(remaining, 0);
    if (m_taskbar)
        m_taskbar->SetProgress(m_percent / 100.0);
}

void TranscodingDialog::updateView()
{
    const long long elapsed = m_clock.elapsed() / 1000;
    m_progress->setText(QStringLiteral("%1%").arg(m_percent));
    m_elapsed->setText(Format::time(static_cast<int>(std::min<long long>(elapsed, std::numeric_limits<int>::max()))));
    m_remainingLabel->setText(Format::time(m_remaining));
    m_progressBar->setValue(m_percent);

    if (!m_state)
        return;
    // Precise: a coarse timer may fire early, and the record must see at most ten changes a second.
    if (errorDescription.isEmpty() && !m_state->isFinished)
        QTimer::singleShot(kRefreshMs, Qt::PreciseTimer, this, &TranscodingDialog::updateView);
    const double progress = m_percent / 100.0;
    if (m_state->elapsedTime == elapsed && m_state->progress == progress)
        return;
    changeRecord([progress, elapsed](ExportState& record) {
        record.progress = progress;
        record.elapsedTime = elapsed;
    });
}

void TranscodingDialog::exportStateRemoved(ExportState const* state)
{
    if (state == m_state)
        m_state = nullptr;
}

void TranscodingDialog::accept()
{
    if (m_state && !m_state->isFinished)
        changeRecord([](ExportState& record) { record.isFinished = true; });
    QDialog::accept();
}

void TranscodingDialog::reject()
{
    if (m_job) {
        // A cancelled job's own stopped() must not pass for a finished export.
        disconnect(m_job, nullptr, this, nullptr);
        m_job->stop();
    }
    changeRecord([](ExportState& record) {
        record.isFinished = true;
        record.isAborted = true;
    });
    QDialog::reject();
}

void TranscodingDialog::handleError(Vorlix::Proc::ProcessingError error)
{
    if (error.code() == kIntelGraphicsFailure && m_restarts < kMaxIntelRestarts) {
        ++m_restarts;
        if (!m_accelerationHeld) {
            m_accelerationGuard = CodecPolicy::disableAcceleratorWhileHeld(kIntelHardware);
            m_accelerationHeld = true;
        }
        StatisticsHelper().publish(Statistics::IntelMediaTemporaryDisabled());
        setAdditionalInfo(QCoreApplication::translate("Export", "Intel hardware acceleration had to be disabled"));
        resetTranscoder();
        if (initializeJob())
            return;
        success = false;
        if (m_taskbar)
            m_taskbar->Stop();
        const std::string reason = errorDescription.toStdString();
        // A job that cannot be set up again ends the export as a failure, and the record says so.
        changeRecord([&reason](ExportState& record) {
            record.isFinished = true;
            record.isFailed = true;
            record.errorMessage = reason;
        });
        accept();
        return;
    }

    QString text = Error::describeTranscodingError(error, Error::ExportContext);
    if (text.isEmpty())
        text = genericErrorText();
    errorDescription = text;
    success = false;
    const std::string description = error.description();
    changeRecord([&description](ExportState& record) {
        record.isFinished = true;
        record.isFailed = true;
        record.errorMessage = description;
    });
    if (m_taskbar)
        m_taskbar->Stop();
}

bool TranscodingDialog::initializeJob()
{
    return m_job->initialize(m_data, errorDescription);
}

void TranscodingDialog::resize()
{
    m_layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    if (QWidget* parent = parentWidget()) {
        QRect area = geometry();
        area.moveCenter(parent->window()->geometry().center());
        move(area.topLeft());
    }
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(size());
    setMaximumSize(size());
}

void TranscodingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    resize();
}
