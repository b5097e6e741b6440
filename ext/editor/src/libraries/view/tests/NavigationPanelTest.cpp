// The navigation strip on the offscreen platform: which tabs fit, the "more" popup, the tool actions,
// the titles tab opened from the bus, the configured tabs and the default theme's look.

#include "Workspace/NavigationPanel.h"
#include "Workspace/NavigationButton.h"
#include "Workspace/NavigationPopup.h"

#include "EditorCollection/Messages.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"

#include <testsupport/Wait.h>
#include <testsupport/QtWarnings.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The tabs in the product's order.
QStringList const productTabs {"media", "effects", "transitions", "titles", "stickers", "callouts", "animation",
    "panzoom", "stabilize", "highlightconceal", "chromakey"};
int const TabHeight = 60;
int const Step = TabHeight + 2;

// A panel in a shown window, every button as high as a style sheet could make it.
class Strip
{
public:
    explicit Strip(std::unique_ptr<NavigationPanel> made = nullptr)
    {
        host.resize(200, 900);
        panel = made ? made.release() : new NavigationPanel(&host);
        panel->setParent(&host);
        for (NavigationButton* button : panel->findChildren<NavigationButton*>())
            button->setFixedSize(62, TabHeight);
        host.show();
        panel->show();
        setHeight(800);
    }

    // Through the panel's resize handling.
    void setHeight(int height) { panel->setGeometry(0, 0, 62, height); }
    NavigationButton* tab(QString const& id) const { return qobject_cast<NavigationButton*>(panel->findButton(id)); }
    NavigationButton* more() const { return tab(QStringLiteral("more")); }

    // The shown buttons top to bottom, as "id@y".
    QStringList shown() const
    {
        QList<NavigationButton*> buttons;
        for (NavigationButton* button : panel->findChildren<NavigationButton*>())
            if (button->isVisible())
                buttons << button;
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        QStringList result;
        for (NavigationButton* button : buttons)
            result << QStringLiteral("%1@%2").arg(button->id()).arg(button->y());
        return result;
    }
    QStringList checked() const
    {
        QStringList ids;
        for (NavigationButton* button : panel->findChildren<NavigationButton*>())
            if (button->isChecked())
                ids << button->id();
        return ids;
    }

    QWidget host;
    NavigationPanel* panel;
};

// What shown() gives when the product's tabs of these indexes are shown, stacked, and "more" below them.
QStringList stacked(std::vector<int> const& tabs, bool more)
{
    QStringList result;
    int y = 0;
    for (int index : tabs) {
        result << QStringLiteral("%1@%2").arg(productTabs.at(index)).arg(y);
        y += Step;
    }
    if (more)
        result << QStringLiteral("more@%1").arg(y);
    return result;
}

QStringList rowTexts(QListWidget const* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void clickRow(QListWidget* list, int row)
{
    QRect const area = list->visualItemRect(list->item(row));
    ASSERT_TRUE(list->viewport()->rect().contains(area.center())) << "row " << row << " is not on the list";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, area.center());
}

// Clicks "more" and runs `inside` on the popup while it is open; returns once it has closed (a popup
// that `inside` left open is closed with no choice). `opened` tells whether a popup came up at all.
void withPopup(Strip& strip, std::function<void(NavigationPopup*, QListWidget*)> const& inside, bool* opened = nullptr)
{
    bool came = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        auto* popup = qobject_cast<NavigationPopup*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        came = true;
        inside(popup, popup->findChild<QListWidget*>(QStringLiteral("navigationList")));
        if (popup->isVisible())
            popup->reject();
    });
    strip.panel->showMore();
    if (opened)
        *opened = came;
    else
        EXPECT_TRUE(came) << "no popup opened";
}

// Every text of the panel's context, marked.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(char const* context, char const* source, char const*, int) const override
    {
        if (qstrcmp(context, "NavigationPanel") != 0)
            return {};
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
};

class Locator : public PubSub::Publisher<EditorCollection::LocateItemRequest<Overlay::Preset>>
{
public:
    Locator()
        : PubSub::Agent("NavigationPanelTest::Locator")
    { }
};

} // namespace

