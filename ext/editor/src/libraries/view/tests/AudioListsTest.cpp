#include "FilmMaker/AudioListDelegate.h"
#include "FilmMaker/AudioThemeHeader.h"
#include "FilmMaker/DndFilter.h"
#include "FilmMaker/SimpleAudioListModel.h"
#include "PubSub/Subscriber.h"
#include "Statistics/Notifications.h"
#include "Statistics/Object.h"
#include "VLabel.h"
#include "VTimelineSlider.h"

#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using FilmMaker::SimpleAudioListModel;
using Description = SimpleAudioListModel::Description;

namespace {

Description item(QString const& title, qlonglong duration = 10000, Description::PlayingState state = Description::Stopped)
{
    Description d;
    d.title = title;
    d.path = QStringLiteral("/music/") + title + QStringLiteral(".mp3");
    d.duration = duration;
    d.playingState = state;
    d.hasAudio = true;
    return d;
}

// Every dataChanged of a model as (row, roles).
struct ChangeLog
{
    explicit ChangeLog(QAbstractItemModel* model)
    {
        QObject::connect(model, &QAbstractItemModel::dataChanged,
            [this](QModelIndex const& from, QModelIndex const&, QVector<int> const& roles) {
                rows.push_back(from.row());
                this->roles.push_back(roles);
            });
    }
    std::vector<int> rows;
    std::vector<QVector<int>> roles;
};

int stateOf(SimpleAudioListModel const& model, int row = 0)
{
    return model.data(model.index(row), SimpleAudioListModel::PlayingStateRole).toInt();
}

} // namespace

TEST(SimpleAudioListModel, AnswersEachRoleAndIgnoresBadIndexes)
{
    SimpleAudioListModel model;
    Description d = item("One", 61000);
    d.position = 1500;
    d.category = QStringLiteral("Calm");
    model.addItem(d);

    QModelIndex const index = model.index(0);
    EXPECT_EQ(model.data(index, 257), QVariant(QStringLiteral("One")));
    EXPECT_EQ(model.data(index, 258), QVariant(qlonglong(61000)));
    EXPECT_EQ(model.data(index, 259), QVariant(qlonglong(1500)));
    EXPECT_EQ(model.data(index, 260).userType(), int(QMetaType::Int));
    EXPECT_EQ(model.data(index, 260).toInt(), 1);
    EXPECT_FALSE(model.data(index, 261).isValid());
    EXPECT_EQ(model.data(index, 262), QVariant(true));
    EXPECT_EQ(model.data(index, 263), QVariant(QStringLiteral("Calm")));
    EXPECT_FALSE(model.data(index, 264).isValid());
    EXPECT_FALSE(model.data(model.index(1), 257).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), 257).isValid());
    EXPECT_EQ(QMetaType::type("FilmMaker::SimpleAudioListModel::Description::PlayingState"),
        qMetaTypeId<Description::PlayingState>());

    ChangeLog log(&model);
    struct Case
    {
        int role;
        QVariant value;
        bool changes;
    } const cases[] = {
        {257, QStringLiteral("One"), false},
        {257, QStringLiteral("Two"), true},
        {258, QStringLiteral("61000"), false},
        {259, 2500, true},
        {260, QVariant::fromValue(Description::PlayRequested), true},
        {260, 2, false},
        {260, 0, true},
        {261, true, false},
        {262, false, true},
        {263, QStringLiteral("Calm"), false},
        {264, 1, false},
    };
    for (Case const& c : cases) {
        size_t const before = log.rows.size();
        EXPECT_TRUE(model.setData(index, c.value, c.role)) << c.role;
        ASSERT_EQ(log.rows.size(), before + (c.changes ? 1 : 0)) << c.role << " " << c.value.toString().toStdString();
        if (c.changes) {
            EXPECT_EQ(log.roles.back(), QVector<int>{c.role});
        }
    }
    EXPECT_EQ(model.items[0].title, QStringLiteral("Two"));
    EXPECT_EQ(model.items[0].playingState, Description::Playing);
    EXPECT_FALSE(model.items[0].hasAudio);
    EXPECT_FALSE(model.setData(model.index(1), 1, 259));
    EXPECT_FALSE(model.setData(QModelIndex(), 1, 259));
}

