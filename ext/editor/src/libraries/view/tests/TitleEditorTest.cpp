// The title and timer item editors on the editing scene, shown in a view, with their pages driven as a
// user drives them.

#include "Player/Overlay/TitleEditor.h"
#include "Player/Overlay/TimerEditor.h"

#include "EditorStylingObject.h"
#include "SceneHelper.h"
#include "TimerItem/TimerItem.h"
#include "TitleItem/TitleItem.h"

#include <libVQtUi/AdvancedColorPicker.h>
#include <libVQtUi/FontStylePicker.h>
#include <libVQtUi/TextAlignPicker.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Two paragraphs: "Hello world" (0..10), then "Second" (12..17).
std::string titleHtml(QString const& size = QStringLiteral("30"))
{
    return QStringLiteral("<p style=\"font-family:'DejaVu Sans'; font-size:%1pt; color:#ffffff\">Hello world</p>"
                          "<p style=\"font-family:'DejaVu Sans'; font-size:%1pt; color:#ffffff\">Second</p>")
        .arg(size)
        .toStdString();
}

Overlay::Item textItem(std::string const& text = titleHtml())
{
    Overlay::Item item;
    item.type = Overlay::Item::Text;
    item.text = text;
    return item;
}

Overlay::Item timerItem(int start, QString const& format, bool reverse)
{
    Overlay::Item item;
    item.type = Overlay::Item::Timer;
    item.text = QStringLiteral("<p style=\"font-family:'DejaVu Sans'; font-size:30pt; color:#ffffff\">00:00</p>"
                               "<!-- start-time:%1; format:%2; background-color:4278190080; reverse:%3; -->")
                    .arg(start)
                    .arg(format)
                    .arg(reverse ? 1 : 0)
                    .toStdString();
    return item;
}

QTextCharFormat charAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

QTextBlockFormat blockAt(QTextDocument* document, int position)
{
    return document->findBlock(position).blockFormat();
}

template <class T> T* control(AbstractItemEditor& editor, char const* name)
{
    for (QWidget* page : editor.settingsPages()) {
        if (T* found = page->findChild<T*>(QLatin1String(name)))
            return found;
    }
    return nullptr;
}