TEST(NavigationPanel, ShowsTheTabsThatFitAndMoreForTheRest)
{
    struct Case
    {
        int height;
        std::vector<int> tabs;
        bool more;
    };
    std::vector<int> const all {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Case const cases[] = {
        {11 * TabHeight + 10 * 2, all, false},
        {11 * TabHeight + 10 * 2 - 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true},
        {400, {0, 1, 2, 3, 4}, true},
        {2 * Step - 2, {0}, true},
        {TabHeight, {}, true},
        {TabHeight - 1, {}, true},
        {0, {}, true},
    };
    Strip strip;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.height);
        strip.setHeight(c.height);
        EXPECT_EQ(strip.shown(), stacked(c.tabs, c.more));
    }
    // Sizes are the tabs' own.
    EXPECT_EQ(strip.tab("media")->size(), QSize(62, TabHeight));
}

TEST(NavigationPanel, ChoosingAHiddenTabFromMorePinsItAndOpensIt)
{
    Strip strip;
    QAction stabilization;
    strip.panel->setToolActions({{ToolsetWidget::StabilizationTool, &stabilization}});
    QSignalSpy stabilized(&stabilization, &QAction::triggered);
    QSignalSpy callouts(strip.panel, &NavigationPanel::gotoCallouts);
    strip.setHeight(400);

    withPopup(strip, [&](NavigationPopup*, QListWidget* list) {
        EXPECT_EQ(rowTexts(list),
            (QStringList {
                "Callouts", "Animation", "Pan and Zoom", "Stabilization", "Highlight and Conceal", "Chroma Key"}));
        clickRow(list, 3);
    });
    // In the strip at once, after the tabs that fit; opened by a short press.
    EXPECT_EQ(strip.shown(), stacked({0, 1, 2, 3, 8}, true));
    KW_TRY_COMPARE(strip.checked(), QStringList {"stabilize"});
    EXPECT_EQ(stabilized.count(), 1);

    // Where it fits anyway it takes no extra place.
    strip.setHeight(11 * TabHeight + 10 * 2 - 1);
    EXPECT_EQ(strip.shown(), stacked({0, 1, 2, 3, 4, 5, 6, 7, 8}, true));
    strip.setHeight(400);
    EXPECT_EQ(strip.shown(), stacked({0, 1, 2, 3, 8}, true));

    // Another choice replaces it.
    withPopup(strip, [&](NavigationPopup*, QListWidget* list) {
        EXPECT_EQ(rowTexts(list),
            (QStringList {"Stickers", "Callouts", "Animation", "Pan and Zoom", "Highlight and Conceal", "Chroma Key"}));
        clickRow(list, 1);
    });
    EXPECT_EQ(strip.shown(), stacked({0, 1, 2, 3, 5}, true));
    KW_TRY_COMPARE(callouts.count(), 1);
    EXPECT_EQ(strip.checked(), QStringList {"callouts"});
    EXPECT_EQ(stabilized.count(), 1);
}

TEST(NavigationPanel, MoreListsWhatIsHiddenAndClosingItChoosesNothing)
{
    Strip strip;
    QSignalSpy media(strip.panel, &NavigationPanel::gotoMedia);
    bool opened = true;
    withPopup(
        strip, [](NavigationPopup*, QListWidget*) {}, &opened);
    EXPECT_FALSE(opened) << "nothing is hidden";

    strip.setHeight(TabHeight - 1);
    withPopup(strip, [&](NavigationPopup* popup, QListWidget* list) {
        EXPECT_EQ(rowTexts(list),
            (QStringList {"Media", "Effects", "Transitions", "Titles", "Stickers", "Callouts", "Animation",
                "Pan and Zoom", "Stabilization", "Highlight and Conceal", "Chroma Key"}));
        // The top-left corner sits at the top-right corner of "more".
        EXPECT_EQ(popup->pos(), strip.more()->mapToGlobal(QPoint(strip.more()->width(), 0)));
        QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
    });
    QTest::qWait(150);
    EXPECT_EQ(strip.shown(), QStringList {"more@0"});
    EXPECT_EQ(strip.checked(), QStringList {"media"});
    EXPECT_EQ(media.count(), 0);
}

