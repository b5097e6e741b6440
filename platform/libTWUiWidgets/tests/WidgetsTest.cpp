#include <libTWUiWidgets/ButtonWithPopUpList.h>
#include <libTWUiWidgets/CountdownIndicatorWidget.h>
#include <libTWUiWidgets/VideoPreviewWidget.h>
#include <libTWUiWidgets/VolumeSlider.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

std::vector<int> emitted(const QSignalSpy& spy)
{
    std::vector<int> indices;
    for (const QList<QVariant>& call : spy)
        indices.push_back(call.at(0).toInt());
    return indices;
}

} // namespace

TEST(ButtonWithPopUpListTest, CurrentIndexAndItsSignal)
{
    struct Row
    {
        const char* name;
        int items;   // "a", "b", ... with data 0, 1, ...
        int current; // before the change
        std::function<void(ButtonWithPopUpList&)> change;
        int expectedCurrent;
        QVariant expectedData;
        std::vector<int> expectedSignals;
        int expectedCount;
    };
    const std::vector<Row> rows {
        {"append to an empty list selects nothing", 0, -1, [](auto& b) { b.AppendItem("x", 7); }, -1, QVariant(),
            {}, 1},
        {"select", 3, -1, [](auto& b) { b.SetCurrentIndex(2); }, 2, 2, {2}, 3},
        {"select the current again", 3, 1, [](auto& b) { b.SetCurrentIndex(1); }, 1, 1, {}, 3},
        {"select out of range gives none", 3, 1, [](auto& b) { b.SetCurrentIndex(3); }, -1, QVariant(), {-1}, 3},
        {"select -1 with none current", 3, -1, [](auto& b) { b.SetCurrentIndex(-1); }, -1, QVariant(), {}, 3},
        {"remove the current: the next takes its place", 3, 1, [](auto& b) { b.RemoveItem(1); }, 1, 2, {1}, 2},
        {"remove the current last one: the one before", 3, 2, [](auto& b) { b.RemoveItem(2); }, 1, 1, {1}, 2},
        {"remove the only one", 1, 0, [](auto& b) { b.RemoveItem(0); }, -1, QVariant(), {-1}, 0},
        {"remove before the current shifts it", 3, 2, [](auto& b) { b.RemoveItem(0); }, 1, 2, {1}, 2},
        {"remove after the current", 3, 0, [](auto& b) { b.RemoveItem(2); }, 0, 0, {}, 2},
        {"remove out of range", 3, 0, [](auto& b) { b.RemoveItem(5); }, 0, 0, {}, 3},
        {"clear with a current", 3, 1, [](auto& b) { b.Clear(); }, -1, QVariant(), {-1}, 0},
        {"clear without a current", 3, -1, [](auto& b) { b.Clear(); }, -1, QVariant(), {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ButtonWithPopUpList button;
        for (int i = 0; i < row.items; ++i)
            button.AppendItem(QString(QChar('a' + i)), i);
        button.SetCurrentIndex(row.current);
        QSignalSpy spy(&button, &ButtonWithPopUpList::CurrentIndexChanged);
        row.change(button);
        EXPECT_EQ(button.CurrentIndex(), row.expectedCurrent);
        EXPECT_EQ(button.CurrentData(), row.expectedData);
        EXPECT_EQ(emitted(spy), row.expectedSignals);
        EXPECT_EQ(button.Count(), row.expectedCount);
        // Exactly the current entry is checked in the menu.
        const QList<QAction*> actions = button.menu()->actions();
        ASSERT_EQ(actions.size(), row.expectedCount);
        for (int i = 0; i < actions.size(); ++i)
            EXPECT_EQ(actions[i]->isChecked(), i == row.expectedCurrent) << i;
    }
}

TEST(ButtonWithPopUpListTest, ItemDataOutOfRangeIsInvalid)
{
    ButtonWithPopUpList button;
    button.AppendItem("a", QStringLiteral("uid-a"));
    EXPECT_EQ(button.ItemData(0).toString(), "uid-a");
    EXPECT_FALSE(button.ItemData(1).isValid());
    EXPECT_FALSE(button.ItemData(-1).isValid());
}

TEST(ButtonWithPopUpListTest, ChoosingFromTheMenuMakesTheEntryCurrent)
{
    ButtonWithPopUpList button;
    for (const char* text : {"a", "b", "c"})
        button.AppendItem(text, QString(text));
    button.SetCurrentIndex(0);
    QSignalSpy spy(&button, &ButtonWithPopUpList::CurrentIndexChanged);

    QMenu* menu = button.menu();
    ASSERT_NE(menu, nullptr);
    menu->actions().at(2)->trigger();
    EXPECT_EQ(button.CurrentIndex(), 2);
    EXPECT_EQ(button.CurrentData().toString(), "c");
    EXPECT_EQ(emitted(spy), std::vector<int>({2}));

    // Choosing the current entry again keeps it current and checked.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(button.CurrentIndex(), 2);
    EXPECT_TRUE(menu->actions().at(2)->isChecked());
    EXPECT_FALSE(menu->actions().at(0)->isChecked());
    EXPECT_EQ(spy.size(), 1);
}

TEST(VolumeSliderTest, ValueRoundTripAndOnlyUserMovesSignal)
{
    VolumeSlider slider;
    QSignalSpy spy(&slider, &VolumeSlider::VolumeChanged);
    for (const double volume : {0.0, 0.333, 0.5, 1.0}) {
        slider.SetVolume(volume);
        EXPECT_DOUBLE_EQ(slider.GetVolume(), volume);
    }
    slider.SetVolume(1.5);
    EXPECT_DOUBLE_EQ(slider.GetVolume(), 1.0);
    slider.SetVolume(-0.5);
    EXPECT_DOUBLE_EQ(slider.GetVolume(), 0.0);
    EXPECT_EQ(spy.size(), 0);

    slider.resize(200, 24);
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_PageUp);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_NEAR(spy.at(0).at(0).toDouble(), 0.1, 1e-9);
    EXPECT_NEAR(slider.GetVolume(), 0.1, 1e-9);
}

TEST(VolumeSliderTest, LevelIsDrawn)
{
    VolumeSlider slider;
    slider.resize(200, 24);
    slider.SetVolume(0.0);
    const QImage silent = slider.grab().toImage();
    slider.SetLevel(2.0);
    EXPECT_DOUBLE_EQ(slider.GetLevel(), 1.0);
    EXPECT_NE(slider.grab().toImage(), silent);
}

TEST(CountdownIndicatorWidgetTest, ShowsTheNumber)
{
    CountdownIndicatorWidget widget;
    widget.resize(120, 80);
    std::vector<QImage> images;
    for (const unsigned long long seconds : {0ull, 3ull, 12ull, 12345678901ull}) {
        widget.SetSeconds(seconds);
        EXPECT_EQ(widget.Text(), QString::number(seconds));
        images.push_back(widget.grab().toImage());
    }
    for (std::size_t i = 1; i < images.size(); ++i)
        EXPECT_NE(images[i], images[i - 1]) << i;
}

class VideoPreviewWidgetTest : public ::testing::Test
{
protected:
    static RefPtr<Proc::IDataVideo> frame(unsigned width, unsigned height, Proc::Color color)
    {
        RefPtr<Proc::IDataVideo> video = Proc::DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(width, height));
        video->Fill(color);
        return video;
    }
    QColor at(int x, int y) { return preview.grab().toImage().pixelColor(x, y); }

    UI::VideoPreviewWidget preview;
    const QColor background = preview.palette().color(QPalette::Window);
};

