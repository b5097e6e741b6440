// What the user reads in the editor's windows and dialogs, in the program's own look: text against
// its ground, whole texts and labels, and the names a screen reader gives the controls.
#include "ModalDriver.h"
#include "ShellTestSupport.h"
#include "WindowRig.h"

#include "Application.h"
#include "Workspace/WorkspaceWidget.h"
#include "gui/HotkeyDialog.h"
#include "gui/MainWindow.h"
#include "gui/MainWindow/TimelineProvider.h"
#include "ui_MainWindow.h"
#include "util/Tutorials/TutorialConditions.h"
#include "util/Update/Update.h"

#include "Editor/Controller.h"
#include "Overlay/Preset.h"
#include "Player/PlayerEditWidget.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipItem.h"
#include "Timeline/Object.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineScene.h"
#include "Timeline/TimelineWidget.h"
#include "Timeline/TrackHeaderItem.h"
#include "Timeline/View.h"
#include "Tools/ToolPanel.h"

#include <libApplication/AlertBox.h>
#include <libVQtUtil/StyledPalette.h>
#include <testsupport/TestMedia.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

using namespace ShellTest;

namespace {

// Relative luminance and contrast ratio as the web content guidelines define them.
double luminance(QColor const& colour)
{
    auto const channel = [](int value) {
        double const c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double contrast(QColor const& a, QColor const& b)
{
    double const la = luminance(a);
    double const lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the area have: the ground the text is drawn on.
QColor groundOf(QImage const& shot, QRect const& area)
{
    QMap<QRgb, int> counts;
    QRect const bounded = area & shot.rect();
    for (int y = bounded.top(); y <= bounded.bottom(); ++y)
        for (int x = bounded.left(); x <= bounded.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor(best);
}

// The pixel of the area that stands out most from the ground: where glyphs are drawn, their colour.
QColor inkOf(QImage const& shot, QRect const& area, QColor const& ground)
{
    QColor ink = ground;
    double most = 1.0;
    QRect const bounded = area & shot.rect();
    for (int y = bounded.top(); y <= bounded.bottom(); ++y)
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            QColor const c(shot.pixel(x, y));
            double const ratio = contrast(c, ground);
            if (ratio > most) {
                most = ratio;
                ink = c;
            }
        }
    return ink;
}

// The columns of the area whose pixels differ from the ground: where the text is drawn.
std::pair<int, int> inkColumns(QImage const& shot, QRect const& area, QColor const& ground)
{
    int first = -1;
    int last = -1;
    QRect const bounded = area & shot.rect();
    for (int x = bounded.left(); x <= bounded.right(); ++x)
        for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
            if (contrast(QColor(shot.pixel(x, y)), ground) > 1.5) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// The program's look, as the editor starts with it: the theme's style sheet and the palette the
// sheet gives the application through the styled-palette widget.
class ProgramLook : public Fixture
{
protected:
    ProgramLook()
    {
        QFile sheet(QStringLiteral(":/themes/Default/style.qss"));
        EXPECT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        m_palette = std::make_unique<Vorlix::Util::StyledPalette>();
    }
    ~ProgramLook() override
    {
        m_palette.reset();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(m_before);
    }

    // Every text the dialog shows, with its contrast against its ground, "name: ratio" for those below
    // 4.5:1; checked counts the texts looked at. Controls switched off are left out, as the guidelines
    // leave them out.
    static QStringList poorTexts(QWidget* dialog, int& checked)
    {
        QStringList poor;
        auto const check = [&](QWidget* widget, QString const& text, QRect const& area, QColor const* foreground) {
            QWidget* const painted = paintedIn(widget, dialog);
            QImage const shot = painted->grab().toImage();
            QRect const inShot(widget->mapTo(painted, area.topLeft()), area.size());
            QColor const ground = groundOf(shot, inShot);
            QColor const ink = foreground ? *foreground : inkOf(shot, inShot, ground);
            double const ratio = contrast(ink, ground);
            ++checked;
            if (ratio < 4.5)
                poor << QStringLiteral("%1 \"%2\": %3 (%4 on %5)")
                            .arg(widget->metaObject()->className(), text)
                            .arg(ratio, 0, 'f', 2)
                            .arg(ink.name(), ground.name());
        };
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(dialog) || !widget->isEnabled() || widget->width() < 4 || widget->height() < 4)
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (!label->text().isEmpty())
                    check(label, label->text(), label->contentsRect(), nullptr);
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                if (!edit->text().isEmpty())
                    check(edit, edit->text(), edit->rect().adjusted(3, 3, -3, -3), nullptr);
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                if (combo->isEditable() || combo->currentText().isEmpty())
                    continue;
                // Right of the item's icon, left of the arrow.
                int const left = combo->itemIcon(combo->currentIndex()).isNull() ? 4 : combo->iconSize().width() + 8;
                check(combo, combo->currentText(),
                    QRect(left, 3, combo->width() - left - combo->height(), combo->height() - 6), nullptr);
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                // Buttons carry icons beside their texts: the text's colour is the palette's.
                QColor const text = button->palette().color(button->foregroundRole());
                if (!button->text().isEmpty())
                    check(button, button->text(), button->rect().adjusted(2, 2, -2, -2), &text);
            } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
                QColor const text = header->palette().color(QPalette::ButtonText);
                check(header, QStringLiteral("header"), header->rect().adjusted(2, 2, -2, -2), &text);
            } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
                QColor const text = view->palette().color(QPalette::Text);
                check(view, view->objectName(), view->viewport()->geometry(), &text);
            }
        }
        return poor;
    }

