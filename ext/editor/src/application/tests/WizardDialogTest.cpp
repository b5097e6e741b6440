// The film-maker wizard's control rules, and the wizard as the main window runs it.
#include "gui/FilmMaker/FilmMaker.h"

#include "ui_FilmMaker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QStackedWidget>

#include <ostream>

namespace {

struct ControlsCase
{
    char const* name;
    bool importValid;
    int progress; // -1: no report yet
    bool previewValid;
    int page;
    // expected
    bool stepsEnabled; // audio and preview steps
    bool nextEnabled;
    bool exportEnabled;
    bool prevVisible;
    bool nextVisible;
    bool durationVisible;
};

void PrintTo(ControlsCase const& c, std::ostream* out)
{
    *out << c.name;
}

class ControlsStateRules : public testing::TestWithParam<ControlsCase>
{ };

// The form on a plain dialog with four placeholder pages: the rules read nothing but the form.
struct Form
{
    Form()
    {
        ui.setupUi(&dialog);
        for (int i = 0; i < 4; ++i)
            ui.workspace->addWidget(new QWidget);
    }
    QDialog dialog;
    Ui_FilmMaker ui;
};

TEST_P(ControlsStateRules, FollowThePipelineAndThePage)
{
    ControlsCase const& c = GetParam();
    Form form;
    FilmMaker::ControlsStateHandler controls(&form.ui, &form.dialog);
    form.ui.workspace->setCurrentIndex(c.page);
    controls.setImportValid(c.importValid);
    if (c.progress >= 0)
        controls.setAnalyzeProgress(c.progress);
    controls.setPreviewValid(c.previewValid);
    form.dialog.show();

    EXPECT_TRUE(form.ui.importButton->isEnabled());
    EXPECT_EQ(form.ui.themeButton->isEnabled(), c.stepsEnabled);
    EXPECT_EQ(form.ui.audioButton->isEnabled(), c.stepsEnabled);
    EXPECT_EQ(form.ui.previewButton->isEnabled(), c.stepsEnabled);
    EXPECT_EQ(form.ui.nextButton->isEnabled(), c.nextEnabled);
    EXPECT_EQ(form.ui.saveShareButton->isEnabled(), c.exportEnabled);
    EXPECT_EQ(form.ui.prevButton->isVisible(), c.prevVisible);
    EXPECT_EQ(form.ui.nextButton->isVisible(), c.nextVisible);
    EXPECT_EQ(form.ui.durationFrame->isVisible(), c.durationVisible);
}

INSTANTIATE_TEST_SUITE_P(Table, ControlsStateRules,
    testing::Values(
        //                                 import prog  prev page  steps  next   export prevV  nextV  dur
        ControlsCase{"NothingImported",     false, -1,   false, 0,  false, false, false, false, true,  true},
        ControlsCase{"ImportedAnalysing",   true,  50,   true,  0,  true,  true,  false, false, true,  true},
        ControlsCase{"AudioPage",           true,  50,   false, 1,  true,  true,  false, true,  true,  true},
        ControlsCase{"PreviewNotAnalysed",  true,  99,   true,  2,  true,  false, false, true,  true,  false},
        ControlsCase{"PreviewNotValid",     true,  100,  false, 2,  true,  false, false, true,  true,  false},
        ControlsCase{"PreviewReady",        true,  100,  true,  2,  true,  true,  true,  true,  true,  false},
        ControlsCase{"ExportPage",          true,  100,  true,  3,  true,  true,  true,  true,  false, false},
        ControlsCase{"ReadyButImportGone",  false, 100,  true,  2,  false, false, true,  true,  true,  false}),
    [](testing::TestParamInfo<ControlsCase> const& info) { return std::string(info.param.name); });

TEST(ControlsState, EveryNewImportResultOrProgressWaitsForANewPreview)
{
    Form form;
    FilmMaker::ControlsStateHandler controls(&form.ui, &form.dialog);
    form.ui.workspace->setCurrentIndex(2);
    auto makeReady = [&] {
        controls.setImportValid(true);
        controls.setAnalyzeProgress(100);
        controls.setPreviewValid(true);
        ASSERT_TRUE(form.ui.saveShareButton->isEnabled());
    };

    makeReady();
    controls.setImportValid(true);
    EXPECT_TRUE(controls.analysing());
    EXPECT_FALSE(controls.previewValid());
    EXPECT_FALSE(form.ui.saveShareButton->isEnabled());
    EXPECT_FALSE(form.ui.nextButton->isEnabled());

    makeReady();
    controls.setAnalyzeProgress(100);
    EXPECT_FALSE(controls.previewValid());
    EXPECT_FALSE(form.ui.saveShareButton->isEnabled());
}

} // namespace