TEST_F(VideoPreviewWidgetTest, DefaultImageWithoutAFrameAndTheFrameFittedOtherwise)
{
    preview.resize(200, 100);
    QImage defaultImage(20, 10, QImage::Format_ARGB32);
    defaultImage.fill(Qt::blue);
    preview.SetDefaultImage(defaultImage);
    EXPECT_EQ(at(100, 50), QColor(Qt::blue));

    // A square red frame in a 2:1 widget: centred, the sides left free.
    preview.UpdateView(frame(40, 40, Proc::Color {255, 0, 0, 255}));
    EXPECT_EQ(at(100, 50), QColor(Qt::red));
    EXPECT_EQ(at(55, 50), QColor(Qt::red));
    EXPECT_EQ(at(10, 50), background);
    EXPECT_EQ(at(190, 50), background);

    preview.UpdateView(RefPtr<Proc::IDataVideo>());
    EXPECT_EQ(at(100, 50), QColor(Qt::blue));

    preview.UpdateView(frame(40, 40, Proc::Color {0, 255, 0, 255}));
    EXPECT_EQ(at(100, 50), QColor(Qt::green));
    preview.ResetPreview();
    EXPECT_EQ(at(100, 50), QColor(Qt::blue));
}

TEST_F(VideoPreviewWidgetTest, AFrameItCannotShowGivesTheDefaultImage)
{
    preview.resize(100, 100);
    QImage defaultImage(10, 10, QImage::Format_ARGB32);
    defaultImage.fill(Qt::blue);
    preview.SetDefaultImage(defaultImage);
    RefPtr<Proc::IDataVideo> yuv = Proc::DataVideoFF::Create(PixFmt::YUV420P, Conf::FrameInfo(16, 16));
    preview.UpdateView(yuv);
    EXPECT_EQ(at(50, 50), QColor(Qt::blue));
}
