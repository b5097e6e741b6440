#pragma once

#include "Device/Output.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Stabilization {
class Object;
}

// Edits the settings of a clip's stabilization and switches the main player between the original and the
// stabilized picture. The dialog only edits and asks; whoever opens it runs and applies the stabilization.
class StabilizationSetupDialog : public QDialog
{
    Q_OBJECT
public:
    StabilizationSetupDialog(Device::Output<Media::Video> const* output, QWidget* parent);
    ~StabilizationSetupDialog() override;

    // Shows and edits `settings` in place; isNew: the clip has no stabilization yet.
    void setStabilization(Stabilization::Object* settings, bool isNew);
    Stabilization::Object* stabilization() const { return m_settings; }
    bool isNewStabilization() const { return m_isNew; }
    Device::Output<Media::Video> const* videoDevice() const { return m_output; }

    void showStabilizePrompt(QString const& text);
    void hideStabilizePrompt();

    // Closing the window is cancelling.
    void reject() override;

signals:
    void stabilizationStart();
    void stabilizationSave();
    void stabilizationCancel();
    // True: the stabilized picture.
    void previewModeChangeRequested(bool stabilized);

public slots:
    void previewModeChanged(bool stabilized);

private:
    void showSettings();
    QSpinBox* addSpinBox(char const* name, int minimum, int maximum);

    Device::Output<Media::Video> const* m_output;
    Stabilization::Object* m_settings = nullptr;
    bool m_isNew = true;
    QSpinBox* m_shakiness = nullptr;
    QSpinBox* m_accuracy = nullptr;
    QSpinBox* m_stepsize = nullptr;
    QSpinBox* m_smoothing = nullptr;
    QComboBox* m_optzoom = nullptr;
    QRadioButton* m_original = nullptr;
    QRadioButton* m_stabilized = nullptr;
    QLabel* m_prompt = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};