// The player's editing scene in a shown view.
class ShownScene : public ::testing::Test
{
protected:
    ShownScene()
    {
        scene = new QGraphicsScene(0, 0, 1280, 720);
        helper = std::make_unique<SceneHelper>(scene, nullptr);
        styling.rebuildMap();
        helper->setStylingObject(&styling);
        view = std::make_unique<QGraphicsView>(scene);
        view->resize(700, 420);
        view->fitInView(scene->sceneRect());
        view->show();
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    ~ShownScene() override
    {
        view.reset();
        helper.reset();
    }

    template <class Editor> std::unique_ptr<Editor> open(Overlay::Item const& item)
    {
        auto editor = std::make_unique<Editor>();
        editor->setSceneHelper(helper.get());
        editor->edit(&item);
        return editor;
    }

    static TitleItem* titleOf(AbstractItemEditor const& editor)
    {
        return static_cast<TitleItem*>(static_cast<QGraphicsTextItem*>(editor.editorItem()));
    }

    static void select(TitleItem* title, int from, int to)
    {
        QTextCursor cursor(title->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        title->setTextCursor(cursor);
    }

    EditorStylingObject styling;
    QGraphicsScene* scene = nullptr; // the helper's
    std::unique_ptr<SceneHelper> helper;
    std::unique_ptr<QGraphicsView> view;
};

using TitleEditorOnShownScene = ShownScene;
using TimerEditorOnShownScene = ShownScene;

TEST_F(TitleEditorOnShownScene, TypedKeysReachTheStoredText)
{
    auto editor = open<TitleEditor>(textItem());
    TitleItem* title = titleOf(*editor);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->scene(), scene);

    // A double click on the first word enters editing; the keys go through the view.
    QPointF const onText = title->mapToScene(title->boundingRect().topLeft() + QPointF(8, 12));
    QPoint const at = view->mapFromScene(onText);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(title->isEditable());
    QTest::keyClicks(view->viewport(), QStringLiteral("Big"));

    Overlay::Item const stored = editor->store();
    QTextDocument read;
    read.setHtml(QString::fromStdString(stored.text));
    // The double click selected the word under it; typing replaced it.
    EXPECT_EQ(read.toPlainText(), QStringLiteral("Big world\nSecond"));
    // What was typed keeps the format of the text around it.
    EXPECT_DOUBLE_EQ(charAt(&read, 1).fontPointSize(), 30.0);
}

TEST_F(TitleEditorOnShownScene, TextControlsChangeTheSelectionOrWithoutOneTheWholeText)
{
    struct Case
    {
        char const* name;
        std::function<void(TitleEditor&)> act;
        // Whether the character format / block format shows the change.
        std::function<bool(QTextCharFormat const&, QTextBlockFormat const&)> changed;
    };
    QString otherFamily;
    {
        TitleEditor probe;
        QComboBox* families = control<QComboBox>(probe, "fontFamily");
        for (int i = 0; i < families->count() && otherFamily.isEmpty(); ++i) {
            if (!families->itemText(i).isEmpty() && families->itemText(i) != QLatin1String("DejaVu Sans"))
                otherFamily = families->itemText(i);
        }
    }
    ASSERT_FALSE(otherFamily.isEmpty());
    Case const cases[] = {
        {"family",
            [&](TitleEditor& e) {
                QComboBox* c = control<QComboBox>(e, "fontFamily");
                c->setCurrentIndex(c->findText(otherFamily));
            },
            [&](QTextCharFormat const& f, QTextBlockFormat const&) { return f.font().family() == otherFamily; }},
        {"size", [](TitleEditor& e) { control<QComboBox>(e, "fontSize")->setCurrentText(QStringLiteral("50")); },
            [](QTextCharFormat const& f, QTextBlockFormat const&) { return f.fontPointSize() == 50.0; }},
        {"colour",
            [](TitleEditor& e) {
                emit control<Vorlix::Gui::AdvancedColorPicker>(e, "fontColorPicker")->changedColor(Qt::red);
            },
            [](QTextCharFormat const& f, QTextBlockFormat const&) { return f.foreground().color() == Qt::red; }},
        {"style", [](TitleEditor& e) { control<QToolButton>(e, "bold")->click(); },
            [](QTextCharFormat const& f, QTextBlockFormat const&) { return f.fontWeight() == QFont::Bold; }},
        {"alignment", [](TitleEditor& e) { control<QToolButton>(e, "alignRight")->click(); },
            // Read back from HTML, right is absolute.
            [](QTextCharFormat const&, QTextBlockFormat const& b) {
                return (b.alignment() & ~Qt::AlignAbsolute) == Qt::AlignRight;
            }},
    };
    for (Case const& c : cases) {
        for (bool const withSelection : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withSelection ? " on a selection" : " without a selection"));
            auto editor = open<TitleEditor>(textItem());
            TitleItem* title = titleOf(*editor);
            QTextDocument* document = title->document();
            if (withSelection)
                select(title, 0, 5); // "Hello"
            QSignalSpy changed(editor.get(), &AbstractItemEditor::changed);

            c.act(*editor);

            EXPECT_EQ(changed.count(), 1);
            EXPECT_TRUE(c.changed(charAt(document, 2), blockAt(document, 2)));
            EXPECT_EQ(c.changed(charAt(document, 14), blockAt(document, 14)), !withSelection);
            if (std::string(c.name) != "alignment") {
                EXPECT_EQ(c.changed(charAt(document, 8), blockAt(document, 8)), !withSelection);
            }
            // The edit reaches what is stored.
            QTextDocument read;
            read.setHtml(QString::fromStdString(editor->store().text));
            EXPECT_TRUE(c.changed(charAt(&read, 2), blockAt(&read, 2)));
        }
    }
}

