// The catalogue page widget, its tile view and category rows, the tile drag, the six catalogue pages, and
// the tiles as the keyboard and a screen reader meet them.

#include "Collection/CollectionWidget.h"
#include "Collection/CataloguePages.h"
#include "Collection/CategoryItemDelegate.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionScenes.h"
#include "Collection/CollectionView.h"

#include "../../interface/tests/ArchiveTestRecords.h"
#include "../../util/tests/DragData.h"
#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneDrag.h"
#include "MimeUtils.h"
#include "effects/Register.h"
#include "transitions/Register.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/FillContextMenu.h"
#include "EditorCollection/Messages.h"
#include "Effect/AudioEqualizer.h"
#include "Effect/Transpose.h"
#include "Import/Object.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "Types/Image.h"

#include "testsupport/QtWarnings.h"

#include <testsupport/Wait.h>
#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

template <class W> W* child(QWidget const& parent, char const* name)
{
    return parent.findChild<W*>(QString::fromLatin1(name));
}

QPixmap solid(QColor const& colour, QSize const& size = QSize(8, 8))
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// A scene whose categories the test sets; it records the filters the widget gives it.
class ListedScene : public EditorCollection::CollectionSceneBase
{
public:
    explicit ListedScene(CollectionWidget& widget)
        : CollectionSceneBase(
            widget.collectionView(), "TestCollection", widget.collectionStyle(), widget.collectionView())
    { }

    std::deque<std::string> categories() const override { return listed; }
    std::set<std::string> newCategories() const override { return fresh; }
    std::string defaultCategory() const override { return featured; }
    void updateDescription() override
    {
        ++descriptions;
        emit descriptionUpdated(
            categoryFilter().empty() ? QString() : QString::fromStdString("About " + categoryFilter()));
    }

    std::deque<std::string> listed;
    std::set<std::string> fresh;
    std::string featured;
    int descriptions = 0;
};

struct Row
{
    QString text;
    QVariant id;
    bool selected;
    bool operator==(Row const& other) const
    {
        return text == other.text && id == other.id && selected == other.selected;
    }
};

std::ostream& operator<<(std::ostream& out, Row const& row)
{
    return out << row.text.toStdString() << "/" << row.id.toString().toStdString() << (row.selected ? "*" : "");
}

std::vector<Row> rowsOf(CollectionWidget const& widget)
{
    auto* list = child<QListWidget>(widget, "categories");
    std::vector<Row> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back({list->item(i)->text(), list->item(i)->data(CategoryRole::Id), list->item(i)->isSelected()});
    return rows;
}

QListWidgetItem* rowAt(CollectionWidget const& widget, int row)
{
    return child<QListWidget>(widget, "categories")->item(row);
}

} // namespace