TEST(SimpleAudioListModel, RemovesRowsClampedToTheEnd)
{
    struct Case
    {
        int row;
        int count;
        bool result;
        QStringList left;
    } const cases[] = {
        {2, 10, true, {"A", "B"}},
        {4, 1, false, {"A", "B", "C", "D"}},
        {-1, 1, false, {"A", "B", "C", "D"}},
        {1, 1, true, {"A", "C", "D"}},
        {0, 0, false, {"A", "B", "C", "D"}},
    };
    for (Case const& c : cases) {
        SimpleAudioListModel model;
        for (char const* title : {"A", "B", "C", "D"})
            model.addItem(item(title));
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        EXPECT_EQ(model.removeRows(c.row, c.count), c.result) << c.row << "," << c.count;
        QStringList left;
        for (Description const& d : model.items)
            left << d.title;
        EXPECT_EQ(left, c.left) << c.row << "," << c.count;
        EXPECT_EQ(removed.count(), c.result ? 1 : 0);
        if (c.result) {
            EXPECT_EQ(removed.at(0).at(1).toInt(), c.row);
            EXPECT_EQ(removed.at(0).at(2).toInt(), c.row + 4 - c.left.size() - 1);
        }
    }
}

TEST(SimpleAudioListModel, ArrangeAndChangeReportOnlyRowsThatDiffer)
{
    SimpleAudioListModel model;
    for (char const* title : {"A", "D", "C", "B", "E"})
        model.addItem(item(title));
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    ChangeLog log(&model);
    auto const byTitle = [](Description const& a, Description const& b) { return a.title < b.title; };

    model.arrangeItems(byTitle);
    EXPECT_EQ(log.rows, (std::vector<int>{1, 3}));
    for (QVector<int> const& roles : log.roles)
        EXPECT_TRUE(roles.isEmpty());
    QStringList order;
    for (Description const& d : model.items)
        order << d.title;
    EXPECT_EQ(order, QStringList({"A", "B", "C", "D", "E"}));

    model.arrangeItems(byTitle);
    EXPECT_EQ(log.rows.size(), 2u);
    EXPECT_EQ(layout.count() + moved.count() + reset.count(), 0);

    Description changed = model.items[2];
    model.changeItem(changed, 2);
    EXPECT_EQ(log.rows.size(), 2u);
    changed.position = 700;
    model.changeItem(changed, 2);
    model.changeItem(changed, 5);
    model.changeItem(changed, -1);
    ASSERT_EQ(log.rows.size(), 3u);
    EXPECT_EQ(log.rows.back(), 2);
    EXPECT_TRUE(log.roles.back().isEmpty());
    EXPECT_EQ(model.items[2].position, 700);
}

namespace {

// A music list as the page shows it: every row a persistent item widget.
struct ListFixture
{
    explicit ListFixture(FilmMaker::IItemWidgetFactory* factory, int rows = 1)
    {
        view.setModel(&model);
        view.setItemDelegate(new FilmMaker::AudioListDelegate(factory, &view));
        for (int i = 0; i < rows; ++i) {
            model.addItem(item(QStringLiteral("Track %1").arg(i)));
            view.openPersistentEditor(model.index(i));
        }
        view.resize(500, 400);
        view.show();
    }

    QWidget* editor(int row = 0) const { return view.indexWidget(model.index(row)); }
    template <class T> T* child(char const* name, int row = 0) const
    {
        return editor(row)->findChild<T*>(QString::fromLatin1(name));
    }

    SimpleAudioListModel model;
    QListView view;
};

} // namespace

TEST(AudioItemWidgets, TogglingAStoppedItemThreeTimesLeavesItRequested)
{
    struct Case
    {
        bool theme;
        char const* control;
    } const cases[] = {{false, "playButton"}, {false, "nameLabel"}, {true, "playButton"}, {true, "nameLabel"}};
    for (Case const& c : cases) {
        ListFixture list(c.theme ? static_cast<FilmMaker::IItemWidgetFactory*>(new FilmMaker::ThemeWidgetFactory)
                                 : new FilmMaker::PlaybackWidgetFactory);
        QWidget* control = list.child<QWidget>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        auto* play = list.child<QToolButton>("playButton");
        std::vector<int> states;
        std::vector<QString> hints;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
            states.push_back(stateOf(list.model));
            hints.push_back(play->property("styleHint").toString());
        }
        EXPECT_EQ(states, (std::vector<int>{2, 3, 2})) << c.theme << " " << c.control;
        EXPECT_EQ(hints, (std::vector<QString>{"stop", "play", "stop"})) << c.theme << " " << c.control;
        auto* widget = qobject_cast<FilmMaker::AbstractItemWidget*>(list.editor());
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->pendingActions.empty());
    }
}

