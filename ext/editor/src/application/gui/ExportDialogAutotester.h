#pragma once

#include "gui/ExportDialog.h"

#include "Autotest/View.h"

#include <QString>

// The export dialog's part of an automated test run: on the export-settings step it fills the dialog
// from the run (preset, project picture and sound, quality, output file), on the start step it
// exports as the Export button does. While it observes a run the dialog knows a test is running.
class ExportDialog::Autotester : public Autotest::View
{
public:
    explicit Autotester(ExportDialog* dialog);
    ~Autotester() override;

    void setExportSettings(Autotest::Object const* test) override;
    void startExport(Autotest::Object const* test) override;

    // Finds the run's preset in every group, in the order of the groups; the first match is selected.
    void setPreset();
    // Writes the run's non-zero size, frame rate and sample rate and its resize mode into the current
    // timeline (a new default one when none is observed), and checks its quality.
    void setProjectSettings();
    // The file name (with its extension) goes into the name field, the folder into the folder box.
    void setOutputFile(QString const& path);

private:
    ExportDialog* m_dialog;
};
