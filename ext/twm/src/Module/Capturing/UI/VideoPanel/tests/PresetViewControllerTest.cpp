#include "Module/Capturing/UI/VideoPanel/PresetViewController.h"

#include "Service/AreaSelector/Area.h"
#include "Service/DesktopCanvas/ScreenLayout.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStringList>

using Vorlix::Tarnwell::UI::PresetViewController;
using Vorlix::TW::Service::AreaSelector::Area;
namespace Canvas = Vorlix::TW::Service::DesktopCanvas::Detail;

namespace {

class PresetListTest : public ::testing::Test
{
protected:
    ~PresetListTest() override { Canvas::SetScreenLayoutForTesting(std::nullopt); }

    void UseScreens(QVector<QRect> screens)
    {
        Canvas::ScreenLayout layout;
        layout.screens = std::move(screens);
        Canvas::SetScreenLayoutForTesting(layout);
    }

    std::unique_ptr<PresetViewController> Make()
    {
        auto controller = std::make_unique<PresetViewController>(&combo, &width, &height);
        controller->SetCallbackOnAreaSelected([this](QRect rect) { selected.append(rect); });
        controller->SetCallbackOnAreaRequest([this](QSize size) { requested.append(size); });
        return controller;
    }

    QStandardItem* Item(int row) const { return qobject_cast<QStandardItemModel*>(combo.model())->item(row); }

    // One token per row: "-" separator, "[text]" header, else the entry's text.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < combo.count(); ++row) {
            QStandardItem* item = Item(row);
            if (item->data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
                rows << "-";
            else if (!item->isEnabled())
                rows << "[" + item->text() + "]";
            else
                rows << item->text();
        }
        return rows;
    }

    QComboBox combo;
    QSpinBox width;
    QSpinBox height;
    QVector<QRect> selected;
    QVector<QSize> requested;
};

const QStringList PresetRows = {"[Standard]", "480x360", "640x480", "800x600", "1024x768", "-", "[Wide]", "640x360",
    "800x450", "852x480", "1024x576", "1280x720", "1920x1080", "-", "[Youtube]", "640x360", "854x480", "-", "Custom"};

const QRect Left(0, 0, 1920, 1200);
const QRect Right(1920, 0, 1280, 1024);

} // namespace

TEST_F(PresetListTest, ListsDisplaysThenPresetGroupsThenCustomWithTheirRoles)
{
    UseScreens({Left, Right});
    auto controller = Make();

    const QString first = PresetViewController::DisplayText(QGuiApplication::screens().value(0)->name());
    QStringList expected = {"[Fullscreen]", first, "", "-"};
    expected += PresetRows;
    EXPECT_EQ(Rows(), expected);

    // Headers carry no data and are greyed.
    for (int row : {0, 4, 10, 18}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Item(row)->foreground().color(), QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(Item(row)->foreground().style(), Qt::SolidPattern);
        for (int role : {257, 258, 260})
            EXPECT_FALSE(Item(row)->data(role).isValid());
    }

    struct Row
    {
        int row;
        QRect rect;
        QVariant group;
        QString copyText;
    };
    const Row rows[] = {
        {1, Left, 0, "Display: " + first},
        {2, Right, 0, "Display: "},
        {13, QRect(0, 0, 852, 480), 2, "852x480"},
        {20, QRect(0, 0, 854, 480), 4, "854x480"},
        {22, QRect(), QVariant(), "CUSTOM"},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Item(r.row)->data(257).toRect(), r.rect);
        EXPECT_EQ(Item(r.row)->data(258), r.group);
        EXPECT_EQ(Item(r.row)->data(260).toString(), r.copyText);
    }
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(PresetListTest, WithoutScreensTheListStartsAtStandard)
{
    UseScreens({});
    auto controller = Make();
    EXPECT_EQ(Rows(), PresetRows);
}

TEST_F(PresetListTest, TheDevicePrefixIsStrippedFromDisplayNames)
{
    const std::pair<QString, QString> cases[] = {
        {"\\\\.\\DISPLAY1", "DISPLAY1"},
        {"HDMI-1", "HDMI-1"},
        {"a\\\\.\\b\\\\.\\c", "abc"},
        {"\\.\\DISPLAY2", "\\.\\DISPLAY2"},
    };
    for (auto const& [name, text] : cases)
        EXPECT_EQ(PresetViewController::DisplayText(name), text) << name.toStdString();
}