TEST(AudioItemWidgets, SeeksWriteTheModelButFollowingItDoesNot)
{
    struct Case
    {
        Description::PlayingState state;
        std::vector<QVector<int>> writes;
        int stateAfter;
    } const cases[] = {
        {Description::Stopped, {{260}, {259}}, Description::PlayRequested},
        {Description::Playing, {{259}}, Description::Playing},
        {Description::StopRequested, {{259}}, Description::StopRequested},
    };
    for (Case const& c : cases) {
        ListFixture list(new FilmMaker::PlaybackWidgetFactory);
        list.model.setData(list.model.index(0), static_cast<int>(c.state), SimpleAudioListModel::PlayingStateRole);
        auto* slider = list.child<VTimelineSlider>("timeSlider");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->endTime(), 10000);

        ChangeLog log(&list.model);
        slider->setTime(4000);
        EXPECT_EQ(log.roles, c.writes) << c.state;
        EXPECT_EQ(stateOf(list.model), c.stateAfter);
        EXPECT_EQ(list.model.items[0].position, slider->time());
        EXPECT_GT(list.model.items[0].position, 0);
        ASSERT_FALSE(slider->ranges().isEmpty());
        EXPECT_EQ(slider->ranges().first().last, slider->value());

        // The page reports progress: the slider follows and nothing is written back.
        size_t const written = log.roles.size();
        list.model.setData(list.model.index(0), qlonglong(7000), SimpleAudioListModel::PositionRole);
        list.model.setData(list.model.index(0), qlonglong(20000), SimpleAudioListModel::DurationRole);
        EXPECT_EQ(log.roles.size(), written + 2);
        EXPECT_EQ(slider->endTime(), 20000);
        EXPECT_NEAR(slider->time(), 7000, 20);
        EXPECT_EQ(list.model.items[0].position, 7000);
    }
}

TEST(AudioItemWidgets, ShowsTheBusyBarOnlyForRequestsUnansweredForHalfASecond)
{
    struct Case
    {
        Description::PlayingState request;
        Description::PlayingState answer;
        bool answered;
    } const cases[] = {
        {Description::PlayRequested, Description::Playing, true},
        {Description::PlayRequested, Description::Playing, false},
        {Description::StopRequested, Description::Stopped, true},
        {Description::StopRequested, Description::Stopped, false},
    };
    for (Case const& c : cases) {
        ListFixture list(new FilmMaker::ThemeWidgetFactory);
        auto* stack = list.child<QStackedWidget>("stackedWidget");
        ASSERT_NE(stack, nullptr);
        auto const page = [&] { return stack->currentWidget()->objectName(); };
        // Past the update of the widget's creation.
        QTest::qWait(600);
        list.model.setData(list.model.index(0), static_cast<int>(c.request), SimpleAudioListModel::PlayingStateRole);
        EXPECT_EQ(page(), QStringLiteral("playingPage"));
        QTest::qWait(250);
        EXPECT_EQ(page(), QStringLiteral("playingPage"));
        if (c.answered) {
            list.model.setData(list.model.index(0), static_cast<int>(c.answer), SimpleAudioListModel::PlayingStateRole);
            QTest::qWait(600);
            EXPECT_EQ(page(), QStringLiteral("playingPage")) << c.request;
        } else {
            QDeadlineTimer const patience(5000);
            while (page() != QStringLiteral("waitingPage") && !patience.hasExpired())
                QTest::qWait(10);
            EXPECT_EQ(page(), QStringLiteral("waitingPage")) << c.request;
        }
    }
}

TEST(AudioItemWidgets, ShowItemsAndRemoveOrThrowThemOver)
{
    ListFixture added(new FilmMaker::PlaybackWidgetFactory, 3);
    Description d = item("Long", 3725000);
    d.hasAudio = false;
    added.model.changeItem(d, 1);
    auto* name = added.child<VLabel>("nameLabel", 1);
    auto* length = added.child<VLabel>("durationLabel", 1);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(name->originalText(), QStringLiteral("Long"));
    EXPECT_EQ(length->originalText(), QStringLiteral("01:02:05"));
    EXPECT_EQ(added.child<VLabel>("durationLabel", 0)->originalText(), QStringLiteral("00:10"));
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(added.child<QToolButton>("playButton", 1)->isEnabled());
    EXPECT_FALSE(added.child<VTimelineSlider>("timeSlider", 1)->isEnabled());
    EXPECT_TRUE(added.child<QToolButton>("playButton", 0)->isEnabled());

    QTest::mouseClick(added.child<QToolButton>("deleteButton", 1), Qt::LeftButton);
    ASSERT_EQ(added.model.rowCount(), 2);
    EXPECT_EQ(added.model.items[1].title, QStringLiteral("Track 2"));

    ListFixture theme(new FilmMaker::ThemeWidgetFactory, 2);
    theme.model.changeItem(d, 1);
    EXPECT_FALSE(theme.child<VTimelineSlider>("timeSlider", 1)->isEnabled());
    EXPECT_TRUE(theme.child<QToolButton>("playButton", 1)->isEnabled());
    ChangeLog log(&theme.model);
    QTest::mouseClick(theme.child<QToolButton>("throwButton", 1), Qt::LeftButton);
    EXPECT_EQ(log.rows, std::vector<int>{1});
    EXPECT_EQ(log.roles, (std::vector<QVector<int>>{{264}}));
    EXPECT_EQ(theme.model.rowCount(), 2);
}

