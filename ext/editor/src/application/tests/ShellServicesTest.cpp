#include "ShellTestSupport.h"

#include "gui/HotkeyDialog.h"
#include "gui/ReportHelper.h"
#include "util/Hotkeys/KlipwerkHotkeys.h"
#include "util/Statistics/StatisticsWidgetsParser.h"
#include "util/Update/Update.h"

#include "Report/Progress.h"
#include "Report/Reporter.h"
#include "PubSub/Subscriber.h"
#include "Statistics/Notifications.h"
#include "Types/String.h"
#include "Settings.h"
#include "VLabel.h"

#include <appactions/ActionParser.h>
#include <appactions/HotkeyActionHandler.h>
#include <updatecheck/UpdateManager.h>

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ShellTest;

namespace {

// Also runs the deletions that were put off to the event loop.
void settleAll()
{
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

// A controller that shows one progress record, as the landed controllers do.
class Worker : public Report::Reporter
{
public:
    Worker()
        : PubSub::Agent("ShellServicesTest::Worker")
    { }
    ~Worker() override { end(); }

    void begin(bool uniqueModal = true)
    {
        progress = std::make_unique<Report::Progress>();
        progress->uniqueModal = uniqueModal;
        progress->total = 10;
        progress->title = &title;
        doAdd(progress.get(), false);
    }
    void step(int passed, QString const& text)
    {
        Types::String const shown(text);
        auto chain = change(progress.get());
        chain->passed = passed;
        chain->title = &shown;
    }
    void end()
    {
        if (!progress || !knows(progress.get()))
            return;
        doRemove(progress.get());
        forget(progress.get());
    }
    bool isPresented() const { return progress && knows(progress.get()); }

    std::unique_ptr<Report::Progress> progress;
    Types::String title {QStringLiteral("Working")};
    int cancels = 0;

protected:
    void canceled(Report::Progress const*) override { ++cancels; }
};

class Reports : public Fixture
{
protected:
    ~Reports() override
    {
        worker.end();
        settle();
    }

    QWidget mainWindow;
    ReportHelper helper {&mainWindow};
    Worker worker;
};

TEST_F(Reports, ChangesOfOnePassUpdateTheDialogOnceWithTheLastValues)
{
    worker.begin();
    QProgressDialog* dialog = helper.dialogOf(worker.progress.get());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parentWidget(), &mainWindow);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowFlags(), Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // The record keeps copies of its texts, not the requester's strings.
    EXPECT_NE(worker.progress->title, &worker.title);

    int titles = 0;
    QObject::connect(dialog, &QWidget::windowTitleChanged, [&titles] { ++titles; });
    worker.step(1, "one");
    worker.step(2, "two");
    worker.step(3, "three");
    EXPECT_EQ(titles, 0);
    settle();
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("three"));
    EXPECT_EQ(dialog->value(), 3);
    EXPECT_EQ(dialog->maximum(), 10);
    EXPECT_EQ(*worker.progress->title, QStringLiteral("three"));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

    QPointer<QProgressDialog> watched = dialog;
    worker.end();
    settleAll();
    EXPECT_FALSE(watched);
}

TEST_F(Reports, CancelTellsTheReporterAndKeepsTheDialogUntilTheRecordGoes)
{
    worker.begin();
    worker.step(1, "busy");
    settle();
    QProgressDialog* dialog = helper.dialogOf(worker.progress.get());
    ASSERT_TRUE(dialog);
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    settle();
    EXPECT_TRUE(worker.progress->isCanceled);
    EXPECT_EQ(worker.cancels, 1);
    EXPECT_EQ(helper.dialogOf(worker.progress.get()), dialog);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(Reports, AProgressOverAnotherModalDialogTakesItAsParentUnlessItBelongsToTheMainWindow)
{
    QDialog modal(&mainWindow);
    modal.setModal(true);
    modal.show();
    settle();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    worker.begin(false);
    QProgressDialog* over = helper.dialogOf(worker.progress.get());
    ASSERT_TRUE(over);
    EXPECT_EQ(over->parentWidget(), &modal);
    EXPECT_TRUE(over->isVisible());
    worker.end();
    settleAll();

    worker.begin(true);
    QProgressDialog* own = helper.dialogOf(worker.progress.get());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->parentWidget(), &mainWindow);
    EXPECT_FALSE(own->isVisible());
    worker.step(1, "still waiting");
    EXPECT_FALSE(own->isVisible());
    modal.hide();
    settle();
    worker.step(2, "shown now");
    EXPECT_TRUE(own->isVisible());
}

TEST_F(Reports, AutomatedRunsShowNothingButStillTakeAndReleaseTheRecords)
{
    helper.setAutotestMode(true);
    worker.begin();
    EXPECT_EQ(helper.dialogOf(worker.progress.get()), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog*>(widget), nullptr);
    // Owned: a change is applied and told back.
    worker.step(4, "quiet");
    EXPECT_EQ(worker.progress->passed, 4);
    worker.end();
    settleAll();
    EXPECT_FALSE(worker.isPresented());
}

