#include "Fixtures.h"

#include "Service/ScreenPrompt/ScreenPromptManager.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace ScreenPromptTest;
using Vorlix::TW::Service::DesktopCanvas::Canvas;
using Vorlix::TW::Service::ScreenPrompt::ScreenPromptManager;
using Vorlix::TW::Service::ScreenPrompt::SelectionScreenPromptWidget;

namespace {

const std::string kKey = "screen_prompt_dont_show_area_selection";

class ScreenPromptManagerTest : public ::testing::Test
{
protected:
    std::function<void()> Counter(int& calls)
    {
        return [&calls] { ++calls; };
    }

    std::shared_ptr<Canvas> canvas = std::make_shared<Canvas>();
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::unique_ptr<ScreenPromptManager> manager = std::make_unique<ScreenPromptManager>(canvas, settings);
};

} // namespace

TEST_F(ScreenPromptManagerTest, ShowPutsTheBoxOnTheShownCanvas)
{
    EXPECT_EQ(ScreenPromptManager::KEY_DONT_SHOW_AREA_SELECTION, kKey);
    int calls = 0;
    manager->Show(ScreenPromptManager::AreaSelection, Counter(calls));
    EXPECT_TRUE(canvas->IsVisible());
    SelectionScreenPromptWidget* box = PromptBox(*canvas);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(settings->boolWrites.empty());

    manager->Hide();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(canvas->IsVisible());
    EXPECT_EQ(PromptBox(*canvas), nullptr);
    manager->Hide();
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreenPromptManagerTest, EachPromptCallsBackOnceWhenReplacedOrEnded)
{
    int first = 0, second = 0;
    manager->Show(ScreenPromptManager::AreaSelection, Counter(first));
    QPointer<SelectionScreenPromptWidget> firstBox = PromptBox(*canvas);
    manager->Show(ScreenPromptManager::AreaSelection, Counter(second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(firstBox.isNull());
    ASSERT_NE(PromptBox(*canvas), nullptr);
    EXPECT_TRUE(canvas->IsVisible());

    // An empty callback is allowed.
    manager->Show(ScreenPromptManager::AreaSelection, {});
    EXPECT_EQ(second, 1);
    manager->Hide();

    // Destroying the manager ends a running prompt the same way.
    int last = 0;
    manager->Show(ScreenPromptManager::AreaSelection, Counter(last));
    manager.reset();
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(canvas->IsVisible());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ScreenPromptManagerTest, ACallbackMayShowTheNextPrompt)
{
    int next = 0;
    bool shownAgain = false;
    manager->Show(ScreenPromptManager::AreaSelection, [&] {
        if (shownAgain)
            return;
        shownAgain = true;
        manager->Show(ScreenPromptManager::AreaSelection, Counter(next));
    });
    manager->Hide();
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(next, 0);
    EXPECT_TRUE(canvas->IsVisible());
    ASSERT_NE(PromptBox(*canvas), nullptr);
    manager->Hide();
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(canvas->IsVisible());
}

TEST_F(ScreenPromptManagerTest, TurnedOffPromptCallsBackAtOnceWithoutShowing)
{
    settings->bools[kKey] = true;
    int calls = 0;
    manager->Show(ScreenPromptManager::AreaSelection, Counter(calls));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(canvas->IsVisible());
    EXPECT_EQ(PromptBox(*canvas), nullptr);
    manager->Show(ScreenPromptManager::AreaSelection, {});
    manager->Hide();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(canvas->IsVisible());
    EXPECT_TRUE(settings->boolWrites.empty());
}

TEST_F(ScreenPromptManagerTest, UnknownTypeCallsBackWithoutShowing)
{
    int calls = 0;
    manager->Show(static_cast<ScreenPromptManager::ScreenPromptType>(7), Counter(calls));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(canvas->IsVisible());
}

TEST_F(ScreenPromptManagerTest, TheBoxClosesByButtonAndEscapeOnly)
{
    struct Row
    {
        const char* name;
        std::function<void(QWidget* window, SelectionScreenPromptWidget* box)> act;
        bool closes;
    };
    const Row rows[] = {
        {"close button",
            [](QWidget*, SelectionScreenPromptWidget* box) {
                QTest::mouseClick(box->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
            },
            true},
        {"Escape", [](QWidget* window, SelectionScreenPromptWidget*) { QTest::keyClick(window, Qt::Key_Escape); },
            true},
        {"another key", [](QWidget* window, SelectionScreenPromptWidget*) { QTest::keyClick(window, Qt::Key_A); },
            false},
        {"Enter", [](QWidget* window, SelectionScreenPromptWidget*) { QTest::keyClick(window, Qt::Key_Return); },
            false},
        {"click on the shade",
            [](QWidget* window, SelectionScreenPromptWidget*) {
                QTest::mouseClick(window, Qt::LeftButton, {}, {3, 3});
            },
            false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int calls = 0;
        manager->Show(ScreenPromptManager::AreaSelection, Counter(calls));
        QPointer<SelectionScreenPromptWidget> box = PromptBox(*canvas);
        ASSERT_FALSE(box.isNull());
        row.act(CanvasWindow(*canvas), box);
        EXPECT_EQ(calls, row.closes ? 1 : 0);
        EXPECT_EQ(canvas->IsVisible(), !row.closes);
        EXPECT_EQ(box.isNull(), row.closes);
        manager->Hide();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_TRUE(settings->boolWrites.empty());
}

TEST_F(ScreenPromptManagerTest, TheCheckBoxIsStoredAtOnceAndOnlyWhenItDiffers)
{
    using Writes = std::vector<std::pair<std::string, bool>>;
    int calls = 0;
    manager->Show(ScreenPromptManager::AreaSelection, Counter(calls));
    auto* check = PromptBox(*canvas)->findChild<QCheckBox*>("dontShowCheckBox");
    ASSERT_NE(check, nullptr);

    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(settings->boolWrites, (Writes {{kKey, true}}));
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(settings->boolWrites, (Writes {{kKey, true}, {kKey, false}}));

    // Someone else turned it off meanwhile: ticking finds nothing to change.
    settings->bools[kKey] = true;
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(settings->boolWrites.size(), 2u);
    settings->bools[kKey] = false;

    QTest::keyClick(CanvasWindow(*canvas), Qt::Key_Escape);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(settings->boolWrites, (Writes {{kKey, true}, {kKey, false}}));

    // Ticked and closed: stored, and the next prompt is skipped.
    manager->Show(ScreenPromptManager::AreaSelection, Counter(calls));
    QTest::mouseClick(PromptBox(*canvas)->findChild<QCheckBox*>("dontShowCheckBox"), Qt::LeftButton);
    QTest::keyClick(CanvasWindow(*canvas), Qt::Key_Escape);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(settings->boolWrites.back(), std::make_pair(kKey, true));
    manager->Show(ScreenPromptManager::AreaSelection, Counter(calls));
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(canvas->IsVisible());
}
