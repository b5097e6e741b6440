#include <Workaround.h>

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Keeps the text of every log line written while it lives.
class LogCapture : public google::LogSink
{
public:
    LogCapture()
        : m_savedLevel(FLAGS_minloglevel)
    {
        FLAGS_minloglevel = 0;
        google::AddLogSink(this);
    }
    ~LogCapture() override
    {
        google::RemoveLogSink(this);
        FLAGS_minloglevel = m_savedLevel;
    }

    void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&, const char* message,
        size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lines.emplace_back(message, length);
    }

    int countStartingWith(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;

private:
    std::mutex m_mutex;
    int m_savedLevel;
};

TEST(UtilWorkaroundTest, OpenFilesLimitIsRaisedToTheHardLimit)
{
    using Workaround::System::softLimitFor;
    EXPECT_EQ(softLimitFor(10240), 10240u);
    EXPECT_EQ(softLimitFor(4096), 4096u);
    EXPECT_EQ(softLimitFor(~0ULL), 10240u) << "unlimited reads as -1 in 32 bits";
    EXPECT_EQ(softLimitFor(0x80000000ULL), 10240u);
    EXPECT_EQ(softLimitFor(0), 10240u);
    EXPECT_EQ(softLimitFor(524288), 524288u);

    Workaround::System::FileLimits current {256, 10240};
    std::vector<Workaround::System::FileLimits> set;
    Workaround::System::LimitAccess access;
    access.get = [&](Workaround::System::FileLimits& limits) {
        limits = current;
        return true;
    };
    access.set = [&](const Workaround::System::FileLimits& limits) {
        set.push_back(limits);
        current = limits;
        return true;
    };
    LogCapture log;
    Workaround::System::apply(access);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.front().soft, 10240u);
    EXPECT_EQ(set.front().hard, 10240u) << "the hard limit stays";
    EXPECT_EQ(log.countStartingWith("Limits for open files per proc: 256:10240"), 1);
    EXPECT_EQ(log.countStartingWith("Setting limits to 10240"), 1);
    EXPECT_EQ(log.countStartingWith("Success"), 1);
    EXPECT_EQ(log.countStartingWith("Limits for open files per proc: 10240:10240"), 1);
}

TEST(UtilWorkaroundTest, FailingSetLogsOnceAndGoesOn)
{
    Workaround::System::LimitAccess access;
    access.get = [](Workaround::System::FileLimits& limits) {
        limits = {1024, 4096};
        return true;
    };
    access.set = [](const Workaround::System::FileLimits&) {
        errno = EPERM;
        return false;
    };
    LogCapture log;
    Workaround::System::apply(access);
    EXPECT_EQ(log.countStartingWith("Setting limits failed: "), 1);
    EXPECT_EQ(log.countStartingWith("Success"), 0);
}

TEST(UtilWorkaroundTest, DialogTreeIsAdjusted)
{
    QDialog dialog;
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(&dialog);
    auto* plain = new QComboBox(&dialog);
    auto* own = new QComboBox(&dialog);
    auto* ownDelegate = new QStyledItemDelegate(own);
    own->setItemDelegate(ownDelegate);
    auto* spin = new QSpinBox(&dialog);
    auto* time = new QTimeEdit(&dialog);
    for (QWidget* w : std::initializer_list<QWidget*> {plain, own, spin, time})
        layout->addWidget(w);

    Workaround::Ui::apply(&dialog);
    Workaround::Ui::apply(&dialog); // running it again changes nothing further

    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(own->itemDelegate(), ownDelegate);
    EXPECT_NE(plain->itemDelegate(), nullptr);
    EXPECT_EQ(spin->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_EQ(time->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_EQ(time->currentSection(), QDateTimeEdit::SecondSection);
    EXPECT_FALSE(spin->testAttribute(Qt::WA_MacShowFocusRect));
}

class EventCounter : public QObject
{
public:
    EventCounter(QEvent::Type type, int& count)
        : m_type(type)
        , m_count(count)
    { }
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
    int& m_count;
};

TEST(UtilWorkaroundTest, DialogGetsNoNativeWindowBeforeItShows)
{
    QDialog dialog;
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMaximizeButtonHint);
    // A native window made and dropped again leaves no trace but its window id's changes.
    int idChanges = 0;
    EventCounter counter(QEvent::WinIdChange, idChanges);
    dialog.installEventFilter(&counter);
    Workaround::Ui::apply(&dialog);
    EXPECT_EQ(idChanges, 0);
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(UtilWorkaroundTest, MainWindowLosesOnlyTheContextHelpButton)
{
    QMainWindow window;
    const Qt::WindowFlags before = window.windowFlags() | Qt::WindowMaximizeButtonHint;
    window.setWindowFlags(before | Qt::WindowContextHelpButtonHint);
    Workaround::Ui::apply(&window);
    EXPECT_EQ(window.windowFlags(), before);
}

} // namespace