    // What to grab to see the widget whole: the dialog, or the contents of the scroll area it lies in
    // (a grab of those shows the parts scrolled out of sight as well).
    static QWidget* paintedIn(QWidget* widget, QWidget* dialog)
    {
        for (QWidget* up = widget; up && up != dialog; up = up->parentWidget()) {
            if (auto* area
                = qobject_cast<QScrollArea*>(up->parentWidget() ? up->parentWidget()->parentWidget() : nullptr))
                if (area->widget() == up)
                    return up;
        }
        return dialog;
    }

private:
    QPalette const m_before = QApplication::palette();
    std::unique_ptr<Vorlix::Util::StyledPalette> m_palette;
};

using ReadableDialogs = ProgramLook;

TEST_F(ReadableDialogs, EveryTextOfTheStandardDialogsStandsOutFromItsGround)
{
    QDir(path()).mkpath(QStringLiteral("holiday"));
    touch(QStringLiteral("clip.mp4"));
    QObject owner;
    Vorlix::App::ActionParser* parser = Application::createActionParser(&owner, nullptr);
    QWidget window;
    window.resize(800, 600);
    struct Row
    {
        char const* name;
        std::function<QWidget*()> open;
    };
    Row const rows[] = {
        {"keyboard shortcuts", [&] { return new HotkeyDialog(&window, parser); }},
        {"open media files",
            [&] {
                auto* dialog = new QFileDialog(&window, QStringLiteral("Open Media Files"), path(),
                    QStringLiteral("Media Files (*.mp4 *.mp3 *.png)"));
                dialog->setOption(QFileDialog::HideNameFilterDetails);
                dialog->setFileMode(QFileDialog::ExistingFiles);
                return dialog;
            }},
        {"message box",
            [&] {
                return new Vorlix::App::AlertBox(2, QStringLiteral("Can't load project file"),
                    QStringLiteral("The project file cannot be read."), QMessageBox::Ok, &window);
            }},
        {"update check",
            [&]() -> QWidget* {
                Update::verboseCheck(&window);
                return window.findChild<QMessageBox*>(QStringLiteral("updateCheckMessage"));
            }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QWidget> dialog(row.open());
        ASSERT_TRUE(dialog);
        dialog->show();
        settle(20);
        if (auto* files = qobject_cast<QFileDialog*>(dialog.get())) {
            // The folder's entries arrive from a thread of the file system model.
            auto* list = files->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            ASSERT_TRUE(list);
            EXPECT_TRUE(spinUntil([&] { return list->model()->rowCount(list->rootIndex()) == 2; }));
            settle();
        }
        int checked = 0;
        QStringList const poor = poorTexts(dialog.get(), checked);
        EXPECT_TRUE(poor.isEmpty()) << poor.join('\n').toStdString();
        EXPECT_GE(checked, 2);
    }
}

TEST_F(ReadableDialogs, TheKeyboardShortcutsShowEveryKeyWholeInOneColumn)
{
    QObject owner;
    HotkeyDialog dialog(nullptr, Application::createActionParser(&owner, nullptr));
    dialog.show();
    settle(20);
    QWidget* contents = dialog.findChild<QScrollArea*>()->widget();
    QImage const shot = contents->grab().toImage();
    QList<QLineEdit*> const edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 13);
    int column = -1;
    for (QLineEdit* edit : edits) {
        SCOPED_TRACE(edit->text().toStdString());
        ASSERT_FALSE(edit->text().isEmpty());
        QRect const inner(edit->mapTo(contents, QPoint(3, 3)), edit->size() - QSize(6, 6));
        QColor const ground = groundOf(shot, inner);
        auto const [left, right] = inkColumns(shot, inner, ground);
        // A clipped text loses part of its width and runs up to the edges of the box.
        EXPECT_GE(right - left + 1, edit->fontMetrics().horizontalAdvance(edit->text()) - 3);
        EXPECT_GE(left - inner.left(), 2);
        EXPECT_GE(inner.right() - right, 2);
        int const x = edit->mapTo(contents, QPoint()).x();
        if (column < 0)
            column = x;
        EXPECT_EQ(x, column) << "the keys line up";
    }
    // The labels are whole too.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
}

