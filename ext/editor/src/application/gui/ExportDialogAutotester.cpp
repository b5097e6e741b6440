#include "gui/ExportDialogAutotester.h"

#include "Export/PresetProvider.h"
#include "Timeline/Object.h"
#include "Types/String.h"
#include "VComboBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>

#include <string>
#include <vector>

ExportDialog::Autotester::Autotester(ExportDialog* dialog)
    : PubSub::Agent("ExportDialog::Autotester")
    , m_dialog(dialog)
{ }

ExportDialog::Autotester::~Autotester() = default;

void ExportDialog::Autotester::setExportSettings(Autotest::Object const* test)
{
    setPreset();
    setProjectSettings();
    // A run without an output file keeps the name and folder the dialog shows.
    if (test && test->outputFile)
        setOutputFile(*test->outputFile);
}

void ExportDialog::Autotester::startExport(Autotest::Object const*)
{
    m_dialog->accept();
}

void ExportDialog::Autotester::setPreset()
{
    Autotest::Object const* test = testObject();
    Export::PresetProvider* provider = m_dialog->presetProvider();
    QListView* list = m_dialog->ui()->presetList;
    if (!test || !test->preset || !provider)
        return;
    const QString wanted = *test->preset;
    // A copy: selecting a group may not change the list of groups, but the walk must not depend on it.
    const std::vector<std::string> tags = provider->tags();
    for (const std::string& tag : tags) {
        provider->selectTag(tag);
        QAbstractItemModel* model = list->model();
        if (!model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(Export::PresetProvider::IdRole).toString() == wanted) {
                list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select);
                return;
            }
        }
    }
}

void ExportDialog::Autotester::setProjectSettings()
{
    Autotest::Object const* test = testObject();
    if (!test)
        return;
    {
        Timeline::Details::ObjectViewBase& view = *m_dialog;
        auto edit = view.timelineChange(nullptr);
        if (test->projectWidth != 0 && test->projectHeight != 0) {
            edit->width = test->projectWidth;
            edit->height = test->projectHeight;
        }
        if (test->frameRateN != 0 && test->frameRateD != 0) {
            edit->frameRateN = test->frameRateN;
            edit->frameRateD = test->frameRateD;
        }
        if (test->sampleRate != 0)
            edit->sampleRate = test->sampleRate;
        edit->resizeMode = Media::Video::ResizeMode(test->resizeMode);

        Ui_ExportDialog const& form = *m_dialog->ui();
        QRadioButton* const qualities[] = {form.qualityGood, form.qualityBetter, form.qualityBest};
        // Toggling checks an unchecked button (the dialog then updates the quality); a checked one stays so.
        if (test->quality >= 0 && test->quality < 3)
            qualities[test->quality]->toggle();
    }
}

void ExportDialog::Autotester::setOutputFile(QString const& path)
{
    const QFileInfo file(path);
    m_dialog->ui()->titleLineEdit->setText(file.fileName());
    m_dialog->ui()->destination->setCurrentText(file.path());
}