TEST(AudioThemeHeader, ExpandsToItsRowsAndAlwaysReportsItsSize)
{
    for (int rows : {0, 2}) {
        SimpleAudioListModel tracks;
        FilmMaker::AudioThemeHeader header(&tracks);
        for (int i = 0; i < rows; ++i)
            tracks.addItem(item(QStringLiteral("Track %1").arg(i)));
        auto* list = header.findChild<QListView*>(QStringLiteral("listView"));
        auto* indicator = header.findChild<QLabel*>(QStringLiteral("indicator"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->height(), 0);
        for (int i = 0; i < rows; ++i)
            EXPECT_NE(list->indexWidget(tracks.index(i)), nullptr);

        QSignalSpy sizes(&header, &FilmMaker::AbstractItemWidget::sizeHintChanged);
        header.setExpanded(true);
        EXPECT_EQ(sizes.count(), 1);
        int expected = 0;
        for (int i = 0; i < rows; ++i)
            expected += list->sizeHintForRow(i);
        EXPECT_EQ(list->height(), expected);
        if (rows > 0) {
            EXPECT_GT(list->height(), 0);
        }
        header.setExpanded(true);
        EXPECT_EQ(sizes.count(), 1);

        // A category row of the page's category model collapses it again.
        QStandardItemModel categories;
        auto* category = new QStandardItem(QStringLiteral("Happy"));
        category->setData(false, SimpleAudioListModel::ExpandedRole);
        categories.appendRow(category);
        header.updateView(categories.index(0, 0));
        EXPECT_EQ(list->height(), 0);
        EXPECT_EQ(indicator->property("styleHint").toString(), QStringLiteral("down"));
        EXPECT_EQ(header.findChild<VLabel*>(QStringLiteral("name"))->originalText(), QStringLiteral("Happy"));
        category->setData(true, SimpleAudioListModel::ExpandedRole);
        header.updateView(categories.index(0, 0));
        EXPECT_EQ(list->height(), expected);
        EXPECT_EQ(indicator->property("styleHint").toString(), QStringLiteral("up"));
    }
}

namespace {

class FilmMakerReports : public PubSub::Subscriber<Statistics::FileAddedInFilmMakerNotification>
{
public:
    FilmMakerReports()
        : PubSub::Agent("AudioListsTest::FilmMakerReports")
    {
        subscribe(Statistics::globalObject());
    }
    ~FilmMakerReports() override { unsubscribe(Statistics::globalObject()); }

    void notify(Statistics::FileAddedInFilmMakerNotification const& message) override
    {
        reports.push_back({message.fileType, message.addingMethod, message.musicName, message.categoryName});
    }

    struct Report
    {
        int fileType;
        int method;
        QString name;
        QString category;
    };
    std::vector<Report> reports;
};

} // namespace

TEST(DndFilter, AcceptsSupportedDragsAndReportsEveryDrop)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto const file = [&](QString const& name) {
        QString const path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    QString const one = file("b.mp3"), two = file("a.WAV"), three = file("c.mp3"), text = file("notes.txt");

    // The events go to the filter as the watched widget would get them; outside a real drag the
    // application would route moves and drops to no target.
    QWidget target;
    target.setAcceptDrops(true);
    FilmMaker::DndFilter filter({"*.mp3", "*.wav"}, &target);
    QSignalSpy dropped(&filter, &FilmMaker::DndFilter::dropped);
    FilmMakerReports statistics;

    struct Case
    {
        QStringList files;
        bool accepted;
        QStringList expected;
    } const cases[] = {
        {{one, two, three}, true, {one, two, three}},
        {{text}, false, {}},
        {{text, three}, true, {three}},
    };
    for (Case const& c : cases) {
        QMimeData mime;
        QList<QUrl> urls;
        for (QString const& path : c.files)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);

        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        EXPECT_FALSE(filter.eventFilter(&target, &enter));
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        }
        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        EXPECT_FALSE(filter.eventFilter(&target, &move));
        EXPECT_EQ(move.isAccepted(), c.accepted);

        dropped.clear();
        statistics.reports.clear();
        QDropEvent drop(QPointF(6, 6), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        EXPECT_FALSE(filter.eventFilter(&target, &drop));
        EXPECT_EQ(drop.isAccepted(), c.accepted);
        ASSERT_EQ(dropped.count(), 1);
        EXPECT_EQ(dropped.at(0).at(0).toStringList(), c.expected);
        ASSERT_EQ(statistics.reports.size(), 1u);
        EXPECT_EQ(statistics.reports[0].fileType, 0);
        EXPECT_EQ(statistics.reports[0].method, 0);
        EXPECT_TRUE(statistics.reports[0].name.isEmpty());
        EXPECT_TRUE(statistics.reports[0].category.isEmpty());
    }
}