// The real main window in the program's look, as a new user first sees it.
class ReadableWindow : public ProgramLook
{
protected:
    ReadableWindow()
    {
        Settings::setProjectPath(path());
        // The start dialog is modal and comes half a second after the first paint: off, as a user can switch it,
        // or a case still waiting for its media then would wait for an answer nobody gives.
        Settings::setDontShowStartDialog(true);
    }
    ~ReadableWindow() override
    {
        window.reset();
        settle();
    }

    void makeWindow()
    {
        window = std::make_unique<MainWindow>();
        Vorlix::App::Application::SetMainWindow(window.get());
        window->restoreSettings();
        window->resize(1280, 707);
        window->show();
        // The start step (the new project) comes before the case, not in the middle of it.
        EXPECT_TRUE(ShellTest::waitForStart(*window));
        settle(20);
    }
    Ui_MainWindow* form() const { return window->form(); }

    // Adds the media through the window and waits until its clips are on the timeline, playable.
    void addAndWait(QString const& media)
    {
        Timeline::Object const* timeline = window->timelineProvider()->timeline();
        window->addFile(media);
        EXPECT_TRUE(spinUntil([&] {
            for (auto const& entry : timeline->clips) {
                if (entry.first->file && entry.first->file->isOpened && timeline->composition)
                    return true;
            }
            return false;
        }));
    }

    WindowRig rig;
    // The tool panels take the selected clips through their editor records, as in the program.
    Editor::Controller editors;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ReadableWindow, TheWorkspaceTabsShowAPictureAndSayWhatTheyOpen)
{
    makeWindow();
    QWidget* panel = form()->navigationFrame;
    QImage const shot = panel->grab().toImage();
    int shown = 0;
    for (QToolButton* tab : panel->findChildren<QToolButton*>()) {
        if (!tab->isVisible())
            continue;
        ++shown;
        SCOPED_TRACE(tab->objectName().toStdString());
        // The tab's picture is its label: it must draw inside the tab, and the name and tip tell the rest.
        QRect const inner(tab->mapTo(panel, QPoint(2, 2)), tab->size() - QSize(4, 4));
        QColor const ground = groundOf(shot, inner);
        auto const [left, right] = inkColumns(shot, inner, ground);
        EXPECT_GE(right - left + 1, 8) << "the tab draws no picture";
        EXPECT_FALSE(tab->accessibleName().isEmpty());
        EXPECT_FALSE(tab->toolTip().isEmpty());
    }
    EXPECT_GE(shown, 2);
}

