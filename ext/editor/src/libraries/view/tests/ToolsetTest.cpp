// The tools page on the editor engine and the timeline controller, with every real tool panel: its tabs
// and menu, the page it shows for a selection, which tool is active, and the ways to take a setting off.

#include "SceneToolTestSupport.h"

#include "Effect/AutoEnhance.h"
#include "Tools/AbstractTimelineTool.h"
#include "Tools/ControlPanelHeader.h"
#include "Tools/ToolsetWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using namespace SceneToolTest;
using Tool = ToolsetWidget::Tool;

std::string joined(QStringList const& texts)
{
    return texts.join(QStringLiteral(" | ")).toStdString();
}

class Toolset : public SceneToolFixture
{
protected:
    Toolset()
    {
        sound = addClip(Music, 0, 4000, Timeline::Clip::AudioClip, &soundOnly.file);
        toolset->resize(622, 611);
        toolset->setSceneHelper(&sceneHelper);
        toolset->setTimeline(timeline);
        toolset->show();
        select({});
        select({video});
    }

    ~Toolset() override
    {
        toolset.reset();
        settle();
    }

    template <class W> W* child(char const* name) const
    {
        auto* widget = toolset->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QWidget* currentPage(char const* stack) const { return child<QStackedWidget>(stack)->currentWidget(); }
    QWidget* page(char const* name) const { return child<QWidget>(name); }

    // What a tab lists, top to bottom: the inline panel's header text, then the headers' titles.
    QStringList listed(char const* list) const
    {
        QStringList texts;
        QLayout* layout = child<QWidget>(list)->layout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (auto* panel = qobject_cast<ToolPanel*>(widget))
                texts << panel->headerText();
            else if (auto* header = qobject_cast<ControlPanelHeader*>(widget))
                texts << header->findChild<QPushButton*>(QStringLiteral("expandButton"))->text();
        }
        return texts;
    }

    bool active(Tool tool) const { return toolset->panel(tool)->activityAction()->isChecked(); }
    bool recordEnabled(Tool tool) const
    {
        return static_cast<AbstractTimelineTool*>(toolset->panel(tool))->editor()->enabled;
    }

    int autoEnhancements() const
    {
        int count = 0;
        for (Effect::Object const* effect : video->effects)
            count += dynamic_cast<Effect::AutoEnhance const*>(effect) != nullptr;
        return count;
    }

    Timeline::Clip* sound = nullptr;
    std::unique_ptr<ToolsetWidget> toolset = std::make_unique<ToolsetWidget>();
};

TEST_F(Toolset, TabsAndMenuListTheToolsInTheirOrder)
{
    EXPECT_EQ(child<QToolButton>("videoTab")->text(), "Video");
    EXPECT_EQ(child<QToolButton>("audioTab")->text(), "Audio");
    QStringList const video {"Video Properties", "Color Controls", "Crop", "Animation", "Zoom", "Stabilize",
        "Censor & Put accent", "Chroma Key", "Slow Motion"};
    QStringList const audio {"Audio Properties", "Equalizer", "Noise removal", "Audio Effects", "Beat Detection"};
    EXPECT_EQ(joined(listed("videoHeadersList")), joined(video));
    EXPECT_EQ(joined(listed("audioHeadersList")), joined(audio));

    QMenu menu;
    toolset->registerToolMenu(&menu);
    QStringList entries;
    for (QAction* action : menu.actions()) {
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_TRUE(action->icon().isNull()) << action->text().toStdString();
    }
    EXPECT_EQ(joined(entries), joined(video + QStringList {"-"} + audio));
    EXPECT_TRUE(menu.isEnabled());

    // No tool accepts an empty selection: every entry hides and the menu goes off, and back on.
    select({});
    EXPECT_FALSE(menu.isEnabled());
    select({sound});
    EXPECT_TRUE(menu.isEnabled());
}