TEST_F(TitleEditorOnShownScene, OutlineChangesTheWholeTextAndWidthZeroSwitchesItOff)
{
    auto editor = open<TitleEditor>(textItem());
    TitleItem* title = titleOf(*editor);
    QTextDocument* document = title->document();
    select(title, 0, 5);
    auto* widths = control<QComboBox>(*editor, "lineWidth");
    auto* stroke = control<Vorlix::Gui::AdvancedColorPicker>(*editor, "strokeColor");
    QSignalSpy changed(editor.get(), &AbstractItemEditor::changed);

    struct Step
    {
        std::function<void()> act;
        bool enabled;
        int width;
        QColor colour;
    };
    QColor const blue(0, 0, 255, 200);
    Step const steps[] = {
        {[&] { widths->setCurrentIndex(3); }, true, 3, QColor(Qt::black)},
        {[&] { emit stroke->changedColor(blue); }, true, 3, blue},
        {[&] { widths->setCurrentIndex(0); }, false, 0, QColor()},
        // Switched on again, it takes the colour the picker shows.
        {[&] { widths->setCurrentIndex(1); }, true, 1, blue},
    };
    int step = 0;
    for (Step const& s : steps) {
        SCOPED_TRACE(step++);
        s.act();
        for (int position : {2, 8, 14}) {
            Types::Pen const pen = Types::Pen::fromQPen(charAt(document, position).textOutline());
            EXPECT_EQ(pen.enabled, s.enabled) << position;
            if (s.enabled) {
                EXPECT_EQ(pen.width, s.width) << position;
                EXPECT_EQ(QColor::fromRgba(pen.color), s.colour) << position;
            }
        }
    }
    EXPECT_EQ(changed.count(), 4);
    Overlay::Item const stored = editor->store();
    EXPECT_TRUE(stored.outline.enabled);
    EXPECT_EQ(stored.outline.width, 1);
    EXPECT_EQ(QColor::fromRgba(stored.outline.color), blue);
}

TEST_F(TitleEditorOnShownScene, ItalicTextGetsARightMarginOfHalfItsPointSize)
{
    auto editor = open<TitleEditor>(textItem());
    QTextDocument* document = titleOf(*editor)->document();
    auto* italic = control<QToolButton>(*editor, "italic");

    italic->click();
    EXPECT_TRUE(charAt(document, 2).fontItalic());
    EXPECT_DOUBLE_EQ(blockAt(document, 2).rightMargin(), 15.0);
    EXPECT_DOUBLE_EQ(blockAt(document, 14).rightMargin(), 15.0);

    italic->click();
    EXPECT_FALSE(charAt(document, 2).fontItalic());
    EXPECT_DOUBLE_EQ(blockAt(document, 2).rightMargin(), 0.0);
}

TEST_F(TitleEditorOnShownScene, AFractionalSizeIsListedOnceAndAppliesWhenChosenAgain)
{
    auto editor = open<TitleEditor>(textItem(titleHtml(QStringLiteral("12.5"))));
    QTextDocument* document = titleOf(*editor)->document();
    auto* sizes = control<QComboBox>(*editor, "fontSize");
    int const listed = int(std::size(TitleEditor::FontSizes));
    ASSERT_EQ(sizes->count(), listed + 1);
    EXPECT_EQ(sizes->itemText(listed), QStringLiteral("12.5"));
    EXPECT_EQ(sizes->currentIndex(), listed);

    sizes->setCurrentText(QStringLiteral("50"));
    ASSERT_DOUBLE_EQ(charAt(document, 2).fontPointSize(), 50.0);
    sizes->setCurrentIndex(listed);
    EXPECT_DOUBLE_EQ(charAt(document, 2).fontPointSize(), 12.5);

    editor->updatePanel();
    editor->load(textItem(titleHtml(QStringLiteral("12.5"))));
    EXPECT_EQ(sizes->count(), listed + 1);
}

TEST_F(TitleEditorOnShownScene, ReloadAndPanelUpdatesReportNoChangeAndKeepStackingAndSelection)
{
    auto editor = open<TitleEditor>(textItem());
    QSignalSpy changed(editor.get(), &AbstractItemEditor::changed);
    QGraphicsItem* first = editor->editorItem();
    first->setZValue(3);
    first->setSelected(true);

    editor->updatePanel();
    editor->load(textItem(titleHtml(QStringLiteral("12.5"))));
    QGraphicsItem* second = editor->editorItem();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->scene(), scene);
    EXPECT_DOUBLE_EQ(second->zValue(), 3.0);
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(control<QComboBox>(*editor, "fontSize")->currentText(), QStringLiteral("12.5"));
    EXPECT_EQ(changed.count(), 0);

    editor->edit(nullptr);
    EXPECT_EQ(editor->editorItem(), nullptr);
    for (QWidget* page : editor->settingsPages())
        EXPECT_FALSE(page->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(scene->items().isEmpty());
}

