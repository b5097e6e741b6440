#pragma once

#include "Device/Output.h"
#include "gui/FilmMaker/EmbeddedPlayerHelper.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QShowEvent;
class StabilizationSetupWidget;
class Ui_StabilizationSetupDialog;

namespace Stabilization {
class Object;
}

// Edits the settings of a clip's stabilization beside the borrowed player, which shows the original or the
// stabilized picture. The dialog only edits and asks; whoever opens it runs and applies the stabilization.
class StabilizationSetupDialog : public QDialog
{
    Q_OBJECT
public:
    StabilizationSetupDialog(Device::Output<Media::Video> const* output, QWidget* parent);
    ~StabilizationSetupDialog() override;

    // Shows and edits `stabilization` in place; withoutReference: no stabilized file of these settings is shown.
    void setStabilization(Stabilization::Object* stabilization, bool withoutReference);
    Stabilization::Object* stabilization() const;
    bool isNewStabilization() const;
    Device::Output<Media::Video> const* videoDevice() const { return m_player.output(); }
    StabilizationSetupWidget* settingsWidget() const { return m_settings; }
    // The lent player, null when nobody lent it.
    QWidget* playerWidget() const { return m_player.playerWidget(); }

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

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_StabilizationSetupDialog> m_ui;
    StabilizationSetupWidget* m_settings = nullptr;
    Device::EmbeddedPlayerHelper m_player;
    // A child of the lent player, so it goes before the player is handed back.
    QPointer<QLabel> m_prompt;
};