TEST_F(Toolset, ToolActionsHoldEveryToolAndTheIdleAction)
{
    QMap<Tool, QAction*> const actions = toolset->toolActions();
    ASSERT_EQ(actions.size(), 15);
    EXPECT_EQ(actions.value(ToolsetWidget::NoTool), toolset->idleAction());
    std::set<QAction*> distinct;
    for (int value = ToolsetWidget::GeneralVideoTool; value <= ToolsetWidget::BeatDetectionTool; ++value) {
        auto const tool = Tool(value);
        ASSERT_NE(toolset->panel(tool), nullptr) << value;
        EXPECT_EQ(actions.value(tool), toolset->panel(tool)->menuAction()) << value;
        distinct.insert(actions.value(tool));
    }
    EXPECT_EQ(distinct.size(), 14u);
}

TEST_F(Toolset, PageFollowsWhetherAnyToolHasClips)
{
    EXPECT_EQ(currentPage("pageStack"), page("toolsPage"));
    select({});
    EXPECT_EQ(currentPage("pageStack"), page("emptyPage"));
    EXPECT_EQ(child<QLabel>("conditionLabel")->text(), "Please select one clip on the timeline to use tools on it.");
    select({video});
    EXPECT_EQ(currentPage("pageStack"), page("toolsPage"));
}