TEST_F(TimerEditorOnShownScene, StartTimeIsShownAndStoredAcrossTheCountdown)
{
    auto editor = open<TimerEditor>(timerItem(5000, QStringLiteral("hh:mm:ss:zzz"), false));
    editor->setPresetDuration(10000);
    auto* start = control<QTimeEdit>(*editor, "startTimeEdit");
    auto* countdown = control<QCheckBox>(*editor, "countdownCheckBox");
    auto storedSettings = [&] {
        TimerItem::Settings settings;
        EXPECT_TRUE(settings.parse(QString::fromStdString(editor->store().text)));
        return settings;
    };
    EXPECT_EQ(start->time(), QTime(0, 0, 5));
    EXPECT_EQ(start->text(), QStringLiteral("00:00:05:000"));
    EXPECT_TRUE(titleOf(*editor)->isReadOnly());
    QSignalSpy changed(editor.get(), &AbstractItemEditor::changed);

    countdown->setChecked(true);
    EXPECT_EQ(start->time(), QTime(0, 0, 15));
    EXPECT_TRUE(storedSettings().reverse);
    EXPECT_EQ(storedSettings().startTime, 5000);

    start->setTime(QTime(0, 0, 3));
    EXPECT_EQ(storedSettings().startTime, -7000);
    EXPECT_EQ(changed.count(), 2);

    // A longer preset moves what a countdown shows, not what it stores.
    editor->setPresetDuration(20000);
    EXPECT_EQ(start->time(), QTime(0, 0, 13));
    // A value below zero shows as zero.
    editor->setPresetDuration(5000);
    EXPECT_EQ(start->time(), QTime(0, 0));
    EXPECT_EQ(storedSettings().startTime, -7000);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TimerEditorOnShownScene, FormatAndBackgroundRewriteTheText)
{
    auto editor = open<TimerEditor>(timerItem(0, QStringLiteral("hh:mm:ss:zzz"), false));
    QTextDocument* document = titleOf(*editor)->document();
    auto* formats = control<QComboBox>(*editor, "formatComboBox");
    auto* start = control<QTimeEdit>(*editor, "startTimeEdit");
    QSignalSpy changed(editor.get(), &AbstractItemEditor::changed);

    formats->setCurrentText(QStringLiteral("mm:ss"));
    EXPECT_EQ(document->toPlainText(), QStringLiteral("mm:ss"));
    EXPECT_EQ(start->displayFormat(), QStringLiteral("mm:ss"));
    TimerItem::Settings settings;
    ASSERT_TRUE(settings.parse(QString::fromStdString(editor->store().text)));
    EXPECT_EQ(settings.format, QStringLiteral("mm:ss"));

    QTextCursor cursor(document);
    cursor.insertText(QStringLiteral("12:"));
    emit control<Vorlix::Gui::AdvancedColorPicker>(*editor, "colorPicker")->changedColor(QColor(10, 20, 30));
    EXPECT_EQ(document->toPlainText(), QStringLiteral("mm:ss"));
    ASSERT_TRUE(settings.parse(QString::fromStdString(editor->store().text)));
    EXPECT_EQ(settings.backgroundColor, QColor(10, 20, 30));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(TimerEditorOnShownScene, LoadingShowsTheSettingsWithoutReportingAChange)
{
    auto editor = std::make_unique<TimerEditor>();
    editor->setSceneHelper(helper.get());
    editor->setPresetDuration(10000);
    QSignalSpy changed(editor.get(), &AbstractItemEditor::changed);
    Overlay::Item const item = timerItem(2000, QStringLiteral("ss:zzz"), true);
    editor->edit(&item);
    editor->updatePanel();

    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(control<QComboBox>(*editor, "formatComboBox")->currentText(), QStringLiteral("ss:zzz"));
    EXPECT_TRUE(control<QCheckBox>(*editor, "countdownCheckBox")->isChecked());
    EXPECT_EQ(control<QTimeEdit>(*editor, "startTimeEdit")->time(), QTime(0, 0, 12));
    EXPECT_EQ(control<Vorlix::Gui::AdvancedColorPicker>(*editor, "colorPicker")->color(), QColor(0, 0, 0));
    // The background sits on the colour page, after the text and stroke groups.
    auto* colourPage = editor->settingsPages().at(1);
    EXPECT_EQ(colourPage->property("featureType").toString(), QStringLiteral("color"));
    auto* background = colourPage->findChild<Vorlix::Gui::AdvancedColorPicker*>(QStringLiteral("colorPicker"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(editor->colorPageLayout()->indexOf(background->parentWidget()), 2);
    QStringList features;
    for (QWidget* page : editor->settingsPages())
        features << page->property("featureType").toString();
    EXPECT_EQ(features, (QStringList {"text", "color", "timer", "common"}));
}

} // namespace