TEST(NavigationPanel, ToolTabsAndToolActionsFollowEachOther)
{
    Strip strip;
    QAction idle, color, panZoom, chromaKey;
    strip.panel->setToolActions({{ToolsetWidget::NoTool, &idle}, {ToolsetWidget::ColorTool, &color},
        {ToolsetWidget::PanZoomTool, &panZoom}, {ToolsetWidget::ChromaKeyTool, &chromaKey}});
    QSignalSpy panZoomed(&panZoom, &QAction::triggered);
    auto const click = [&](char const* id) { QTest::mouseClick(strip.tab(QLatin1String(id)), Qt::LeftButton); };

    click("panzoom");
    EXPECT_EQ(strip.checked(), QStringList {"panzoom"});
    EXPECT_EQ(panZoomed.count(), 1);

    // From a menu or the toolset.
    click("effects");
    chromaKey.trigger();
    EXPECT_EQ(strip.checked(), QStringList {"chromakey"});

    // A tool without a tab leaves none checked; the tabs stay one of many.
    for (QAction* tabless : {&color, &idle}) {
        click("effects");
        tabless->trigger();
        EXPECT_EQ(strip.checked(), QStringList {});
        click("media");
        click("effects");
        EXPECT_EQ(strip.checked(), QStringList {"effects"});
    }

    // A button of another panel takes part in the choice.
    QToolButton voiceOver(&strip.host);
    voiceOver.setCheckable(true);
    strip.panel->addExclusiveButton(&voiceOver);
    voiceOver.click();
    EXPECT_EQ(strip.checked(), QStringList {});
    click("titles");
    EXPECT_FALSE(voiceOver.isChecked());
    EXPECT_EQ(strip.checked(), QStringList {"titles"});
}

TEST(NavigationPanel, EachClickSlotOpensItsTabAndItsPage)
{
    using Slot = void (NavigationPanel::*)();
    using Signal = void (NavigationPanel::*)();
    struct Case
    {
        char const* id;
        Slot slot;
        Signal signal;
    };
    Case const cases[] = {
        {"media", &NavigationPanel::clickButtonMedia, &NavigationPanel::gotoMedia},
        {"transitions", &NavigationPanel::clickButtonTransitions, &NavigationPanel::gotoTransitions},
        {"titles", &NavigationPanel::clickButtonTitles, &NavigationPanel::gotoTitles},
        {"callouts", &NavigationPanel::clickButtonCallouts, &NavigationPanel::gotoCallouts},
        {"stickers", &NavigationPanel::clickButtonStickers, &NavigationPanel::gotoStickers},
        {"effects", &NavigationPanel::clickButtonEffects, &NavigationPanel::gotoEffects},
    };
    Strip strip;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (Case const& c : cases)
        spies.push_back(std::make_unique<QSignalSpy>(strip.panel, c.signal));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        (strip.panel->*cases[i].slot)();
        EXPECT_EQ(strip.checked(), QStringList {QLatin1String(cases[i].id)});
        for (size_t j = 0; j < std::size(cases); ++j)
            EXPECT_EQ(spies[j]->count(), j <= i ? 1 : 0) << cases[j].id;
    }
}

TEST(NavigationPanel, LocatingAnyPresetOpensTheTitlesTab)
{
    auto strip = std::make_unique<Strip>();
    QSignalSpy titles(strip->panel, &NavigationPanel::gotoTitles);
    Locator locator;
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        strip->panel->clickButtonMedia();
        titles.clear();
        Overlay::Preset preset;
        preset.type = type;
        locator.publish(EditorCollection::LocateItemRequest<Overlay::Preset>(&preset));
        EXPECT_EQ(titles.count(), 1);
        EXPECT_EQ(strip->checked(), QStringList {"titles"});
    }
    // Gone with its panel.
    strip.reset();
    Overlay::Preset preset;
    locator.publish(EditorCollection::LocateItemRequest<Overlay::Preset>(&preset));
}

