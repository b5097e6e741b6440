#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

#include <corebase/ScopedFunctionCall.h>
#include <procbase/ProcessingError.h>

#include "Export/Transcoder.h"
#include "State/StateViews.h"

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QShowEvent;

namespace Timeline {
class Object;
}
namespace Vorlix::Gui {
class TaskbarProgress;
}

// Allows or disables Intel hardware acceleration in the installed codec policies, for the rest of the run.
void enableIntelMedia(bool enable);

// Runs one export job under a modal dialog: percentage, elapsed and remaining time, Cancel, and the export state
// record of this export kept up to date. After a failure on the Intel graphics chip it turns Intel hardware
// acceleration off for its own lifetime and starts the job again, at most twice.
class TranscodingDialog : public QDialog, public State::ExportStateView<Timeline::Object>
{
    Q_OBJECT
public:
    using ExportState = State::ExportState<Timeline::Object>;

    // `state` is the record of this export, owned by the caller's view, which has already added it.
    explicit TranscodingDialog(ExportState const* state, QWidget* parent = nullptr);
    ~TranscodingDialog() override;

    // Shows the text under the progress; an empty text hides the line.
    void setAdditionalInfo(QString const& text);
    // Runs the export and returns when the dialog has closed, or at once when the job cannot be set up.
    void start(Export::Transcoder::Data data);
    // Fits the dialog to its contents, centred over its parent, and keeps that size.
    void resize();
    using QDialog::resize;

    // False once the export failed or could not be set up; a cancel leaves it true.
    bool success = true;
    // The user text of the failure, or the reason the job could not be set up.
    QString errorDescription;

public slots:
    void setProgress(int percent, int remaining);
    void handleError(Vorlix::Proc::ProcessingError error);
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void exportStateRemoved(ExportState const* state) override;
    // Asks for the user's attention once the export has ended (the window's urgency, until it is activated).
    virtual void requestAttention(QWidget* window);

private slots:
    void updateView();

private:
    void resetTranscoder();
    bool initializeJob();
    template <class Edit> void changeRecord(Edit&& edit);
    QWidget* topWindow();
    void buildForm();

    ExportState const* m_state;
    QPointer<Export::Transcoder> m_job;
    Export::Transcoder::Data m_data;
    int m_percent = 0;
    int m_remaining = 0;
    // Monotonic: the elapsed time never jumps with the wall clock.
    QElapsedTimer m_clock;
    int m_restarts = 0;
    std::unique_ptr<Vorlix::Gui::TaskbarProgress> m_taskbar;
    bool m_accelerationHeld = false;
    Vorlix::Core::ScopedFunctionCall m_accelerationGuard;

    QGridLayout* m_layout = nullptr;
    QLabel* m_progress = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_remainingLabel = nullptr;
    QLabel* m_additionalInfo = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