TEST(CollectionWidget, FormNamesItsPartsForTheStyleSheet)
{
    CollectionWidget widget;
    EXPECT_EQ(widget.objectName(), "CollectionWidget");
    EXPECT_EQ(widget.size(), QSize(628, 326));

    struct Part
    {
        char const* name;
        char const* className;
        QSize maximum;
    };
    Part const parts[] = {
        // The open box takes the block width (50 until the style sheet sets it).
        {"filtersBox", "QWidget", QSize(50, QWIDGETSIZE_MAX)},
        {"categories", "QListWidget", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"nameFilterWidget", "QWidget", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"lensIcon", "QLabel", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"nameSearch", "QLineEdit", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"clearName", "QToolButton", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"switchFiltersFrame", "QFrame", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"switchFilters", "QToolButton", QSize(17, QWIDGETSIZE_MAX)},
        {"widgetStack", "VStackedWidget", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"collectionPage", "QWidget", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"description", "QLabel", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"collectionView", "CollectionView", QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
    };
    for (Part const& part : parts) {
        SCOPED_TRACE(part.name);
        auto* found = child<QWidget>(widget, part.name);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->metaObject()->className(), part.className);
        EXPECT_EQ(found->maximumSize(), part.maximum);
    }

    // The top row: filters, folding strip, a fixed gap, the page stack; the filters take the stretch.
    auto* row = qobject_cast<QHBoxLayout*>(widget.layout());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->count(), 4);
    EXPECT_EQ(row->itemAt(0)->widget()->objectName(), "filtersBox");
    EXPECT_EQ(row->itemAt(1)->widget()->objectName(), "switchFiltersFrame");
    ASSERT_NE(row->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(2)->sizeHint(), QSize(15, 20));
    EXPECT_EQ(row->itemAt(3)->widget()->objectName(), "widgetStack");
    EXPECT_EQ(row->stretch(0), 1);
    EXPECT_EQ(row->spacing(), 0);

    auto* categories = child<QListWidget>(widget, "categories");
    EXPECT_EQ(categories->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(categories->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(qobject_cast<CategoryItemDelegate*>(categories->itemDelegate()), nullptr);
    auto* view = widget.collectionView();
    EXPECT_EQ(view, child<CollectionView>(widget, "collectionView"));
    EXPECT_EQ(widget.collectionStyle(), static_cast<CollectionStyle const*>(view));
    EXPECT_TRUE(view->hasMouseTracking());
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(child<QToolButton>(widget, "switchFilters")->property("styleHint").toString(), "hide");
    EXPECT_EQ(child<QLineEdit>(widget, "nameSearch")->toolTip(), "Search by name.");
    EXPECT_EQ(child<QToolButton>(widget, "clearName")->toolTip(), "Clear search");
    EXPECT_EQ(child<QLabel>(widget, "lensIcon")->toolTip(), "Search for a transition by name.");
    EXPECT_EQ(child<QStackedWidget>(widget, "widgetStack")->currentWidget()->objectName(), "collectionPage");
    EXPECT_TRUE(widget.filtersExpanded());
}

TEST(CollectionWidget, FoldingTheFiltersAnimatesTheirWidthAndRestylesTheButton)
{
    CollectionWidget widget;
    widget.setFiltersBlockWidth(120);
    widget.show();
    auto* box = child<QWidget>(widget, "filtersBox");
    auto* button = child<QToolButton>(widget, "switchFilters");
    auto* animation = widget.findChild<QPropertyAnimation*>();
    ASSERT_NE(animation, nullptr);
    KW_TRY_COMPARE(box->width(), 120);

    // A press anywhere on the strip clicks the button.
    QTest::mouseClick(child<QFrame>(widget, "switchFiltersFrame"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(widget.filtersExpanded());
    EXPECT_EQ(button->property("styleHint").toString(), "show");
    EXPECT_EQ(animation->targetObject(), box);
    EXPECT_EQ(animation->propertyName(), "maximumWidth");
    EXPECT_EQ(animation->duration(), 300);
    EXPECT_EQ(animation->startValue().toInt(), 120);
    EXPECT_EQ(animation->endValue().toInt(), 0);
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    KW_TRY_COMPARE(box->maximumWidth(), 0);
    KW_TRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);

    button->click();
    EXPECT_TRUE(widget.filtersExpanded());
    EXPECT_EQ(button->property("styleHint").toString(), "hide");
    EXPECT_EQ(animation->endValue().toInt(), 120);
    KW_TRY_COMPARE(box->maximumWidth(), 120);
}

TEST(CollectionWidget, StyleSheetFlagsShowAndHideParts)
{
    CollectionWidget widget;
    widget.setStyleSheet("CollectionWidget { qproperty-nameFilterEnabled: false; qproperty-filtersBlockWidth: 90; }");
    widget.show();
    EXPECT_FALSE(widget.nameFilterEnabled());
    EXPECT_FALSE(child<QWidget>(widget, "nameFilterWidget")->isVisible());
    EXPECT_EQ(child<QWidget>(widget, "filtersBox")->maximumWidth(), 90);
    EXPECT_FALSE(child<QLabel>(widget, "description")->isVisible());

    widget.setDescription("Smooth cuts");
    EXPECT_TRUE(child<QLabel>(widget, "description")->isVisible());
    widget.setFilterEnabled(false);
    EXPECT_FALSE(child<QWidget>(widget, "filtersBox")->isVisible());
    EXPECT_FALSE(child<QWidget>(widget, "switchFilters")->isVisible());
}

TEST(CollectionView, StartsWithItsDefaultsAndOnlyLayoutValuesRearrange)
{
    CollectionView view;
    EXPECT_EQ(view.previewWidth(), 10);
    EXPECT_EQ(view.previewHeight(), 10);
    EXPECT_EQ(view.textStrings(), 1);
    EXPECT_EQ(view.newCategoryHeight(), 0);
    EXPECT_FALSE(view.textPressedColor().isValid());
    EXPECT_TRUE(view.favIconActive().isNull());

    // Every style value is a property of its getter's name; the first thirteen are the layout's.
    QMetaObject const* meta = view.metaObject();
    int const first = meta->indexOfProperty("previewWidth");
    ASSERT_GE(first, 0);
    ASSERT_EQ(meta->propertyCount() - first, 35);
    EXPECT_STREQ(meta->property(first + 5).name(), "horisontalSpacing");
    EXPECT_STREQ(meta->property(first + 12).name(), "textPressedColor");
    EXPECT_STREQ(meta->property(first + 34).name(), "newCategoryHeight");
    QSignalSpy arrange(&view, &CollectionView::needArrangeItems);
    for (int i = first; i < meta->propertyCount(); ++i) {
        QMetaProperty const property = meta->property(i);
        SCOPED_TRACE(property.name());
        arrange.clear();
        QVariant value;
        switch (property.userType()) {
        case QMetaType::Int:
            value = 7;
            break;
        case QMetaType::QColor:
            value = QColor(Qt::red);
            break;
        case QMetaType::QPixmap:
            value = solid(Qt::red);
            break;
        default:
            FAIL() << "unexpected type " << property.typeName();
        }
        ASSERT_TRUE(property.write(&view, value));
        EXPECT_EQ(arrange.count(), i - first < 13 ? 1 : 0);
        EXPECT_FALSE(property.read(&view).isNull());
    }
    EXPECT_EQ(view.cMarginBottom(), 7);
    EXPECT_EQ(view.textHoverColor(), QColor(Qt::red));

    arrange.clear();
    view.resize(300, 200);
    view.show();
    KW_TRY_VERIFY(arrange.count() >= 1);
}

TEST(CollectionView, DefaultThemeSetsEveryStyleValueWithPicturesThatLoad)
{
    QFile file(QStringLiteral(KW_DEFAULT_THEME_DIR "/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The pictures are read from the source tree instead of the program's resources.
    QString sheet = QString::fromUtf8(file.readAll());
    sheet.replace(QStringLiteral("url(:/themes/Default/"), QStringLiteral("url(" KW_DEFAULT_THEME_DIR "/"));

    Klipwerk::Test::QtWarnings warnings;
    CollectionWidget widget;
    widget.setStyleSheet(sheet);
    widget.show();
    CollectionView* view = widget.collectionView();
    QMetaObject const* meta = view->metaObject();
    for (int i = meta->indexOfProperty("previewWidth"); i < meta->propertyCount(); ++i) {
        QMetaProperty const property = meta->property(i);
        SCOPED_TRACE(property.name());
        QVariant const value = property.read(view);
        switch (property.userType()) {
        case QMetaType::Int:
            EXPECT_GT(value.toInt(), 0);
            break;
        case QMetaType::QColor:
            EXPECT_TRUE(value.value<QColor>().isValid());
            break;
        case QMetaType::QPixmap:
            EXPECT_FALSE(value.value<QPixmap>().isNull());
            break;
        default:
            FAIL();
        }
    }
    // Tiles are 144 x 81 with two lines of name (the defaults are 10 x 10 and one line).
    EXPECT_EQ(QSize(view->previewWidth(), view->previewHeight()), QSize(144, 81));
    EXPECT_EQ(view->textStrings(), 2);
    // The favourite star sits inside the preview's top-right corner.
    EXPECT_LE(view->favIconMarginH() + view->favIconWidth(), view->previewWidth());
    EXPECT_EQ(widget.filtersBlockWidth(), 136);
    // Unknown properties and unreadable pictures are reported; the offscreen platform's own note is not ours.
    QStringList const reported = warnings.messages().filter(QRegularExpression("^(?!.*propagateSizeHints)"));
    EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
}

TEST(CategoryItemDelegate, BadgeFollowsTheTextAndIsCutToTheRoomLeft)
{
    CollectionView style;
    style.setNewCategoryWidth(24);
    style.setNewCategoryHeight(12);
    struct Case
    {
        char const* what;
        QRect row;
        int textWidth;
        QRect badge;
    };
    Case const cases[] = {
        {"plenty of room", QRect(0, 0, 136, 20), 40, QRect(50, 4, 24, 12)},
        {"row further down", QRect(0, 40, 136, 21), 40, QRect(50, 45, 24, 12)},
        {"cut to the room left", QRect(0, 0, 136, 20), 116, QRect(126, 4, 10, 12)},
        {"exactly ten pixels left", QRect(0, 0, 136, 20), 126, QRect(136, 4, 0, 12)},
        {"no room", QRect(0, 0, 136, 20), 127, QRect()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CategoryItemDelegate::badgeRect(c.row, c.textWidth, style), c.badge);
    }
}

TEST(CategoryItemDelegate, PaintsTheBadgeOnlyOnNewCategories)
{
    CollectionView style;
    style.setNewCategoryWidth(20);
    style.setNewCategoryHeight(10);
    style.setNewCategoryPixmap(solid(QColor(255, 0, 0), QSize(20, 10)));
    QListWidget list;
    list.setItemDelegate(new CategoryItemDelegate(&list, &style));
    list.setStyleSheet("QListWidget { background: black; color: black; }");
    list.resize(200, 100);
    auto* plain = new QListWidgetItem("Old", &list);
    auto* fresh = new QListWidgetItem("New", &list);
    fresh->setData(CategoryRole::New, true);
    list.show();
    KW_TRY_VERIFY(list.isVisible());

    QImage const image = list.viewport()->grab().toImage();
    auto redIn = [&](QRect const& rect) {
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                red += QColor(image.pixel(x, y)) == QColor(255, 0, 0);
        return red;
    };
    QRect const freshRow = list.visualItemRect(fresh);
    int const textWidth = QFontMetrics(list.font()).horizontalAdvance("New");
    QRect const badge = CategoryItemDelegate::badgeRect(freshRow, textWidth, style);
    ASSERT_FALSE(badge.isEmpty());
    EXPECT_EQ(redIn(badge.adjusted(1, 1, -1, -1)), (badge.width() - 2) * (badge.height() - 2));
    EXPECT_EQ(redIn(list.visualItemRect(plain)), 0);
}

TEST(CollectionWidget, ListsAllFavoritesThenTheScenesCategoriesWithTheDefaultSelected)
{
    CollectionWidget widget;
    auto* scene = new ListedScene(widget);
    scene->listed = {"cat_b", "cat_a", "cat_c"};
    scene->fresh = {"cat_a"};
    scene->featured = "cat_a";
    widget.setScene(scene);
    EXPECT_TRUE(rowsOf(widget).empty()) << "setScene does not fill the list";

    widget.enableFavorites("favorite test descr");
    std::vector<Row> const expected = {
        {"All", {}, false},
        {"Favorites", {}, false},
        {QString(Translator::translate("cat_b")), "cat_b", false},
        {QString(Translator::translate("cat_a")), "cat_a", true},
        {QString(Translator::translate("cat_c")), "cat_c", false},
    };
    EXPECT_EQ(rowsOf(widget), expected);
    EXPECT_TRUE(rowAt(widget, 0)->data(CategoryRole::All).toBool());
    EXPECT_TRUE(rowAt(widget, 1)->data(CategoryRole::Favorites).toBool());
    EXPECT_TRUE(rowAt(widget, 3)->data(CategoryRole::New).toBool());
    EXPECT_FALSE(rowAt(widget, 2)->data(CategoryRole::New).toBool());
    EXPECT_TRUE(rowAt(widget, 3)->data(CategoryRole::Default).toBool());
    EXPECT_EQ(widget.selectedCategory(), "cat_a");
    EXPECT_EQ(scene->categoryFilter(), "cat_a");
    EXPECT_EQ(child<QLabel>(widget, "description")->text(), "About cat_a");

    // The scene asks for a category and the list follows.
    emit scene->categoryRequested("cat_c");
    EXPECT_EQ(widget.selectedCategory(), "cat_c");
    EXPECT_EQ(scene->categoryFilter(), "cat_c");
    emit scene->categoryRequested("unknown");
    EXPECT_EQ(widget.selectedCategory(), "cat_c");
}

TEST(CollectionWidget, RebuildSelectsTheSameRowNumbersAgain)
{
    CollectionWidget widget;
    auto* scene = new ListedScene(widget);
    scene->listed = {"one", "two", "three"};
    scene->featured = "one";
    widget.setScene(scene);
    emit scene->categoriesUpdated();
    rowAt(widget, 2)->setSelected(true); // "two"
    ASSERT_EQ(widget.selectedCategory(), "two");

    // A category arrives in front: row 2 now holds another one, and stays the selected row.
    scene->listed = {"zero", "one", "two", "three"};
    emit scene->categoriesUpdated();
    EXPECT_TRUE(rowAt(widget, 2)->isSelected());
    EXPECT_EQ(widget.selectedCategory(), "one");
    EXPECT_EQ(scene->categoryFilter(), "one");

    // "All" selected survives a rebuild as "All".
    rowAt(widget, 0)->setSelected(true);
    emit scene->categoriesUpdated();
    EXPECT_TRUE(rowAt(widget, 0)->isSelected());
    EXPECT_EQ(widget.selectedCategory(), "");
    EXPECT_EQ(scene->categoryFilter(), "");
}

TEST(CollectionWidget, WithoutAllAndWithoutADefaultNothingIsSelected)
{
    CollectionWidget widget;
    auto* scene = new ListedScene(widget);
    scene->listed = {"one", "two"};
    widget.setScene(scene);
    widget.enableCategoryAll(false);
    emit scene->categoriesUpdated();
    ASSERT_EQ(rowsOf(widget).size(), 2u);
    EXPECT_TRUE(child<QListWidget>(widget, "categories")->selectedItems().isEmpty());
    EXPECT_EQ(widget.selectedCategory(), "");
}

TEST(CollectionWidget, FavoritesShowTheirDescriptionUntilACategoryIsChosen)
{
    Translator::registerTranslation("favorite test descr", Types::String("Your starred items"));
    CollectionWidget widget;
    auto* scene = new ListedScene(widget);
    scene->listed = {"one"};
    scene->featured = "one";
    widget.setScene(scene);
    widget.enableFavorites("favorite test descr");
    auto* description = child<QLabel>(widget, "description");

    rowAt(widget, 1)->setSelected(true);
    EXPECT_TRUE(scene->favoritesFilter());
    EXPECT_EQ(scene->categoryFilter(), "");
    EXPECT_EQ(description->text(), "Your starred items");
    EXPECT_FALSE(description->isHidden());

    rowAt(widget, 2)->setSelected(true);
    EXPECT_FALSE(scene->favoritesFilter());
    EXPECT_EQ(description->text(), "About one");

    // The name search reaches the scene; the clear button empties it.
    child<QLineEdit>(widget, "nameSearch")->setText("blu");
    EXPECT_EQ(scene->nameFilter(), "blu");
    child<QToolButton>(widget, "clearName")->click();
    EXPECT_EQ(scene->nameFilter(), "");
}

TEST(CatalogueWidgets, EachPageShowsItsCatalogueUnderItsOwnTutorialAndFavoritesKeys)
{
    struct Page
    {
        char const* what;
        std::function<CollectionWidget*()> make;
        std::function<EditorCollection::CollectionSceneBase*(CollectionWidget*)> scene;
        std::string collection;
        char const* tutorial;
        char const* favoritesKey; // null: no favourites
        bool all;
    };
    Page const pages[] = {
        {"imports", [] { return new ImportCollectionWidget; },
            [](CollectionWidget* p) {
                return static_cast<EditorCollection::CollectionSceneBase*>(
                    static_cast<ImportCollectionWidget*>(p)->importScene());
            },
            EditorCollection::CollectionID::IMPORTS, nullptr, nullptr, false},
        {"transitions", [] { return new TransitionCollectionWidget; },
            [](CollectionWidget* p) {
                return static_cast<EditorCollection::CollectionSceneBase*>(
                    static_cast<TransitionCollectionWidget*>(p)->transitionScene());
            },
            EditorCollection::CollectionID::TRANSITIONS, "transitionCollectionWidget", "favorite transitions descr",
            true},
        {"titles", [] { return new TitleCollectionWidget; },
            [](CollectionWidget* p) {
                return static_cast<EditorCollection::CollectionSceneBase*>(
                    static_cast<TitleCollectionWidget*>(p)->titleScene());
            },
            EditorCollection::CollectionID::TITLES, "titleCollectionWidget", "favorite titles descr", true},
        {"callouts", [] { return new CalloutCollectionWidget; },
            [](CollectionWidget* p) {
                return static_cast<EditorCollection::CollectionSceneBase*>(
                    static_cast<CalloutCollectionWidget*>(p)->titleScene());
            },
            EditorCollection::CollectionID::CALLOUTS, "calloutCollectionWidget", "favorite callouts descr", true},
        {"stickers", [] { return new StickerCollectionWidget; },
            [](CollectionWidget* p) {
                return static_cast<EditorCollection::CollectionSceneBase*>(
                    static_cast<StickerCollectionWidget*>(p)->titleScene());
            },
            EditorCollection::CollectionID::STICKERS, "stickerCollectionWidget", "favorite sticker descr", true},
        {"video effects", [] { return new EffectCollectionWidget; },
            [](CollectionWidget* p) {
                return static_cast<EditorCollection::CollectionSceneBase*>(
                    static_cast<EffectCollectionWidget*>(p)->effectScene());
            },
            EditorCollection::CollectionID::EFFECTS_VIDEO, "effectCollectionWidget", "favorite effects descr", true},
    };
    for (Page const& page : pages) {
        SCOPED_TRACE(page.what);
        std::unique_ptr<CollectionWidget> widget(page.make());
        EditorCollection::CollectionSceneBase* scene = page.scene(widget.get());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(widget->scene(), scene);
        EXPECT_EQ(scene->collectionId().toStdString(), page.collection);
        EXPECT_EQ(scene->view(), widget->collectionView());
        EXPECT_EQ(widget->collectionView()->scene(), scene);
        QVariant const tutorial = widget->collectionView()->property("tutorialID");
        if (page.tutorial)
            EXPECT_EQ(tutorial.toString(), page.tutorial);
        else
            EXPECT_FALSE(tutorial.isValid());

        // Without registered categories the list holds only the pseudo-categories.
        std::vector<Row> expected;
        if (page.all)
            expected.push_back({"All", {}, false});
        if (page.favoritesKey)
            expected.push_back({"Favorites", {}, false});
        EXPECT_EQ(rowsOf(*widget), expected);
        if (!page.favoritesKey)
            continue;
        rowAt(*widget, 1)->setSelected(true);
        EXPECT_TRUE(scene->favoritesFilter());
        EXPECT_EQ(child<QLabel>(*widget, "description")->text(), QString(Translator::translate(page.favoritesKey)));
    }
}

namespace {

// The archive text with its object ids numbered in order of appearance: ids differ from run to run.
std::string withPlainIds(QByteArray const& archive)
{
    QString text = QString::fromUtf8(archive);
    QRegularExpression const id(R"re((objectId|ObjectRef" value)="(\d+)")re");
    QMap<QString, int> numbers;
    QString result;
    int last = 0;
    for (auto match = id.globalMatch(text); match.hasNext();) {
        QRegularExpressionMatch const m = match.next();
        QString const value = m.captured(2);
        if (value != "0" && !numbers.contains(value))
            numbers.insert(value, numbers.size() + 1);
        result += text.mid(last, m.capturedStart(2) - last);
        result += value == "0" ? value : QString::number(numbers.value(value));
        last = m.capturedEnd(2);
    }
    result += text.mid(last);
    return result.toStdString();
}

// Registers categories and items of one item type, as a catalogue's registrar does.
template <class T>
class Registrar
    : public PubSub::Publisher<EditorCollection::RegisterItemRequest<T>, EditorCollection::RegisterCategoriesRequest<T>>
{
public:
    Registrar()
        : PubSub::Agent("TestRegistrar")
    { }
    void categories(std::string const& collection, std::deque<std::string> const& ids, std::string const& featured)
    {
        this->publish(EditorCollection::RegisterCategoriesRequest<T>(collection, ids, featured));
    }
    void item(std::string const& collection, T const* object, std::set<std::string> const& in, int status)
    {
        this->publish(EditorCollection::RegisterItemRequest<T>(collection, object, nullptr, in, status));
    }
};

} // namespace

TEST(CatalogueWidgets, ImportPageShowsTheWidgetRegisteredForTheSelectedCategory)
{
    EditorCollection::Controller<Import::Object> controller;
    Registrar<Import::Object> registrar;
    ImportCollectionWidget page;
    registrar.categories(EditorCollection::CollectionID::IMPORTS, {"user_files", "sample_audio"}, "user_files");
    auto* stack = child<QStackedWidget>(page, "widgetStack");
    auto* tiles = child<QWidget>(page, "collectionPage");
    ASSERT_EQ(rowsOf(page).size(), 2u) << "no \"All\", no \"Favorites\"";
    EXPECT_EQ(page.selectedCategory(), "user_files");
    EXPECT_EQ(stack->currentWidget(), tiles);

    auto* buttons = new QWidget;
    page.registerWidget("user_files", buttons);
    EXPECT_EQ(stack->indexOf(buttons), 1);
    EXPECT_EQ(stack->currentWidget(), tiles) << "registering does not show";

    struct Step
    {
        int row; // -1: nothing selected
        QWidget* shown;
    };
    Step const steps[] = {{1, tiles}, {0, buttons}, {-1, tiles}, {0, buttons}};
    auto* list = child<QListWidget>(page, "categories");
    for (Step const& step : steps) {
        SCOPED_TRACE(step.row);
        if (step.row < 0)
            list->clearSelection();
        else
            list->item(step.row)->setSelected(true);
        EXPECT_EQ(stack->currentWidget(), step.shown);
    }
    EXPECT_EQ(page.importScene()->categoryFilter(), "user_files");

    // A second widget for the category replaces the first, which leaves the stack alive.
    QPointer<QWidget> first(buttons);
    auto* other = new QWidget;
    page.registerWidget("user_files", other);
    EXPECT_EQ(stack->indexOf(first), -1);
    ASSERT_FALSE(first.isNull());
    list->item(1)->setSelected(true);
    list->item(0)->setSelected(true);
    EXPECT_EQ(stack->currentWidget(), other);
    delete first;
}

namespace {

// The video effects page on a real collection, styled like the program's tiles, one tile per item.
class EffectDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CollectionView* view = page.collectionView();
        view->setPreviewWidth(144);
        view->setPreviewHeight(81);
        view->setTextStrings(2);
        view->setFavIconWidth(16);
        view->setFavIconHeight(16);
        view->setFavIconMarginH(124);
        view->setFavIconMarginV(4);
        view->setFavIconNormal(solid(Qt::yellow, QSize(16, 16)));
        view->setFavIconHover(solid(Qt::yellow, QSize(16, 16)));
        view->setFavIconActive(solid(Qt::yellow, QSize(16, 16)));
        page.resize(628, 326);
        page.show();
        registrar.categories(EditorCollection::CollectionID::EFFECTS_VIDEO, {"cat"}, "cat");
    }

    EditorCollection::CollectionItemBase* add(Effect::Object* effect, int status)
    {
        effect->tag = "Tile " + std::to_string(effects.size());
        effects.push_back(effect);
        registrar.item(EditorCollection::CollectionID::EFFECTS_VIDEO, effect, {"cat"}, status);
        auto const& items = page.effectScene()->allItems();
        for (EditorCollection::CollectionItemBase* tile : items)
            if (tile->tag() == effect->tag)
                return tile;
        return nullptr;
    }

    QWidget* viewport() { return page.collectionView()->viewport(); }

    QPoint inView(EditorCollection::CollectionItemBase* tile, QPointF const& at)
    {
        return page.collectionView()->mapFromScene(tile->mapToScene(at));
    }

    void send(QEvent::Type type, QPoint const& at, Qt::MouseButtons buttons)
    {
        Qt::MouseButton const button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }

    struct Seen
    {
        int drags = 0;
        bool childOfView = false;
        QStringList formats;
        QByteArray payload;
        std::unique_ptr<Effect::Object> readBack;
        QPoint hotSpot;
        QSize picture;
    };

    // Presses at `from`, moves by `by` with the button held and releases; what the drag left behind.
    // (The offscreen platform ends a drag at once; the drag object waits for the event loop.)
    Seen pressAndMove(QPoint const& from, QPoint const& by)
    {
        Seen seen;
        send(QEvent::MouseMove, from, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::LeftButton);
        QList<QDrag*> const drags = page.collectionView()->findChildren<QDrag*>();
        seen.drags = drags.size();
        if (!drags.isEmpty()) {
            QDrag* drag = drags.first();
            seen.childOfView = drag->parent() == page.collectionView();
            seen.formats = drag->mimeData()->formats();
            seen.payload = drag->mimeData()->data(Effect::Object::videoMimeType);
            seen.readBack.reset(
                MimeUtils::deserializeFromMimedata<Effect::Object>(drag->mimeData(), Effect::Object::videoMimeType));
            seen.hotSpot = drag->hotSpot();
            seen.picture = drag->pixmap().size();
        }
        send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
        // Each drag object goes with the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(page.collectionView()->findChildren<QDrag*>().isEmpty());
        return seen;
    }

    EditorCollection::Controller<Effect::Object> controller;
    Registrar<Effect::Object> registrar;
    EffectCollectionWidget page;
    // Owned by the collection's controller once registered.
    std::vector<Effect::Object*> effects;
};

} // namespace

TEST_F(EffectDrag, StartsOnlyBeyondTheStartDistanceAndCarriesTheArchiveAlone)
{
    EditorCollection::CollectionItemBase* tile = add(new Effect::Transpose, 0x06);
    ASSERT_NE(tile, nullptr);
    KW_TRY_VERIFY(tile->isVisible());
    int const distance = QApplication::startDragDistance();
    QPoint const centre = inView(tile, QPointF(72, 40));

    struct Case
    {
        char const* what;
        QPoint by;
        int drags;
    };
    Case const cases[] = {
        {"exactly the distance, straight", QPoint(distance, 0), 0},
        {"exactly the distance, diagonal", QPoint(distance - distance / 2, -(distance / 2)), 0},
        {"one pixel more", QPoint(distance + 1, 0), 1},
        {"one pixel more, diagonal", QPoint(distance / 2 + 1, distance - distance / 2), 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Seen const seen = pressAndMove(centre, c.by);
        EXPECT_EQ(seen.drags, c.drags);
        if (!c.drags)
            continue;
        EXPECT_TRUE(seen.childOfView);
        EXPECT_EQ(seen.formats, QStringList {"x-application/VideoEffectObject-serialized"});
        ASSERT_NE(seen.readBack, nullptr);
        EXPECT_NE(dynamic_cast<Effect::Transpose*>(seen.readBack.get()), nullptr);
        EXPECT_EQ(seen.readBack->tag, effects.front()->tag);
        // The dropped copy writes the same document again: nothing was lost on the way.
        EXPECT_EQ(withPlainIds(Klipwerk::Test::archiveBytes(seen.readBack.get())), withPlainIds(seen.payload));
        EXPECT_TRUE(seen.payload.startsWith("<?xml"));
        // Unscaled and unscrolled, the cursor holds the tile's picture by its top-left corner.
        EXPECT_EQ(seen.picture, tile->boundingRect().size().toSize());
        EXPECT_EQ(seen.hotSpot, QPoint(qRound(page.collectionView()->viewportTransform().dx()), 0));
    }
}

TEST_F(EffectDrag, VideoPageDragsEveryEffectAsAVideoEffect)
{
    EditorCollection::CollectionItemBase* tile = add(new Effect::AudioEqualizer, 0x06);
    ASSERT_NE(tile, nullptr);
    KW_TRY_VERIFY(tile->isVisible());
    Seen const seen = pressAndMove(inView(tile, QPointF(72, 40)), QPoint(30, 0));
    EXPECT_EQ(seen.drags, 1);
    EXPECT_EQ(seen.formats, QStringList {Effect::Object::videoMimeType});
    ASSERT_NE(seen.readBack, nullptr);
    EXPECT_NE(dynamic_cast<Effect::AudioEqualizer*>(seen.readBack.get()), nullptr);
}

TEST_F(EffectDrag, NoDragFromTheStarOrWithoutTheDraggableBit)
{
    EditorCollection::CollectionItemBase* starred = add(new Effect::Transpose, 0x16);
    EditorCollection::CollectionItemBase* fixed = add(new Effect::Transpose, 0x12);
    ASSERT_NE(starred, nullptr);
    ASSERT_NE(fixed, nullptr);
    KW_TRY_VERIFY(starred->isVisible() && fixed->isVisible());

    // Over the tile its star shows; a long move from a press on it starts nothing.
    QPoint const star = inView(starred, QPointF(124 + 8, 4 + 8));
    send(QEvent::MouseMove, star, Qt::NoButton);
    QGraphicsItem* under = page.collectionView()->itemAt(star);
    ASSERT_NE(under, nullptr);
    ASSERT_EQ(under->parentItem(), starred) << "the press must land on the star";
    EXPECT_EQ(pressAndMove(star, QPoint(0, 40)).drags, 0);
    // The same tile drags from its picture.
    EXPECT_EQ(pressAndMove(inView(starred, QPointF(40, 40)), QPoint(0, 40)).drags, 1);

    EXPECT_EQ(pressAndMove(inView(fixed, QPointF(72, 40)), QPoint(40, 0)).drags, 0);
}

namespace {

// A catalogue record as the program's are: it owns the records it lists, so that the drag-data reader,
// which deletes the root of what it read, frees it all.
class OwningNode : public ArchiveTest::Node
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new OwningNode; }
    };

    ~OwningNode() override
    {
        for (ArchiveTest::Node const* child : children)
            delete child;
    }
    std::string GetNameInArchive() const override { return "CollectionWidgetTest::OwningNode"; }
};