TEST(HotkeyDialog, ShowsTheFirstKeyOfTheLastHandlerAndKeepsItsSize)
{
    Vorlix::App::ActionParser parser;
    auto* standard = new Vorlix::App::HotkeyActionHandler;
    static_cast<Vorlix::App::IHotkeyEditor*>(standard)->setHotkeys(KlipwerkHotkeys::unitedWith(standard->hotkeys()));
    parser.addHandler(standard);
    auto* later = new Vorlix::App::HotkeyActionHandler;
    static_cast<Vorlix::App::IHotkeyEditor*>(later)->setHotkeys(
        {{QStringLiteral("split"), {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::CTRL | Qt::Key_L)}}});
    parser.addHandler(later);

    HotkeyDialog dialog(nullptr, &parser);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Keyboard Shortcuts"));
    struct Row
    {
        char const* edit;
        QString text;
    };
    Row const rows[] = {
        {"openProjectLineEdit", QKeySequence(Qt::CTRL | Qt::Key_F).toString(QKeySequence::NativeText)},
        {"saveAsLineEdit", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S).toString(QKeySequence::NativeText)},
        {"splitLineEdit", QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.edit);
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(row.edit));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), row.text);
        EXPECT_TRUE(edit->isReadOnly());
    }
    auto* open = dialog.findChild<QLineEdit*>(QStringLiteral("openProjectLineEdit"));
    QTest::keyClicks(open, "x");
    EXPECT_EQ(open->text(), rows[0].text);

    // Without a parser no key is known.
    HotkeyDialog bare(nullptr, nullptr);
    EXPECT_EQ(bare.findChild<QLineEdit*>(QStringLiteral("saveLineEdit"))->text(), QString());

    dialog.show();
    settle();
    QSize const shown = dialog.size();
    dialog.resize(shown + QSize(100, 100));
    settle();
    EXPECT_EQ(dialog.size(), shown);
}

class UpdateCheck : public Fixture
{ };

TEST_F(UpdateCheck, TheAutomaticCheckIsArmedOnlyWhenSwitchedOnAndTheMenuCheckTellsWhereUpdatesComeFrom)
{
    int const before = Vorlix::App::UpdateManager::ChecksMade();
    Settings::setCheckForUpdates(false);
    {
        QObject parent;
        Update::autoCheck(&parent);
        EXPECT_TRUE(parent.children().isEmpty());
    }
    Settings::setCheckForUpdates(true);
    {
        QObject parent;
        Update::autoCheck(&parent);
        EXPECT_EQ(parent.children().size(), 1);
    }
    // The parent went before the framework asked: no check ran.
    settle();
    EXPECT_EQ(Vorlix::App::UpdateManager::ChecksMade(), before);
    EXPECT_FALSE(Vorlix::App::UpdateManager::IsDistributedThroughStore());

    QWidget window;
    Update::verboseCheck(&window);
    EXPECT_EQ(Vorlix::App::UpdateManager::ChecksMade(), before + 1);
    auto* box = window.findChild<QMessageBox*>(QStringLiteral("updateCheckMessage"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text().contains(QStringLiteral("package manager")));
    box->close();
}

class OwnButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class UsageLog : public PubSub::Subscriber<Statistics::WidgetInteractionNotification>
{
public:
    UsageLog()
        : PubSub::Agent("ShellServicesTest::UsageLog")
    {
        subscribe(Statistics::globalObject());
    }
    ~UsageLog() override { unsubscribe(Statistics::globalObject()); }
    void notify(Statistics::WidgetInteractionNotification const& message) override { names.push_back(message.name); }
    std::vector<std::string> names;
};

TEST(WidgetStatistics, CountedClicksFollowTheControlsKindAndState)
{
    QWidget root;
    auto mark = [](QWidget* widget, char const* name) {
        widget->setProperty("statisticsEvent", QString::fromLatin1(name));
        return widget;
    };
    auto* push = static_cast<QPushButton*>(mark(new QPushButton(&root), "push"));
    auto* toggle = static_cast<QToolButton*>(mark(new QToolButton(&root), "toggle"));
    toggle->setCheckable(true);
    auto* anyBox = static_cast<QCheckBox*>(mark(new QCheckBox(&root), "anyBox"));
    auto* onBox = static_cast<QCheckBox*>(mark(new QCheckBox(&root), "onBox"));
    onBox->setProperty("statisticsCheckboxState", true);
    auto* inner = new QWidget(&root);
    auto* label = static_cast<VLabel*>(mark(new VLabel(inner), "label"));
    label->setClickable(true);
    auto* own = mark(new OwnButton(&root), "own");
    mark(new QWidget(&root), "plain");

    StatisticsWidgetsParser::parseWidgets(&root);
    UsageLog log;
    struct Row
    {
        char const* name;
        std::function<void()> act;
        std::vector<std::string> sent;
    };
    Row const rows[] = {
        {"a push button", [&] { push->click(); }, {"push"}},
        {"a click that checks", [&] { toggle->click(); }, {"toggle"}},
        {"a click that unchecks", [&] { toggle->click(); }, {}},
        {"a box without a state, checking", [&] { anyBox->click(); }, {"anyBox"}},
        {"a box without a state, unchecking", [&] { anyBox->click(); }, {"anyBox"}},
        {"a box counted when checked, checking", [&] { onBox->click(); }, {"onBox"}},
        {"a box counted when checked, unchecking", [&] { onBox->click(); }, {}},
        {"a clickable label", [&] { emit label->clicked(); }, {"label"}},
        {"a label no longer clickable", [&] { label->setClickable(false); emit label->clicked(); }, {}},
        {"a subclass of a button", [&] { static_cast<QPushButton*>(own)->click(); }, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        log.names.clear();
        row.act();
        EXPECT_EQ(log.names, row.sent);
    }

    StatisticsWidgetsParser::parseWidgets(&root);
    log.names.clear();
    push->click();
    EXPECT_EQ(log.names, (std::vector<std::string> {"push", "push"}));
}

} // namespace

#include "ShellServicesTest.moc"