TEST_F(PresetListTest, AnAreaSelectsItsEntryAndCustomComesAndGoes)
{
    UseScreens({Left, Right});
    auto controller = Make();

    struct Case
    {
        QRect area;
        QString current;
        int group; // of the current entry; -1 for Custom
        bool customListed;
    };
    const Case cases[] = {
        {QRect(5, 5, 853, 480), "Custom", -1, true},
        {Right, "", 0, false},
        {QRect(100, 40, 1920, 1080), "1920x1080", 2, false},
        {QRect(7, 9, 853, 480), "Custom", -1, true},
        {QRect(300, 200, 800, 600), "800x600", 1, false},
        {QRect(0, 0, 640, 360), "640x360", 2, false}, // Wide wins over Youtube
        {Left, PresetViewController::DisplayText(QGuiApplication::screens().value(0)->name()), 0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(QString("%1,%2 %3x%4").arg(c.area.x()).arg(c.area.y()).arg(c.area.width()).arg(c.area.height())
                         .toStdString());
        selected.clear();
        requested.clear();
        controller->SetSelectedArea(Area {c.area, {}, {}});

        EXPECT_EQ(combo.currentText(), c.current);
        EXPECT_EQ(width.value(), c.area.width());
        EXPECT_EQ(height.value(), c.area.height());
        const QStringList rows = Rows();
        EXPECT_EQ(rows.endsWith("Custom"), c.customListed);
        if (c.customListed)
            EXPECT_EQ(rows.at(rows.size() - 2), "-");
        else
            EXPECT_EQ(rows.last(), "854x480");
        if (c.group < 0) {
            EXPECT_EQ(combo.currentData(257).toRect(), c.area);
            ASSERT_FALSE(selected.isEmpty());
            EXPECT_EQ(selected.last(), c.area);
        } else if (c.group == 0) {
            ASSERT_FALSE(selected.isEmpty());
            EXPECT_EQ(selected.last(), c.area);
        } else {
            EXPECT_EQ(combo.currentData(258).toInt(), c.group);
            ASSERT_FALSE(requested.isEmpty());
            EXPECT_EQ(requested.last(), c.area.size());
            EXPECT_TRUE(selected.isEmpty());
        }
        EXPECT_EQ(combo.maxVisibleItems(), combo.count());
    }
}

TEST_F(PresetListTest, ChoosingEntriesCallsTheRightCallback)
{
    UseScreens({Left, Right});
    auto controller = Make();

    // Nothing stored yet: Custom carries the null rectangle.
    combo.setCurrentIndex(combo.count() - 1);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.last(), QRect(QPoint(0, 0), QPoint(-1, -1)));

    combo.setCurrentIndex(combo.findText("1024x576"));
    EXPECT_EQ(requested, QVector<QSize>({QSize(1024, 576)}));
    EXPECT_FALSE(Rows().contains("Custom"));

    combo.setCurrentIndex(2);
    EXPECT_EQ(selected.last(), Right);

    // Typed sizes are requested as they are.
    requested.clear();
    width.setValue(500);
    EXPECT_EQ(requested.last(), QSize(500, height.value()));
}

TEST_F(PresetListTest, TheCustomAreaSurvivesARebuild)
{
    UseScreens({Left});
    auto controller = Make();
    const QRect area(3, 4, 853, 480);
    controller->SetSelectedArea(Area {area, {}, {}});
    controller->Retranslate();
    EXPECT_EQ(combo.currentText(), "Custom");
    EXPECT_EQ(combo.currentData(257).toRect(), area);

    controller->SetSelectedArea(Area {QRect(0, 0, 1280, 720), {}, {}});
    controller->Retranslate();
    EXPECT_EQ(combo.currentText(), "1280x720");
}

TEST_F(PresetListTest, OnlyARealGeometryChangeRebuildsTheListAndTheSpinRanges)
{
    UseScreens({Left});
    auto controller = Make();
    EXPECT_EQ(width.minimum(), 16);
    EXPECT_EQ(height.minimum(), 16);
    EXPECT_EQ(width.maximum(), 1920);
    EXPECT_EQ(height.maximum(), 1200);
    width.setValue(3);
    EXPECT_EQ(width.value(), 16);

    auto notify = [] { emit qGuiApp->primaryScreenChanged(QGuiApplication::primaryScreen()); };
    auto mark = [this] { Item(4)->setText("marked"); };

    // The first notification always rebuilds: nothing was seen before.
    mark();
    notify();
    EXPECT_EQ(Item(4)->text(), "480x360");

    mark();
    notify();
    EXPECT_EQ(Item(4)->text(), "marked");

    UseScreens({Left, Right});
    notify();
    EXPECT_EQ(Rows().mid(0, 4), QStringList({"[Fullscreen]", Rows().at(1), "", "-"}));
    EXPECT_EQ(width.maximum(), 3200);
    EXPECT_EQ(height.maximum(), 1200);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_TRUE(requested.isEmpty());

    UseScreens({Right});
    notify();
    EXPECT_EQ(width.maximum(), 1280);
    EXPECT_EQ(height.maximum(), 1024);
    EXPECT_EQ(width.minimum(), 16);
}