TEST_F(Toolset, SelectionOfOneKindSwitchesTheTab)
{
    struct Case
    {
        char const* name;
        bool startOnAudio;
        bool audioSelection;
        bool videoSelection;
        bool endOnAudio;
    };
    Case const cases[] = {
        {"audio only switches to audio", false, true, false, true},
        {"video only switches to video", true, false, true, false},
        {"mixed keeps the audio tab", true, true, true, true},
        {"mixed keeps the video tab", false, true, true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        select({});
        child<QToolButton>(c.startOnAudio ? "audioTab" : "videoTab")->click();
        std::set<Timeline::Clip const*> selection;
        if (c.audioSelection)
            selection.insert(sound);
        if (c.videoSelection)
            selection.insert(video);
        select(selection);
        EXPECT_EQ(child<QToolButton>("audioTab")->isChecked(), c.endOnAudio);
        EXPECT_EQ(child<QToolButton>("videoTab")->isChecked(), !c.endOnAudio);
        EXPECT_EQ(currentPage("headersStack"), page(c.endOnAudio ? "audio" : "video"));
    }
}

TEST_F(Toolset, OneToolIsActiveAtATime)
{
    // The header's title opens its tool.
    toolset->header(ToolsetWidget::ColorTool)->findChild<QPushButton*>(QStringLiteral("expandButton"))->click();
    settle();
    EXPECT_EQ(child<QLabel>("editorHeader")->text(), "Color Controls");
    EXPECT_TRUE(active(ToolsetWidget::ColorTool));
    EXPECT_TRUE(recordEnabled(ToolsetWidget::ColorTool));

    toolset->gotoTool(ToolsetWidget::StabilizationTool);
    settle();
    EXPECT_FALSE(active(ToolsetWidget::ColorTool));
    EXPECT_FALSE(recordEnabled(ToolsetWidget::ColorTool));
    EXPECT_TRUE(active(ToolsetWidget::StabilizationTool));
    EXPECT_TRUE(recordEnabled(ToolsetWidget::StabilizationTool));
    EXPECT_EQ(currentPage("editorsStack"), page("editorPage"));
    EXPECT_EQ(child<QLabel>("editorHeader")->text(), "Stabilize");

    child<QToolButton>("backButton")->click();
    settle();
    EXPECT_EQ(currentPage("editorsStack"), page("headersPage"));
    EXPECT_TRUE(toolset->idleAction()->isChecked());
    for (AbstractTimelineTool* tool : toolset->timelineTools()) {
        if (tool->activityPolicy() == AbstractTimelineTool::OnActivity) {
            EXPECT_FALSE(tool->editor()->enabled) << tool->headerText().toStdString();
        }
    }
}

TEST_F(Toolset, ResetShowsTheOverviewOfTheCurrentTab)
{
    // The equalizer refuses a video clip without sound, yet its page opens, on the audio tab.
    toolset->gotoTool(ToolsetWidget::EqualizerTool);
    settle();
    ASSERT_FALSE(toolset->panel(ToolsetWidget::EqualizerTool)->isEnabled());
    ASSERT_TRUE(child<QToolButton>("audioTab")->isChecked());
    ASSERT_EQ(currentPage("editorsStack"), page("editorPage"));
    EXPECT_EQ(child<QLabel>("editorHeader")->text(), "Equalizer");

    // A mixed selection leaves the tab alone.
    select({video, sound});

    toolset->reset();
    settle();
    EXPECT_EQ(currentPage("pageStack"), page("toolsPage"));
    EXPECT_EQ(currentPage("editorsStack"), page("headersPage"));
    EXPECT_EQ(currentPage("headersStack"), page("audio"));
    EXPECT_TRUE(toolset->idleAction()->isChecked());
    EXPECT_EQ(child<QScrollArea>("audioArea")->verticalScrollBar()->value(), 0);
}

TEST_F(Toolset, CompletionOfTheToolBeingSwitchedOffKeepsTheNewTool)
{
    ToolPanel* color = toolset->panel(ToolsetWidget::ColorTool);
    toolset->gotoTool(ToolsetWidget::ColorTool);
    settle();
    QObject::connect(color->activityAction(), &QAction::toggled, color, [color](bool on) {
        if (!on)
            emit color->completed();
    });
    toolset->gotoTool(ToolsetWidget::StabilizationTool);
    settle();
    EXPECT_EQ(currentPage("editorsStack"), page("editorPage"));
    EXPECT_TRUE(active(ToolsetWidget::StabilizationTool));

    // Outside a switch, a tool's completion goes back to the overview.
    emit toolset->panel(ToolsetWidget::StabilizationTool)->completed();
    settle();
    EXPECT_EQ(currentPage("editorsStack"), page("headersPage"));
    EXPECT_TRUE(toolset->idleAction()->isChecked());
}

TEST_F(Toolset, AToolOpenedBeforeTheToolsetFirstShowsIsOnItsPageOnceShown)
{
    // As in the editor, where a menu can open a tool while the toolset's page was never shown.
    toolset = std::make_unique<ToolsetWidget>();
    toolset->resize(622, 611);
    toolset->setSceneHelper(&sceneHelper);
    toolset->setTimeline(timeline);
    select({});
    select({video});
    toolset->gotoTool(ToolsetWidget::ColorTool);
    settle();
    toolset->show();
    settle();
    ToolPanel* color = toolset->panel(ToolsetWidget::ColorTool);
    EXPECT_EQ(currentPage("editorsStack"), page("editorPage"));
    EXPECT_EQ(child<QLabel>("editorHeader")->text(), "Color Controls");
    EXPECT_TRUE(active(ToolsetWidget::ColorTool));
    EXPECT_EQ(color->window(), toolset.get());
    EXPECT_TRUE(color->isVisible());
}

TEST_F(Toolset, TakingTheSettingOffClearsTheTool)
{
    enum Way { CheckBox, HeaderIndicator };
    struct Case
    {
        char const* name;
        Way way;
    };
    Case const cases[]
        = {{"unchecking the editor page's box", CheckBox}, {"releasing the header's indicator", HeaderIndicator}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto chain = client.Timeline::Details::ClipViewBase::change(video);
            chain->effects.push_back(new Effect::AutoEnhance);
        }
        settle();
        ASSERT_EQ(autoEnhancements(), 1);
        auto* indicator
            = toolset->header(ToolsetWidget::ColorTool)->findChild<QToolButton*>(QStringLiteral("appliedButton"));
        if (c.way == CheckBox) {
            toolset->gotoTool(ToolsetWidget::ColorTool);
            settle();
            auto* box = child<QCheckBox>("appliedCheckBox");
            ASSERT_TRUE(box->isChecked());
            ASSERT_TRUE(box->isVisible());
            box->setChecked(false);
        } else {
            toolset->reset();
            settle();
            ASSERT_TRUE(indicator->property("applied").toBool());
            QTest::mouseClick(indicator, Qt::LeftButton);
        }
        settle();
        EXPECT_EQ(autoEnhancements(), 0);
        EXPECT_FALSE(indicator->property("applied").toBool());
        EXPECT_FALSE(child<QCheckBox>("appliedCheckBox")->isVisible());
        toolset->reset();
        settle();
    }
}

} // namespace
