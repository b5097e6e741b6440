#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;

// The page on which the user turns hardware video acceleration on or off: Intel hardware, Intel software and NVENC,
// one check box each, mirroring the installed decoder and encoder policies (partly checked when only some of an
// accelerator's implementations are allowed). Only accelerators present on this computer are shown. The user's
// changes are applied when the panel is destroyed: written into the installed policies, stored in the settings
// (which the codec policies load at the next start) and installed again.
class AccelerationSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AccelerationSettingsWidget(QWidget* parent = nullptr);
    ~AccelerationSettingsWidget() override;

    // Whether any accelerator is shown; the preferences hide the page otherwise.
    bool available() const;

private slots:
    void markAccelerationAsDirty(QWidget* box);

private:
    struct Form;
    std::unique_ptr<Form> m_form;
    // In the order the user first changed them; each once.
    std::vector<QCheckBox*> m_changed;
};