TEST(NavigationPanel, TabsFollowTheConfiguredIdsAndLeftOutOnesStayReachable)
{
    {
        Strip product;
        QStringList expected = stacked({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false);
        EXPECT_EQ(product.shown(), expected);
        EXPECT_EQ(product.checked(), QStringList {"media"});
        for (NavigationButton* button : product.panel->findChildren<NavigationButton*>()) {
            // No text of its own; screen readers read its name.
            EXPECT_TRUE(button->text().isEmpty()) << button->id().toStdString();
            EXPECT_FALSE(button->name().isEmpty()) << button->id().toStdString();
            EXPECT_EQ(button->accessibleName(), button->name());
        }
        EXPECT_NE(product.panel->findButton(QStringLiteral("more")), nullptr);
        EXPECT_EQ(product.panel->findButton(QStringLiteral("Media")), nullptr);
        EXPECT_EQ(product.panel->findButton(QString()), nullptr);
    }

    Strip strip(std::make_unique<NavigationPanel>(QStringList {"titles", "media", "nosuch", "effects"}, nullptr));
    EXPECT_EQ(strip.shown(), (QStringList {"titles@0", "media@62", "effects@124"}));
    EXPECT_EQ(strip.checked(), QStringList {"titles"});

    QSignalSpy stickers(strip.panel, &NavigationPanel::gotoStickers);
    strip.panel->clickButtonStickers();
    EXPECT_EQ(stickers.count(), 1);
    EXPECT_FALSE(strip.tab("stickers")->isVisible());

    strip.setHeight(TabHeight - 1);
    EXPECT_EQ(strip.shown(), QStringList {"more@0"});
    withPopup(strip, [&](NavigationPopup*, QListWidget* list) {
        EXPECT_EQ(rowTexts(list), (QStringList {"Titles", "Media", "Effects"}));
    });
    strip.setHeight(800);
    EXPECT_EQ(strip.shown(), (QStringList {"titles@0", "media@62", "effects@124"}));
}

TEST(NavigationPanel, RetranslationRenamesTabsTipsAndOpenPopupRows)
{
    Strip strip;
    EXPECT_EQ(strip.tab("panzoom")->name(), "Pan and Zoom");
    EXPECT_EQ(strip.tab("panzoom")->toolTip(), "Pan and Zoom tooltip");
    strip.setHeight(TabHeight - 1);

    MarkingTranslator translator;
    withPopup(strip, [&](NavigationPopup*, QListWidget* list) {
        ASSERT_EQ(list->count(), 11);
        QCoreApplication::installTranslator(&translator);
        KW_TRY_COMPARE(list->item(7)->text(), QStringLiteral("<Pan and Zoom>"));
    });
    EXPECT_EQ(strip.tab("more")->name(), "<More>");
    EXPECT_EQ(strip.tab("more")->toolTip(), "<More tooltip>");
    EXPECT_EQ(strip.tab("more")->accessibleName(), "<More>");
    EXPECT_EQ(strip.tab("chromakey")->toolTip(), "<Chroma Key tooltip>");
    QCoreApplication::removeTranslator(&translator);
    KW_TRY_COMPARE(strip.tab("more")->name(), QStringLiteral("More"));
}

TEST(NavigationPanel, DefaultThemeGivesEveryTabAPictureAndAHeight)
{
    QFile file(QStringLiteral(KW_DEFAULT_THEME_DIR "/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The pictures are read from the source tree instead of the program's resources.
    QString sheet = QString::fromUtf8(file.readAll());
    sheet.replace(QStringLiteral("url(:/themes/Default/"), QStringLiteral("url(" KW_DEFAULT_THEME_DIR "/"));

    Klipwerk::Test::QtWarnings warnings;
    qApp->setStyleSheet(sheet);
    {
        QWidget host;
        auto* panel = new NavigationPanel(&host);
        panel->setGeometry(0, 0, 62, 300);
        host.resize(200, 400);
        host.show();
        int const height = panel->findButton(QStringLiteral("media"))->height();
        EXPECT_GE(height, 32);
        for (NavigationButton* button : panel->findChildren<NavigationButton*>()) {
            SCOPED_TRACE(button->id().toStdString());
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_FALSE(button->thumbnail().isNull());
            EXPECT_EQ(button->height(), height);
            EXPECT_GE(button->width(), 62);
        }
        // The strip is laid out with the themed height: tabs that fit, then "more".
        int const fitting = (300 + 2) / (height + 2);
        EXPECT_TRUE(panel->findButton(QStringLiteral("more"))->isVisible());
        EXPECT_EQ(panel->findButton(QStringLiteral("more"))->y(), (fitting - 1) * (height + 2));

        NavigationPopup popup;
        EXPECT_GT(popup.iconWidth(), 10);
        EXPECT_GT(popup.iconHeight(), 10);
        EXPECT_EQ(popup.findChild<QListWidget*>()->iconSize(), QSize(popup.iconWidth(), popup.iconHeight()));
    }
    qApp->setStyleSheet(QString());
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
