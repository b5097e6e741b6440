#include "libVQtUtil/PropertyTimeSwitcher.h"
#include "libVQtUtil/TimeUpdater.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using Vorlix::Util::PropertyTimeSwitcher;
using Vorlix::Util::TimeUpdater;

// Counts the writes of its property.
class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown WRITE setShown)
public:
    bool shown() const { return m_shown; }
    void setShown(bool shown)
    {
        m_shown = shown;
        ++writes;
    }
    int writes = 0;

private:
    bool m_shown = true;
};

TEST(PropertyTimeSwitcher, SetsTheRangeValueFromStartUpToEndAndTheDefaultElsewhere)
{
    struct Case
    {
        int time;
        bool shown;
    };
    Case const cases[] = {{-1, false}, {999, false}, {1000, true}, {2500, true}, {3999, true}, {4000, false},
        {100000, false}, {1000, true}};
    Target target;
    auto* switcher = new PropertyTimeSwitcher("shown", false, &target);
    switcher->setRange(1000, 4000, true);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.time);
        switcher->setCurrentTime(c.time);
        EXPECT_EQ(target.shown(), c.shown);
        EXPECT_EQ(switcher->valueAt(c.time).toBool(), c.shown);
    }
}

TEST(PropertyTimeSwitcher, WritesOnlyChangesAndDiesWithItsTarget)
{
    QPointer<PropertyTimeSwitcher> switcher;
    {
        Target target;
        switcher = new PropertyTimeSwitcher("shown", false, &target);
        switcher->setRange(0, 10, true);
        switcher->setCurrentTime(5); // already shown
        switcher->setCurrentTime(6);
        EXPECT_EQ(target.writes, 0);
        switcher->setCurrentTime(20);
        switcher->setCurrentTime(30);
        EXPECT_EQ(target.writes, 1);
        // Ranges added later count after the first one; setRange replaces them all.
        switcher->addRange(25, 40, true);
        switcher->setCurrentTime(30);
        EXPECT_TRUE(target.shown());
        switcher->setRange(0, 1, true);
        switcher->setCurrentTime(30);
        EXPECT_FALSE(target.shown());
    }
    EXPECT_TRUE(switcher.isNull());
}

TEST(TimeUpdater, FormatsClockValues)
{
    struct Case
    {
        int ms;
        char const* format;
        char const* text;
    };
    Case const cases[] = {
        {0, "hh:mm:ss:zzz", "00:00:00:000"},
        {3723004, "hh:mm:ss:zzz", "01:02:03:004"},
        {1500, "h:m:s.z", "0:0:1.500"},
        // Hours do not wrap at a day; the largest unit shown takes what the smaller ones do not hold.
        {90000000, "hh:mm", "25:00"},
        {4500000, "mm:ss", "75:00"},
        {61500, "ss.zzz", "61.500"},
        {-1500, "ss.zzz", "-01.500"},
        {65000, "m 'min' s 'sec'", "1 min 5 sec"},
        {5000, "s''", "5'"},
        {5000, "'unclosed s", "unclosed s"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TimeUpdater::formatClock(c.ms, QString::fromLatin1(c.format)).toStdString(), c.text);
    }
}

TEST(TimeUpdater, CountsUpFromTheStartTimeOrDownToItWithinTheRange)
{
    struct Case
    {
        bool reverse;
        int time;
        int clock;
    };
    // Range [2000, 12000] with start time 30000.
    Case const cases[] = {{false, 2000, 30000}, {false, 3500, 31500}, {false, 12000, 40000}, {false, 20000, 40000},
        {false, 0, 30000}, {true, 2000, 40000}, {true, 3500, 38500}, {true, 12000, 30000}, {true, 20000, 30000}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.time + c.reverse * 1000000);
        QTextDocument document;
        TimeUpdater updater(30000, 2000, 12000, QStringLiteral("mm:ss"), &document, c.reverse);
        EXPECT_EQ(updater.clockAt(c.time), c.clock);
    }
}

TEST(TimeUpdater, RewritesTheDocumentInItsFirstCharactersFormatWithoutUndoSteps)
{
    QTextDocument document;
    document.setHtml(QStringLiteral("<p><span style=\"font-size:40px; color:#ff0000\">00:00</span></p>"));
    int const undoBefore = document.availableUndoSteps();
    auto* updater = new TimeUpdater(0, 1000, 9000, QStringLiteral("mm:ss"), &document, false);
    for (int time : {1000, 2500, 8000, 5000}) {
        ASSERT_TRUE(updater->setProperty("currentTime", time));
        EXPECT_EQ(updater->currentTime(), time);
    }
    EXPECT_EQ(document.toPlainText(), QStringLiteral("00:04"));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    EXPECT_EQ(cursor.charFormat().font().pixelSize(), 40);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(document.availableUndoSteps(), undoBefore);
    // The updater is the document's: it goes with it.
    EXPECT_EQ(updater->parent(), &document);
}

} // namespace

#include "SceneTimeHelpersTest.moc"
