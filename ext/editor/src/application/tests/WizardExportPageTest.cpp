#include "gui/FilmMaker/ExportPage.h"

#include "OwnedTimeline.h"

#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "VLabel.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using Timeline::Clip;
using Timeline::ClipTiming;

std::vector<std::tuple<int, long long, long long>> layout(Timeline::Object const& timeline)
{
    std::vector<std::tuple<int, long long, long long>> out;
    for (auto const& [clip, timing] : timeline.clips)
        out.emplace_back(int(timing.track), timing.timestamp, timing.duration);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(WizardExportPageTest, EachChoiceCopiesTheFilmIntoTheEditorAndEndsWithItsId)
{
    struct Row
    {
        char const* button;
        char const* label;
        char const* text;
        char const* event;
        int id;
    } const rows[] = {
        {"editButton", "editLabel", "Advanced editing", "WU_ADVANCED_EDIT", 2},
        {"saveButton", "saveLabel", "Export current project", "WU_EXPORT_VIDEO", 3},
        {"uploadButton", "uploadLabel", "Upload to the internet", "WU_SHARE_VIDEO", 4},
    };
    for (Row const& row : rows) {
        for (bool viaLabel : {false, true}) {
            SCOPED_TRACE(std::string(row.button) + (viaLabel ? " by its label" : ""));
            // The copies are the editor's records, which its records' owner frees: here the test, once the
            // timeline has let them go.
            std::vector<std::unique_ptr<Timeline::Clip const>> copies;
            FilmTest::OwnedTimeline editor;
            FilmTest::OwnedTimeline preview;
            editor.lay({{TrackTypes::MainVideo, 0, 9000}});
            preview.lay({{TrackTypes::MainVideo, 0, 4000}, {TrackTypes::MainVideo, 4000, 3000},
                {TrackTypes::Music, 0, 7000}});

            FilmMaker::ExportPage page(nullptr);
            page.setPreviewTimeline(&preview.timeline);
            page.setExportTimeline(&editor.timeline);
            page.show();
            auto* button = page.findChild<QToolButton*>(row.button);
            auto* label = page.findChild<VLabel*>(row.label);
            ASSERT_TRUE(button && label);
            EXPECT_TRUE(button->text().isEmpty());
            EXPECT_EQ(label->originalText(), QString::fromLatin1(row.text));
            EXPECT_EQ(button->property("statisticsEvent").toString(), QString::fromLatin1(row.event));

            std::vector<std::size_t> clipsAtFinish;
            QObject::connect(&page, &FilmMaker::ExportPage::finish,
                [&](int) { clipsAtFinish.push_back(editor.timeline.clips.size()); });
            QSignalSpy finished(&page, &FilmMaker::ExportPage::finish);
            QTest::mouseClick(viaLabel ? static_cast<QWidget*>(label) : button, Qt::LeftButton);

            ASSERT_EQ(finished.size(), 1);
            EXPECT_EQ(finished.at(0).at(0).toInt(), row.id);
            // The copy was in place before the dialog heard of the choice.
            EXPECT_EQ(clipsAtFinish, std::vector<std::size_t> {3});
            EXPECT_EQ(layout(editor.timeline), layout(preview.timeline));
            // A copy, not the preview's own clips.
            for (auto const& entry : editor.timeline.clips) {
                EXPECT_EQ(preview.timeline.clips.count(entry.first), 0u);
                if (preview.timeline.clips.count(entry.first) == 0)
                    copies.emplace_back(entry.first);
            }
        }
    }
}

TEST(WizardExportPageTest, WithoutAFilmTheEditorTimelineKeepsItsClips)
{
    FilmTest::OwnedTimeline editor;
    editor.lay({{TrackTypes::MainVideo, 0, 9000}});
    FilmMaker::ExportPage page(nullptr);
    page.setExportTimeline(&editor.timeline);
    QSignalSpy finished(&page, &FilmMaker::ExportPage::finish);
    page.findChild<QToolButton*>("saveButton")->click();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 3);
    EXPECT_EQ(editor.timeline.clips.size(), 1u);
}

TEST(WizardExportPageTest, HoveringAButtonOrItsLabelHighlightsBoth)
{
    FilmMaker::ExportPage page(nullptr);
    page.show();
    char const* const pairs[][2] = {
        {"saveButton", "saveLabel"}, {"editButton", "editLabel"}, {"uploadButton", "uploadLabel"}};
    for (auto const& pair : pairs) {
        for (int entered = 0; entered < 2; ++entered) {
            SCOPED_TRACE(pair[entered]);
            QWidget* target = page.findChild<QWidget*>(pair[entered]);
            QWidget* partner = page.findChild<QWidget*>(pair[1 - entered]);
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(target, &enter);
            EXPECT_TRUE(target->property("hovered").toBool());
            EXPECT_TRUE(partner->property("hovered").toBool());
            // The other rows are not touched.
            for (auto const& other : pairs) {
                if (&other != &pair) {
                    EXPECT_FALSE(page.findChild<QWidget*>(other[0])->property("hovered").toBool()) << other[0];
                }
            }
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(target, &leave);
            EXPECT_FALSE(target->property("hovered").toBool());
            EXPECT_FALSE(partner->property("hovered").toBool());
        }
    }
}

} // namespace