TEST_F(ReadableWindow, TheStatusAreaKeepsASpaceBetweenEachCaptionAndItsValue)
{
    makeWindow();
    QWidget* area = form()->statusBar;
    ASSERT_FALSE(form()->projectSettings->text().isEmpty());
    QImage const shot = area->grab().toImage();
    for (auto const& [caption, value] : {std::pair {form()->labelProjectSettings, form()->projectSettings},
             std::pair {form()->labelTotalTime, form()->totalTime}}) {
        SCOPED_TRACE(caption->text().toStdString());
        QRect const captionArea(caption->mapTo(area, QPoint()), caption->size());
        QRect const valueArea(value->mapTo(area, QPoint()), value->size());
        QColor const ground = groundOf(shot, captionArea);
        int const captionEnd = inkColumns(shot, captionArea, ground).second;
        int const valueStart = inkColumns(shot, valueArea, ground).first;
        ASSERT_GE(captionEnd, 0);
        ASSERT_GE(valueStart, 0);
        EXPECT_GE(valueStart - captionEnd - 1, caption->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    }
}

TEST_F(ReadableWindow, EditItemOffersOnlyTheToolsOfTheSelection)
{
    QString const video = Klipwerk::Test::TestMedia::generate("readable-silent-2s.mp4",
        {"-f", "lavfi", "-i", "color=c=0x3060c0:s=160x90:r=25:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(video.isEmpty());
    // No tutorial page holds the menu bar back.
    TutorialConditions::achieveAllTutorials(true);
    makeWindow();
    QMenu* const menus[] = {form()->menuEditItem, form()->timeline->toolMenu()};
    auto const offered = [&](QMenu* menu) {
        QStringList names;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                names << action->text().trimmed();
        return names;
    };
    for (QMenu* menu : menus) {
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << "an empty project: nothing to edit";
        EXPECT_TRUE(offered(menu).isEmpty()) << offered(menu).join(", ").toStdString();
    }

    addAndWait(video);
    form()->timeline->selectAll();
    ASSERT_TRUE(spinUntil([&] { return form()->menuEditItem->menuAction()->isEnabled(); }));
    for (QMenu* menu : menus) {
        EXPECT_TRUE(menu->isEnabled());
        EXPECT_EQ(offered(menu),
            (QStringList {"Video Properties", "Color Controls", "Crop", "Animation", "Zoom", "Stabilize",
                "Censor & Put accent", "Chroma Key", "Slow Motion"}))
            << "a video without sound: the video tools only";
    }
    QAction* properties = form()->workspaceWidget->toolActions().value(ToolsetWidget::GeneralVideoTool);
    ASSERT_TRUE(properties);
    properties->trigger();
    EXPECT_EQ(form()->workspaceWidget->currentPage(), WorkspaceWidget::ToolsPage);
    EXPECT_EQ(form()->workspaceWidget->currentTool(), ToolsetWidget::GeneralVideoTool);
}

// Whether the way up from the interface leads to the window's.
bool leadsTo(QAccessibleInterface* from, QAccessibleInterface* window)
{
    for (int steps = 0; from && steps < 64; ++steps, from = from->parent()) {
        if (from == window)
            return true;
    }
    return false;
}

// Whether the interface is found going down from the root.
bool reaches(QAccessibleInterface* root, QAccessibleInterface* target, int depth = 0)
{
    if (root == target)
        return true;
    if (!root || depth > 40)
        return false;
    for (int i = 0; i < root->childCount(); ++i) {
        if (reaches(root->child(i), target, depth + 1))
            return true;
    }
    return false;
}

QString describe(QObject const* object)
{
    return object ? QStringLiteral("%1#%2").arg(object->metaObject()->className(), object->objectName())
                  : QStringLiteral("-");
}

// Whether the object is a part of a spin box or a combo box, which a reader names with the box.
bool isPartOfABox(QObject const* object)
{
    for (QObject const* up = object ? object->parent() : nullptr; up; up = up->parent()) {
        if (qobject_cast<QAbstractSpinBox const*>(up) || qobject_cast<QComboBox const*>(up))
            return true;
    }
    return false;
}

// The controls below the root that a reader meets without a name, switched off or not: a reader lists those too.
// reached collects every object met, met counts the controls.
void collectUnnamed(QAccessibleInterface* root, QStringList& unnamed, QSet<QObject*>* reached = nullptr,
    int* met = nullptr, int depth = 0)
{
    if (!root || depth > 60 || root->state().invisible)
        return;
    if (reached && root->object())
        reached->insert(root->object());
    static QList<QAccessible::Role> const controls {QAccessible::Button, QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::ComboBox, QAccessible::Slider, QAccessible::SpinBox,
        QAccessible::EditableText, QAccessible::MenuItem, QAccessible::PageTab, QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown, QAccessible::PopupMenu, QAccessible::Dial};
    if (controls.contains(root->role()) && !isPartOfABox(root->object())) {
        if (met)
            ++*met;
        if (root->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 (role %2)").arg(describe(root->object())).arg(int(root->role()));
    }
    for (int i = 0; i < root->childCount(); ++i)
        collectUnnamed(root->child(i), unnamed, reached, met, depth + 1);
}

// A control the user operates, shown; the inner parts of a spin box or a combo box and the scroll bars of a view
// are read as parts of those.
bool isOperable(QWidget const* widget)
{
    if (!widget->isVisible() || qobject_cast<QScrollBar const*>(widget) || isPartOfABox(widget))
        return false;
    return qobject_cast<QAbstractButton const*>(widget) || qobject_cast<QAbstractSlider const*>(widget)
        || qobject_cast<QAbstractSpinBox const*>(widget) || qobject_cast<QComboBox const*>(widget)
        || qobject_cast<QLineEdit const*>(widget);
}

// What a reader cannot do with the controls of the window: a control without a name, or one missing from the
// tree below the window. The widgets the window's graphics views embed count as the window's. checked counts the
// controls looked at.
QStringList unreadableControls(QWidget* window, int& checked)
{
    QStringList problems;
    QSet<QObject*> reached;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), problems, &reached, &checked);
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QGraphicsView* view : window->findChildren<QGraphicsView*>()) {
        if (!view->isVisible() || !view->scene())
            continue;
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
            if (proxy && proxy->widget() && proxy->isVisible())
                widgets << proxy->widget()->findChildren<QWidget*>();
        }
    }
    for (QWidget* widget : widgets) {
        if (!isOperable(widget))
            continue;
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(widget);
        QAccessible::Role const role = found ? found->role() : QAccessible::NoRole;
        // Those in the tree were looked at on the way down, unless they read as what they are not.
        if (reached.contains(widget)) {
            if (role == QAccessible::Client || role == QAccessible::Grouping || role == QAccessible::NoRole)
                problems << QStringLiteral("%1 reads as a bare panel (role %2)").arg(describe(widget)).arg(int(role));
            continue;
        }
        ++checked;
        bool const named = found && !found->text(QAccessible::Name).trimmed().isEmpty();
        problems << QStringLiteral("%1 is not in the tree%2").arg(describe(widget), named ? "" : ", and has no name");
    }
    return problems;
}

