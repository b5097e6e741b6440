// The file waiter over files the media controller opens, and over records a test finishes as it says.
#include "SlideshowTestSupport.h"

#include "gui/SlideshowMaster/FileWaiter.h"

#include "Media/File.h"
#include "Media/View.h"

#include <mediahub/CoreManager.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using SlideshowTest::waitUntil;

// Media records this test owns and finishes opening, fails or drops when it says so.
class HeldFiles : public Media::View<Media::File>
{
public:
    explicit HeldFiles(int count)
        : PubSub::Agent("SlideshowFileWaiterTest::HeldFiles")
    {
        for (int i = 0; i < count; ++i) {
            m_files.push_back(std::make_unique<Media::File>());
            m_files.back()->isOpening = true;
            doAdd(m_files.back().get(), true);
        }
    }
    ~HeldFiles() override
    {
        for (auto const& file : m_files)
            doRemove(file.get());
    }

    Media::File const* at(int index) const { return m_files.at(std::size_t(index)).get(); }

    void open(int index) { finish(index, true); }
    void fail(int index) { finish(index, false); }
    void drop(int index) { doRemove(at(index)); }

private:
    void finish(int index, bool opened)
    {
        Media::File edited(*at(index));
        edited.isOpening = false;
        edited.isOpened = opened;
        edited.isFailed = !opened;
        doChange(at(index), &edited);
    }

    std::vector<std::unique_ptr<Media::File>> m_files;
};

TEST(SlideshowFileWaiter, AnOpenedAndAFailedFileEndTheWaitAfterTheSecond)
{
    Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager());
    MediaTest::Rig rig;
    MediaTest::FileRequester requester;
    Media::File const* good = requester.open(SlideshowTest::still("waiter", 32, 24, Qt::red));
    Media::File const* bad = requester.open(SlideshowTest::corruptFile());
    FileWaiter waiter({good, bad}, nullptr);
    bool bothDone = false;
    QObject::connect(&waiter, &FileWaiter::filesHandled, [&] { bothDone = !good->isOpening && !bad->isOpening; });
    QSignalSpy handled(&waiter, &FileWaiter::filesHandled);
    ASSERT_TRUE(waitUntil([&] { return handled.count() > 0; }));
    EXPECT_TRUE(bothDone);
    EXPECT_TRUE(good->isOpened);
    EXPECT_TRUE(bad->isFailed);
    SlideshowTest::settle();
    EXPECT_EQ(handled.count(), 1);
}

TEST(SlideshowFileWaiter, EveryWayAFileEndsCountsOnceForAllItsPlacesInTheList)
{
    enum Op { Open, Fail, Drop, OpenOther };
    struct Case
    {
        char const* name;
        std::vector<int> listed; // indexes into three held files
        std::vector<int> settledBefore; // opened before the waiter is made
        std::vector<std::pair<Op, int>> steps;
        int handledAfter; // the step after which the wait ends; 0: at once
    };
    Case const cases[] = {
        {"opened then failed", {0, 1}, {}, {{Open, 0}, {Fail, 1}}, 2},
        {"listed twice", {0, 0, 1}, {}, {{Open, 0}, {Open, 1}}, 2},
        {"listed twice, last", {0, 1, 1}, {}, {{Open, 0}, {Fail, 1}}, 2},
        {"closed without a result", {0, 1}, {}, {{Drop, 0}, {Open, 1}}, 2},
        {"a file not listed", {0}, {}, {{OpenOther, 2}, {Open, 0}}, 2},
        {"one settled before", {0, 1}, {0}, {{Open, 1}}, 1},
        {"all settled before", {0, 1}, {0, 1}, {}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HeldFiles files(3);
        for (int index : c.settledBefore)
            files.open(index);
        QList<Media::File const*> listed;
        for (int index : c.listed)
            listed << files.at(index);
        FileWaiter waiter(listed, nullptr);
        QSignalSpy handled(&waiter, &FileWaiter::filesHandled);
        SlideshowTest::settle();
        std::vector<int> counts {handled.count()};
        for (auto const& [op, index] : c.steps) {
            if (op == Open || op == OpenOther)
                files.open(index);
            else if (op == Fail)
                files.fail(index);
            else
                files.drop(index);
            SlideshowTest::settle();
            counts.push_back(handled.count());
        }
        std::vector<int> expected(c.steps.size() + 1, 0);
        for (std::size_t step = std::size_t(c.handledAfter); step < expected.size(); ++step)
            expected[step] = 1;
        EXPECT_EQ(counts, expected);
        EXPECT_TRUE(waiter.isSettled());
    }
}

} // namespace