Serialize::Registrator const owningNodeRegistration("CollectionWidgetTest::OwningNode", new OwningNode::Creator);

} // namespace

TEST(ItemDragPayload, NamesEachImageOnceAndCarriesNoPictures)
{
    Types::Image const picture(solid(Qt::blue, QSize(4, 4)));
    Types::Image const other(solid(Qt::green, QSize(4, 4)));
    auto* shared = new OwningNode;
    auto* again = new OwningNode;
    auto* different = new OwningNode;
    shared->image = &picture;
    again->image = &picture;
    different->image = &other;
    OwningNode root;
    root.children = {shared, again, different, new OwningNode};

    QMimeData data;
    EditorCollection::Drag::fill(&data, "x-application/TestNode-serialized", &root);
    ASSERT_EQ(data.formats(), QStringList {"x-application/TestNode-serialized"});
    QString const text = QString::fromUtf8(data.data("x-application/TestNode-serialized"));

    QStringList names;
    QRegularExpression const image(R"re(type="ImageRef" ref="([^"]*)")re");
    for (auto match = image.globalMatch(text); match.hasNext();)
        names.append(match.next().captured(1));
    // Root and the empty child have no picture: "Empty"; one UUID twice for the shared picture.
    ASSERT_EQ(names.size(), 5) << text.toStdString();
    EXPECT_EQ(names.count("Empty"), 2);
    QStringList uuids = names.filter(QRegularExpression(R"(^\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\}$)"));
    ASSERT_EQ(uuids.size(), 3);
    uuids.removeDuplicates();
    EXPECT_EQ(uuids.size(), 2);
    EXPECT_EQ(uuids.first().size(), 38);
    EXPECT_EQ(text.count(uuids.first()) + text.count(uuids.last()), 3);
    EXPECT_FALSE(text.contains("PNG")) << "no picture bytes travel";

    std::unique_ptr<OwningNode> const read(
        MimeUtils::deserializeFromMimedata<OwningNode>(&data, "x-application/TestNode-serialized"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->children.size(), 4u);
    for (ArchiveTest::Node const* child : read->children)
        EXPECT_TRUE(!child->image || child->image->isNull());
}

namespace {

// Whether a comes before b when runs of digits compare as numbers ("Blur 9" before "Blur 10").
bool naturallyBefore(QString const& a, QString const& b)
{
    QRegularExpression const run(R"(\d+|\D+)");
    auto x = run.globalMatch(a.toCaseFolded());
    auto y = run.globalMatch(b.toCaseFolded());
    while (x.hasNext() && y.hasNext()) {
        QString const p = x.next().captured(), q = y.next().captured();
        if (p == q)
            continue;
        if (p[0].isDigit() && q[0].isDigit())
            return p.toULongLong() < q.toULongLong();
        return p < q;
    }
    return !x.hasNext() && y.hasNext();
}

// The share of the rectangle's pixels that differ from the colour.
double differingShare(QImage const& image, QRect const& rect, QColor const& colour)
{
    int differ = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            differ += image.pixelColor(x, y) != colour;
    return double(differ) / (rect.width() * rect.height());
}

} // namespace

TEST(CatalogueWidgets, RealCataloguesFillTheTransitionAndEffectPages)
{
    EditorCollection::Controller<Effect::Object> effects;
    EditorCollection::Controller<Transition::Object> transitions;
    TransitionCollectionWidget transitionPage;
    EffectCollectionWidget effectPage;
    // The audio effects have a collection of their own in the program (the audio effects panel asks
    // for it); without one the controller would file their empty category list in the video one.
    CollectionView audioView;
    EditorCollection::EffectScene audio(&audioView, &audioView, Effect::Audio);
    Transition::Register();
    Effect::Register();

    struct Page
    {
        char const* what;
        CollectionWidget* widget;
        int tiles;
    };
    Page const pages[] = {{"transitions", &transitionPage, 11}, {"video effects", &effectPage, 26}};
    for (Page const& page : pages) {
        SCOPED_TRACE(page.what);
        CollectionWidget& widget = *page.widget;
        widget.collectionView()->setStyleSheet("CollectionView { background: rgb(1, 2, 3); qproperty-previewWidth: 128;"
                                               " qproperty-previewHeight: 72; qproperty-cMarginLeft: 4;"
                                               " qproperty-horisontalSpacing: 8; qproperty-verticalSpacing: 8; }");
        widget.resize(900, 2000);
        widget.show();
        EditorCollection::CollectionSceneBase* scene = widget.scene();

        // "All", "Favorites", then the collection's categories in its order, the default selected.
        std::vector<Row> const rows = rowsOf(widget);
        auto const categories = scene->categories();
        ASSERT_EQ(rows.size(), categories.size() + 2);
        EXPECT_EQ(rows[0].text, "All");
        EXPECT_EQ(rows[1].text, "Favorites");
        for (std::size_t i = 0; i < categories.size(); ++i) {
            EXPECT_EQ(rows[i + 2].id.toString().toStdString(), categories[i]);
            EXPECT_EQ(rows[i + 2].selected, categories[i] == scene->defaultCategory());
        }
        EXPECT_EQ(widget.selectedCategory(), scene->defaultCategory());

        rowAt(widget, 0)->setSelected(true);
        // The additions sort once the event loop runs.
        auto ordered = [scene] {
            QList<EditorCollection::CollectionItemBase*> const shown = scene->currentItems();
            for (int i = 1; i < shown.size(); ++i)
                if (naturallyBefore(shown[i]->name(), shown[i - 1]->name()))
                    return false;
            return true;
        };
        KW_TRY_COMPARE(scene->currentItems().size(), page.tiles);
        KW_TRY_VERIFY(ordered());
        QList<EditorCollection::CollectionItemBase*> const shown = scene->currentItems();

        // Each tile's preview shows a picture of its own over the view's background.
        QCoreApplication::processEvents();
        QImage const grab = widget.collectionView()->viewport()->grab().toImage();
        for (EditorCollection::CollectionItemBase* tile : shown) {
            SCOPED_TRACE(tile->name().toStdString());
            QRect const preview
                = widget.collectionView()->mapFromScene(tile->mapToScene(QRectF(2, 2, 124, 68))).boundingRect();
            // The grid spans the view with its scroll bar, so the last column may pass under the bar.
            QRect const seen = preview & grab.rect();
            ASSERT_GT(seen.width(), preview.width() / 2);
            EXPECT_GT(differingShare(grab, seen, QColor(1, 2, 3)), 0.5);
        }
    }
}

TEST_F(EffectDrag, HighlightScrollsToTheTileAndSelectsItAlone)
{
    std::vector<EditorCollection::CollectionItemBase*> tiles;
    for (int i = 0; i < 30; ++i)
        tiles.push_back(add(new Effect::Transpose, 0x06));
    page.resize(628, 320);
    KW_TRY_VERIFY(tiles.back()->isVisible());
    tiles.front()->setSelected(true);
    EditorCollection::CollectionItemBase* last = nullptr;
    KW_TRY_VERIFY((last = page.effectScene()->currentItems().last()) != nullptr
        && page.collectionView()->verticalScrollBar()->maximum() > 0);
    // Rows only: the grid spans the view with its scroll bar, so the last column may pass under the bar.
    auto rowShown = [&] {
        QRect const tile = page.collectionView()->mapFromScene(last->sceneBoundingRect()).boundingRect();
        QRect const viewport = page.collectionView()->viewport()->rect();
        // A mapped rectangle grows by a pixel when rounded out.
        return tile.top() >= viewport.top() && tile.bottom() <= viewport.bottom() + 1;
    };
    ASSERT_FALSE(rowShown());

    emit page.effectScene()->itemHighlightRequested(last);
    EXPECT_TRUE(rowShown());
    EXPECT_EQ(page.effectScene()->selectedItems(), QList<QGraphicsItem*> {last});
}

namespace {

// Hears which item a tile asks the menu of.
class MenuRequests : public PubSub::Subscriber<EditorCollection::FillContextMenu<Effect::Object>>
{
public:
    MenuRequests()
        : PubSub::Agent("CollectionWidgetTest::MenuRequests")
    {
        subscribeAll(typeid(Effect::Object).name());
    }
    ~MenuRequests() override { unsubscribeAll(typeid(Effect::Object).name()); }
    void notify(EditorCollection::FillContextMenu<Effect::Object> const& request) override
    {
        asked.push_back(request.object);
    }

    std::vector<Effect::Object const*> asked;
};

// The video effects page with seven tiles, as a keyboard or a screen reader meets it.
class CatalogueTiles : public EffectDrag
{
protected:
    void SetUp() override
    {
        EffectDrag::SetUp();
        for (int i = 0; i < 7; ++i)
            tiles.push_back(add(new Effect::Transpose, i == 2 ? 0x16 : 0x06));
        KW_TRY_COMPARE(page.effectScene()->currentItems().size(), 7);
        // The display order, as the grid lays them out.
        QList<EditorCollection::CollectionItemBase*> const shown = page.effectScene()->currentItems();
        tiles.assign(shown.begin(), shown.end());
    }

    // How many tiles the first row holds.
    int columns() const
    {
        int count = 0;
        for (auto* tile : tiles)
            count += tile->pos().y() == tiles.front()->pos().y() ? 1 : 0;
        return count;
    }
    // The selected tile, which the keys act on.
    int current() const
    {
        QList<QGraphicsItem*> const selected = page.effectScene()->selectedItems();
        auto const at = std::find(tiles.begin(), tiles.end(), selected.value(0));
        return selected.size() != 1 || at == tiles.end() ? -1 : int(at - tiles.begin());
    }
    QAccessibleInterface* list() { return QAccessible::queryAccessibleInterface(page.collectionView()); }

    std::vector<EditorCollection::CollectionItemBase*> tiles;
    MenuRequests menus;
};

// Whether the interface is found going down from the root.
bool reaches(QAccessibleInterface* root, QAccessibleInterface* target, int depth = 0)
{
    if (root == target)
        return true;
    for (int i = 0; root && depth < 40 && i < root->childCount(); ++i) {
        if (reaches(root->child(i), target, depth + 1))
            return true;
    }
    return false;
}

} // namespace

TEST_F(CatalogueTiles, AScreenReaderReadsThePageAsAListOfTheCaptionsItShows)
{
    QAccessibleInterface* const tileList = list();
    ASSERT_NE(tileList, nullptr);
    EXPECT_EQ(tileList->role(), QAccessible::List);
    EXPECT_EQ(tileList->text(QAccessible::Name).toStdString(), "Effects");
    EXPECT_TRUE(reaches(QAccessible::queryAccessibleInterface(&page), tileList)) << "inside the page";

    // Every tile the page shows, in its order, by its caption; then only those the search leaves.
    struct Case
    {
        char const* search;
        int shown;
    };
    for (Case const& c : {Case {"", 7}, Case {"Tile 3", 1}}) {
        SCOPED_TRACE(c.search);
        child<QLineEdit>(page, "nameSearch")->setText(QString::fromLatin1(c.search));
        QList<EditorCollection::CollectionItemBase*> const shown = page.effectScene()->currentItems();
        ASSERT_EQ(shown.size(), c.shown);
        ASSERT_EQ(tileList->childCount(), c.shown);
        for (int i = 0; i < c.shown; ++i) {
            QAccessibleInterface* item = tileList->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->text(QAccessible::Name), shown.at(i)->name());
            EXPECT_EQ(item->parent(), tileList);
            EXPECT_EQ(tileList->indexOfChild(item), i);
            EXPECT_EQ(tileList->childAt(item->rect().center().x(), item->rect().center().y()), item);
        }
    }
    child<QLineEdit>(page, "nameSearch")->clear();

    // Its actions are what the tile offers: a click, its menu, and the star where it has one.
    struct Offer
    {
        int tile;
        QStringList actions;
    };
    QString const press = QAccessibleActionInterface::pressAction();
    QString const menu = QAccessibleActionInterface::showMenuAction();
    for (Offer const& offer :
        {Offer {0, {press, menu}}, Offer {2, {press, menu, QAccessibleActionInterface::toggleAction()}}}) {
        QAccessibleActionInterface* actions = list()->child(offer.tile)->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->actionNames(), offer.actions);
    }
    QSignalSpy clicks(tiles[4], &EditorCollection::CollectionItemBase::clicked);
    list()->child(4)->actionInterface()->doAction(press);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(list()->child(4)->state().selected);
    list()->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(page.effectScene()->favorites().count(tiles[2]->tag()), 1u) << "a favourite now";
}

TEST_F(CatalogueTiles, TheKeysMoveBetweenTilesAndActOnTheCurrentOne)
{
    int const perRow = columns();
    ASSERT_GT(perRow, 1);
    ASSERT_LT(perRow, 7) << "two rows at least";
    // Tab brings the keyboard to the first tile.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.collectionView()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(page.collectionView()->hasFocus());
    EXPECT_EQ(current(), 0);

    struct Step
    {
        Qt::Key key;
        int expected;
    };
    int const last = int(tiles.size()) - 1;
    Step const steps[] = {{Qt::Key_Left, 0}, {Qt::Key_Up, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 1 + perRow},
        {Qt::Key_Left, perRow}, {Qt::Key_End, last}, {Qt::Key_Right, last}, {Qt::Key_Up, last - perRow},
        {Qt::Key_Home, 0}, {Qt::Key_Down, perRow}};
    for (Step const& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(page.collectionView(), step.key);
        EXPECT_EQ(current(), step.expected);
    }
    EXPECT_EQ(page.effectScene()->selectedItems().size(), 1);

    // Return and Space act as a click on the current tile; Shift+F10 and the menu key ask for its menu.
    QSignalSpy clicks(tiles[perRow], &EditorCollection::CollectionItemBase::clicked);
    QTest::keyClick(page.collectionView(), Qt::Key_Return);
    QTest::keyClick(page.collectionView(), Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(page.collectionView(), Qt::Key_F10, Qt::ShiftModifier);
    // The menu key comes as a context menu event at the pointer, wherever it is.
    QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, QPoint(1, 1));
    QApplication::sendEvent(page.collectionView(), &fromKeyboard);
    auto const* tile = dynamic_cast<EditorCollection::EffectScene::Tile const*>(tiles[perRow]);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(menus.asked, (std::vector<Effect::Object const*> {tile->object(), tile->object()}));
}