struct Control
{
    char const* what;
    std::function<QObject*()> find;
    char const* name;
    QAccessible::Role role;
};

// Each control: its name and role, on the way down from the window and with the way up to it.
void checkControls(std::vector<Control> const& table, QAccessibleInterface* window)
{
    for (Control const& row : table) {
        SCOPED_TRACE(row.what);
        QObject* control = row.find();
        ASSERT_TRUE(control);
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->text(QAccessible::Name).toStdString(), row.name);
        EXPECT_EQ(found->role(), row.role);
        EXPECT_TRUE(leadsTo(found, window)) << "the way up ends outside the main window";
        EXPECT_TRUE(reaches(window, found)) << "not found going down from the main window";
    }
}

TEST_F(ReadableWindow, EveryControlHasANameAndARoleInsideTheMainWindow)
{
    QString const video = Klipwerk::Test::TestMedia::generate("readable-silent-2s.mp4",
        {"-f", "lavfi", "-i", "color=c=0x3060c0:s=160x90:r=25:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(video.isEmpty());
    // The window takes input once it has started; without the start dialog it starts on its own.
    Settings::setDontShowStartDialog(true);
    makeWindow();
    ASSERT_TRUE(spinUntil([&] { return form()->timeline->isEnabled(); }));
    addAndWait(video);
    settle();
    TimelineScene* scene = form()->timeline->scene();
    auto const header = [scene](TrackTypes::TrackType track) -> QWidget* {
        TimelineScene::TrackHeaderItem* item = scene->trackInfo(track).header;
        return item ? item->proxy()->widget() : nullptr;
    };
    auto const headerButton = [header](TrackTypes::TrackType track, char const* name) -> QObject* {
        QWidget* widget = header(track);
        return widget ? widget->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
    };
    auto const named
        = [this](char const* name) -> QObject* { return window->findChild<QWidget*>(QString::fromLatin1(name)); };
    std::vector<Control> const table {
        {"previous frame", [&] { return named("prevButton"); }, "Go to previous", QAccessible::Button},
        {"play", [&] { return named("playButton"); }, "Play/Pause", QAccessible::Button},
        {"next frame", [&] { return named("nextButton"); }, "Go to next", QAccessible::Button},
        {"pin", [&] { return named("pinUnpinButton"); }, "Unpin player", QAccessible::CheckBox},
        {"full screen", [&] { return named("fullScreenButton"); }, "Toggle fullscreen mode", QAccessible::CheckBox},
        {"volume",
            [&]() -> QObject* {
                auto* stack = named("volumeButton")->findChild<QStackedWidget*>();
                return stack ? stack->currentWidget() : nullptr;
            },
            "Preview volume", QAccessible::CheckBox},
        {"position", [&] { return named("progressSlider"); }, "Playback position", QAccessible::Slider},
        {"zoom out", [&] { return form()->zoomOut; }, "Zoom out", QAccessible::Button},
        {"zoom in", [&] { return form()->zoomIn; }, "Zoom in", QAccessible::Button},
        {"scale", [&] { return form()->scaleSlider; }, "Scale", QAccessible::Slider},
        {"project settings", [&] { return form()->projectSettingsButton; }, "Project settings", QAccessible::Button},
        {"export", [&] { return form()->exportButton; }, "Export", QAccessible::Button},
        {"transitions tab", [&] { return named("toolButton_02"); }, "Transitions", QAccessible::CheckBox},
        {"timeline", [&] { return named("timelineView"); }, "Timeline", QAccessible::Client},
        {"video track", [&] { return header(TrackTypes::MainVideo); }, "Video track", QAccessible::Grouping},
        {"hide the video track", [&] { return headerButton(TrackTypes::MainVideo, "hide"); }, "Hide track",
            QAccessible::CheckBox},
        {"mute the video track", [&] { return headerButton(TrackTypes::MainVideo, "mute"); }, "Mute track",
            QAccessible::CheckBox},
        {"music track", [&] { return header(TrackTypes::Music); }, "Music track", QAccessible::Grouping},
        {"mute the music", [&] { return headerButton(TrackTypes::Music, "mute"); }, "Mute track",
            QAccessible::CheckBox},
    };
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(window.get());
    checkControls(table, main);

    // The application's windows on screen: the main window, and none of its parts on their own. The dialogs the
    // window keeps for its life (the export dialog) are windows of their own, hidden until they are run.
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_TRUE(application);
    for (int i = 0; i < application->childCount(); ++i) {
        if (application->child(i)->state().invisible)
            continue;
        EXPECT_EQ(application->child(i)->object(), window.get())
            << application->child(i)->text(QAccessible::Name).toStdString();
    }
    QStringList unnamed;
    collectUnnamed(main, unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join('\n').toStdString();

    // The clip's menu, while it is open: a window of the application of its own.
    Timeline::Clip const* clip = nullptr;
    for (auto const& entry : window->timelineProvider()->timeline()->clips)
        clip = entry.first;
    ASSERT_TRUE(clip && scene->itemOf(clip));
    QGraphicsView* view = scene->view();
    QPoint const at = view->mapFromScene(scene->itemOf(clip)->sceneBoundingRect().center());
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        opened = true;
        auto const entry = [menu](char const* text) -> QObject* {
            for (QAction* action : menu->actions())
                if (action->text() == QString::fromLatin1(text))
                    return action;
            return nullptr;
        };
        std::vector<Control> const open {
            {"clip menu", [menu] { return menu; }, "Clip menu", QAccessible::PopupMenu},
            {"split entry", [&] { return entry("Split"); }, "Split", QAccessible::MenuItem},
            {"edit item entry", [&] { return entry("Edit Item"); }, "Edit Item", QAccessible::MenuItem},
        };
        // The entries are no objects of their own: found through the menu.
        QAccessibleInterface* menuInterface = QAccessible::queryAccessibleInterface(menu);
        ASSERT_TRUE(menuInterface);
        for (Control const& row : open) {
            SCOPED_TRACE(row.what);
            QObject* control = row.find();
            ASSERT_TRUE(control);
            QAccessibleInterface* found = control == menu ? menuInterface : nullptr;
            for (int i = 0; !found && i < menuInterface->childCount(); ++i) {
                if (menuInterface->child(i)->object() == control)
                    found = menuInterface->child(i);
            }
            ASSERT_TRUE(found);
            EXPECT_EQ(found->text(QAccessible::Name).toStdString(), row.name);
            EXPECT_EQ(found->role(), row.role);
            // A popup of the application while it shows, as a screen reader meets any menu.
            EXPECT_TRUE(leadsTo(found, application)) << "the way up ends outside the application";
            EXPECT_TRUE(reaches(application, found)) << "not found going down from the application";
            EXPECT_FALSE(reaches(main, found)) << "also found inside the main window";
        }
        QStringList unnamedInMenu;
        collectUnnamed(menuInterface, unnamedInMenu);
        EXPECT_TRUE(unnamedInMenu.isEmpty()) << unnamedInMenu.join('\n').toStdString();
        menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_TRUE(opened);
}

// Edits the timeline as the timeline's own views do.
class TimelineChanger : public Timeline::Details::ObjectViewBase
{
public:
    TimelineChanger()
        : PubSub::Agent("ReadableControlsTest::TimelineChanger")
    { }
    Timeline::Details::ObjectViewBase::SetterChain change(Timeline::Object const* timeline)
    {
        Timeline::Details::ObjectViewBase::observe(timeline);
        return Timeline::Details::ObjectViewBase::change(timeline);
    }
};

TEST_F(ReadableWindow, EveryControlOfEveryWindowIsInTheTreeWithAName)
{
    QString const video = Klipwerk::Test::TestMedia::generate("readable-tone-2s.mp4",
        {"-f", "lavfi", "-i", "color=c=0x3060c0:s=160x90:r=25:d=2", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=44100:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
            "-shortest"});
    ASSERT_FALSE(video.isEmpty());
    // No tutorial page dims the window; the start dialog comes when asked for.
    TutorialConditions::achieveAllTutorials(true);
    Settings::setDontShowStartDialog(true);
    makeWindow();
    ASSERT_TRUE(spinUntil([&] { return form()->timeline->isEnabled(); }));
    addAndWait(video);
    Timeline::Object const* timeline = window->timelineProvider()->timeline();
    Timeline::Clip const* picture = nullptr;
    Timeline::Clip const* sound = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        for (auto const& [clip, timing] : timeline->clips) {
            if (clip->type == Timeline::Clip::VideoClip)
                picture = clip;
            else if (clip->type == Timeline::Clip::AudioClip)
                sound = clip;
        }
        return picture && sound;
    }));
    // A title, as the titles page drops one.
    TimelineChanger changer;
    auto* title = new Timeline::Clip;
    title->type = Timeline::Clip::OverlayClip;
    title->overlay = new Overlay::Preset;
    title->unlimitedDuration = true;
    title->sourceDuration = 2000;
    {
        Timeline::ClipTiming timing;
        timing.track = TrackTypes::Titles;
        timing.duration = 2000;
        timing.sourceDuration = 2000;
        auto chain = changer.change(timeline);
        chain->clips[title] = timing;
        title->timeline = timeline;
    }
    settle();

    TimelineScene* scene = form()->timeline->scene();
    WorkspaceWidget* workspace = form()->workspaceWidget;
    // A click on the clip selects it alone.
    auto const select = [&](Timeline::Clip const* clip) {
        auto* item = scene->itemOf(clip);
        ASSERT_TRUE(item);
        QGraphicsView* view = scene->view();
        QPoint const at = view->mapFromScene(item->sceneBoundingRect().center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(spinUntil([&] { return timeline->selection && timeline->selection->items.count(clip); }));
    };

    // Each row opens its window, shows the reader each state of it and closes it again.
    using Visit = std::function<void(QWidget* shown, QString const& state)>;
    struct Row
    {
        char const* what;
        std::function<void(Visit const&)> open;
    };
    auto const page = [&](void (WorkspaceWidget::*go)()) {
        return [&, go](Visit const& visit) {
            (workspace->*go)();
            settle();
            visit(window.get(), QString());
        };
    };
    auto const tool = [&](ToolsetWidget::Tool which, Timeline::Clip const* clip,
                          std::function<void(QWidget* panel, Visit const&)> more = {}) {
        return [&, which, clip, more](Visit const& visit) {
            select(clip);
            QAction* action = workspace->toolActions().value(which);
            ASSERT_TRUE(action);
            action->trigger();
            ToolPanel* panel = nullptr;
            for (ToolPanel* candidate : window->findChildren<ToolPanel*>())
                if (candidate->menuAction() == action)
                    panel = candidate;
            ASSERT_TRUE(panel);
            ASSERT_TRUE(spinUntil([&] { return panel->isVisible() && panel->isEnabled(); }))
                << "the tool does not take the clip";
            settle();
            visit(window.get(), QString());
            if (more)
                more(panel, visit);
        };
    };
    // Clicks each button in turn and shows what it opens.
    auto const clickEach = [](QList<QAbstractButton*> const& buttons, QWidget* shown, Visit const& visit) {
        for (QAbstractButton* button : buttons) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            button->click();
            settle();
            visit(shown, button->objectName());
        }
    };
    // The modal windows the trigger runs into, in order, each left the way a user leaves it: a question without
    // saving, a dialog with Cancel.
    struct Expected
    {
        char const* className;
        std::function<void(QWidget*, Visit const&)> more = {};
    };
    auto const modal = [&](std::function<void()> const& trigger, std::vector<Expected> const& expected) {
        return [&, trigger, expected](Visit const& visit) {
            std::deque<ModalDriver::Step> answers;
            int seen = 0;
            for (Expected const& window : expected) {
                answers.push_back([&, window](QWidget* shown) {
                    EXPECT_TRUE(shown->inherits(window.className)) << shown->metaObject()->className();
                    settle();
                    ++seen;
                    visit(shown, QString());
                    if (window.more)
                        window.more(shown, visit);
                    if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                        for (QAbstractButton* button : box->buttons())
                            if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                                button->click();
                    } else if (auto* dialog = qobject_cast<QDialog*>(shown)) {
                        dialog->reject();
                    }
                    return true;
                });
            }
            ModalDriver driver(answers);
            trigger();
            EXPECT_TRUE(spinUntil([&] { return driver.done(); }));
            EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
            EXPECT_EQ(seen, int(expected.size()));
        };
    };
    // The menu a right click opens on the timeline at the point.
    auto const menu = [&](std::function<QPoint()> const& where) {
        return [&, where](Visit const& visit) {
            QGraphicsView* view = scene->view();
            QPoint const at = where();
            bool opened = false;
            QTimer::singleShot(0, [&] {
                QWidget* shown = QApplication::activePopupWidget();
                ASSERT_TRUE(shown);
                opened = true;
                visit(shown, QString());
                shown->close();
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &click);
            EXPECT_TRUE(opened);
        };
    };
    auto const onClip = [&](Timeline::Clip const* clip) {
        return [&, clip] { return scene->view()->mapFromScene(scene->itemOf(clip)->sceneBoundingRect().center()); };
    };
    auto const inTrackBeyondTheClips = [&] {
        QRectF const clip = scene->itemOf(picture)->sceneBoundingRect();
        return scene->view()->mapFromScene(QPointF(clip.right() + 40, clip.center().y()));
    };
    // The film maker's and the slideshow wizard's steps, each shown through its button when it is switched on.
    auto const steps = [](char const* stackName, QStringList const& buttonNames) {
        return [stackName, buttonNames](QWidget* wizard, Visit const& visit) {
            auto* stack = wizard->findChild<QStackedWidget*>(QString::fromLatin1(stackName));
            ASSERT_TRUE(stack);
            for (int index = 0; index < stack->count(); ++index) {
                auto* button = index < buttonNames.size()
                    ? wizard->findChild<QAbstractButton*>(buttonNames.at(index))
                    : nullptr;
                if (button && button->isEnabled())
                    button->click();
                else
                    stack->setCurrentIndex(index);
                settle();
                visit(wizard, stack->currentWidget()->objectName());
            }
        };
    };

    std::vector<Row> const rows {
        {"main window", [&](Visit const& visit) { visit(window.get(), QString()); }},
        {"media page", page(&WorkspaceWidget::gotoAddMediaPage)},
        {"transitions page", page(&WorkspaceWidget::gotoTransitionsPage)},
        {"titles page", page(&WorkspaceWidget::gotoTitlesPage)},
        {"callouts page", page(&WorkspaceWidget::gotoCalloutsPage)},
        {"stickers page", page(&WorkspaceWidget::gotoStickersPage)},
        {"voice-over page", page(&WorkspaceWidget::gotoVoiceOverPage)},
        {"effects page", page(&WorkspaceWidget::gotoEffectsPage)},
        {"video properties", tool(ToolsetWidget::GeneralVideoTool, picture)},
        {"colour", tool(ToolsetWidget::ColorTool, picture,
                       [&](QWidget* panel, Visit const& visit) {
                           clickEach(panel->findChildren<QAbstractButton*>(QStringLiteral("advancedButton")),
                               window.get(), visit);
                       })},
        {"crop", tool(ToolsetWidget::CropRotateTool, picture)},
        {"zoom", tool(ToolsetWidget::PanZoomTool, picture)},
        {"chroma key", tool(ToolsetWidget::ChromaKeyTool, picture)},
        {"animation", tool(ToolsetWidget::AnimationTool, picture,
                          [&](QWidget* panel, Visit const& visit) {
                              clickEach(panel->findChildren<QAbstractButton*>(QStringLiteral("addPresetButton")),
                                  window.get(), visit);
                          })},
        {"highlight and conceal", tool(ToolsetWidget::HighlightConcealTool, picture)},
        {"slow motion", tool(ToolsetWidget::SlowMotionTool, picture)},
        {"stabilization", tool(ToolsetWidget::StabilizationTool, picture)},
        {"audio properties", tool(ToolsetWidget::GeneralAudioTool, sound)},
        {"equalizer", tool(ToolsetWidget::EqualizerTool, sound)},
        {"audio effects", tool(ToolsetWidget::AudioEffectsTool, sound)},
        {"noise removal", tool(ToolsetWidget::NoiseRemovalTool, sound)},
        {"beat detection", tool(ToolsetWidget::BeatDetectionTool, sound)},
        {"title editor",
            [&](Visit const& visit) {
                emit form()->timeline->clipEditRequested(title);
                ASSERT_TRUE(spinUntil([&] { return form()->playerEditWidget->isVisible(); }));
                settle();
                visit(window.get(), QString());
                clickEach(form()->playerEditWidget->findChildren<QAbstractButton*>(
                              QRegularExpression(QStringLiteral("SettingsButton$"))),
                    window.get(), visit);
            }},
        {"clip menu", menu(onClip(picture))},
        {"title menu", menu(onClip(title))},
        {"track menu", menu(inTrackBeyondTheClips)},
        {"export",
            modal([&] { window->exportToMediaFile(); },
                {{"ExportDialog", [&](QWidget* dialog, Visit const& visit) {
                    QList<QAbstractButton*> tabs;
                    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                        if (button->property("tag").isValid())
                            tabs << button;
                    clickEach(tabs, dialog, visit);
                }}})},
        {"project settings", modal([&] { window->showProjectSettings(); }, {{"ProjectSettingsDialog"}})},
        {"preferences", modal([&] { window->showPreferences(); },
                            {{"PreferencesDialog", [&](QWidget* dialog, Visit const& visit) {
                                for (auto* tabs : dialog->findChildren<QTabBar*>())
                                    for (int i = 0; i < tabs->count(); ++i) {
                                        tabs->setCurrentIndex(i);
                                        settle();
                                        visit(dialog, tabs->tabText(i));
                                    }
                            }}})},
        {"keyboard shortcuts", modal([&] { window->showHotkeyDialog(); }, {{"HotkeyDialog"}})},
        {"slideshow", modal([&] { window->showSlideshowDialog(); }, {{"SlideshowDialog"}})},
        {"slideshow wizard", modal([&] { window->showSlideshowMaster(); },
                                 {{"SlideshowMaster", steps("workSpace", {"buttonPhoto", "buttonTransition", "buttonMusic"})}})},
        {"start dialog",
            modal([&] {
                Settings::setDontShowStartDialog(false);
                window->newProject();
                Settings::setDontShowStartDialog(true);
            },
                // The project holds clips: the question comes first.
                {{"QMessageBox"}, {"StartDialog"}})},
        {"film maker",
            modal([&] { window->startFilmMaker(); },
                {{"FilmMaker::FilmMaker",
                    steps("workspace", {"importButton", "audioButton", "previewButton", "saveShareButton"})}})},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        int looked = 0;
        row.open([&](QWidget* shown, QString const& state) {
            SCOPED_TRACE(state.toStdString());
            int checked = 0;
            QStringList const problems = unreadableControls(shown, checked);
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            looked += checked;
        });
        EXPECT_GT(looked, 0) << "no control looked at";
    }
}

} // namespace
