// The film-maker wizard's control rules, and the wizard as the main window runs it.
#include "gui/FilmMaker/FilmMaker.h"

#include "OwnedTimeline.h"

#include "gui/FilmMaker/AudioPage.h"
#include "gui/FilmMaker/ImportPage.h"
#include "ui_FilmMaker.h"

#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ostream>
#include <tuple>
#include <vector>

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

std::vector<std::tuple<Timeline::Clip const*, int, long long, long long>> layout(Timeline::Object const& timeline)
{
    std::vector<std::tuple<Timeline::Clip const*, int, long long, long long>> out;
    for (auto const& [clip, timing] : timeline.clips)
        out.emplace_back(clip, int(timing.track), timing.timestamp, timing.duration);
    return out;
}

// The wizard's own duration labels; the preview page has labels of the same names.
QLabel* durationLabel(FilmMaker::FilmMaker& wizard, char const* name)
{
    return wizard.findChild<QWidget*>("durationFrame")->findChild<QLabel*>(name);
}

QWidget* current(FilmMaker::FilmMaker& wizard)
{
    return wizard.findChild<QStackedWidget*>("workspace")->currentWidget();
}

TEST(WizardDialog, StartsOnTheImportPageWithOnlyTheImportStepUsable)
{
    FilmMaker::FilmMaker wizard(nullptr);
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), QString("Film Maker"));
    EXPECT_EQ(wizard.minimumSize(), QSize(1280, 688));
    auto* workspace = wizard.findChild<QStackedWidget*>("workspace");
    ASSERT_EQ(workspace->count(), 4);
    EXPECT_NE(qobject_cast<FilmMaker::ImportPage*>(workspace->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<FilmMaker::AudioPage*>(workspace->widget(1)), nullptr);
    EXPECT_EQ(workspace->currentIndex(), 0);
    EXPECT_TRUE(wizard.findChild<QToolButton*>("importButton")->isChecked());
    EXPECT_FALSE(wizard.findChild<QToolButton*>("themeButton")->isVisible());
    EXPECT_FALSE(wizard.findChild<QToolButton*>("audioButton")->isEnabled());
    EXPECT_FALSE(wizard.findChild<QToolButton*>("saveShareButton")->isEnabled());
    EXPECT_FALSE(wizard.findChild<QPushButton*>("prevButton")->isVisible());
    EXPECT_FALSE(wizard.findChild<QPushButton*>("nextButton")->isEnabled());
    EXPECT_EQ(durationLabel(wizard, "durationTextLabel")->text(), QString("Video duration: "));
}

TEST(WizardDialog, TheDurationLabelShowsTheTextOfTheCurrentPageOnly)
{
    FilmMaker::FilmMaker wizard(nullptr);
    wizard.show();
    auto* workspace = wizard.findChild<QStackedWidget*>("workspace");
    auto* importPage = qobject_cast<FilmMaker::ImportPage*>(workspace->widget(0));
    auto* audioPage = qobject_cast<FilmMaker::AudioPage*>(workspace->widget(1));
    auto* label = durationLabel(wizard, "durationLabel");
    auto* caption = durationLabel(wizard, "durationTextLabel");

    emit audioPage->durationTextChangeRequested("00:03:00");
    EXPECT_NE(label->text(), QString("00:03:00"));
    emit importPage->durationTextChangeRequested("00:01:00");
    EXPECT_EQ(label->text(), QString("00:01:00"));

    workspace->setCurrentIndex(1);
    EXPECT_EQ(caption->text(), QString("Audio duration"));
    emit importPage->durationTextChangeRequested("00:02:00");
    emit audioPage->durationTextChangeRequested("00:03:00");
    EXPECT_EQ(label->text(), QString("00:03:00"));

    // The import step is always there to go back.
    QTest::mouseClick(wizard.findChild<QToolButton*>("importButton"), Qt::LeftButton);
    EXPECT_EQ(workspace->currentIndex(), 0);
    EXPECT_EQ(caption->text(), QString("Video duration"));
}

TEST(WizardDialog, EscapeReturnAndEnterDoNothingAndClosingAnswersZeroWithTheEditorUntouched)
{
    FilmTest::OwnedTimeline editor;
    editor.setTracks(9000, 0);
    auto const before = layout(editor.timeline);
    ASSERT_EQ(before.size(), 1u);
    FilmMaker::FilmMaker wizard(nullptr);
    wizard.setTimeline(&editor.timeline);

    QWidget* pageAtKeys = nullptr;
    bool visibleAfterKeys = false;
    QTimer::singleShot(0, &wizard, [&] {
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(&wizard, Qt::Key(key));
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, Qt::Key(key));
        }
        QCoreApplication::processEvents();
        visibleAfterKeys = wizard.isVisible();
        pageAtKeys = current(wizard);
        wizard.close();
    });
    int const result = wizard.exec();

    EXPECT_TRUE(visibleAfterKeys);
    EXPECT_EQ(pageAtKeys, wizard.findChild<QStackedWidget*>("workspace")->widget(0));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(layout(editor.timeline), before);
}

} // namespace
