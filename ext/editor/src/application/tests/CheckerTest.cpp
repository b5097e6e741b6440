#include "WindowRig.h"

#include "util/Autotest/Checker.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/ItemFetcher.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Preview/Controller.h"
#include "PreviewProviders.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "Types/String.h"
#include "effects/Register.h"
#include "transitions/Register.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ShellTest;

namespace {

TEST(CheckerSampling, TimesSpanThePreviewAndCountsAreBounded)
{
    struct Row
    {
        long long durationMs;
        int frameCount;
        std::vector<long long> times;
    };
    Row const rows[] = {
        {2000, 3, {0, 1000000, 2000000}},
        {2000, 1, {0}},
        {7000, 1, {0}},
        {1000, 4, {0, 333333, 666666, 999999}},
        {2000, 2, {0, 2000000}},
        {2000, 0, {}},
        {2000, -5, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.durationMs << " ms, " << row.frameCount);
        EXPECT_EQ(Checker::sampleTimes(row.durationMs, row.frameCount), row.times);
    }
    // A huge count is held to the cap, still spread over the whole preview.
    std::vector<long long> const capped = Checker::sampleTimes(2000, 5000000);
    ASSERT_EQ(capped.size(), static_cast<size_t>(Checker::kMaxFrameCount));
    EXPECT_EQ(capped.back(), 2000000 / (Checker::kMaxFrameCount - 1) * (Checker::kMaxFrameCount - 1));
}

TEST(CheckerSampling, DisplayNamesCannotLeaveTheFolder)
{
    struct Row
    {
        QString name;
        QString part;
    };
    Row const rows[] = {
        {"Cross Fade", "Cross Fade"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a\\b", "a_b"},
        {QString("tab\there\nnew") + QChar(0x7f), "tab_here_new_"},
        {".", ""},
        {"..", ""},
        {"...", "..."},
        {"Überblendung", "Überblendung"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(Checker::fileNamePart(row.name), row.part);
    }
}

// Takes the player's playback record in place of the player engine, so that its changes apply.
class PlaybackOwner : public Playback::Details::ObjectViewBase
{
public:
    PlaybackOwner()
        : PubSub::Agent("CheckerTest::PlaybackOwner")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~PlaybackOwner() override { ownerAdder().unsubscribeAll(objectTypeName()); }
};

// The real window with its preview providers over the registered catalogues.
class CollectionCheck : public WindowFixture
{
protected:
    CollectionCheck()
        : m_savedResources(qgetenv("KLIPWERK_RESOURCES"))
    {
        // The sample pictures are drawn beside the program at build time.
        qputenv("KLIPWERK_RESOURCES", KW_PROGRAM_FOLDER);
        makeWindow();
        Transition::Register();
        Effect::Register();
        settle();
        transitionProvider = window->findChild<TransitionPreviewProvider*>();
        effectProvider = window->findChild<EffectPreviewProvider*>();
    }
    ~CollectionCheck() override
    {
        window.reset();
        settle();
        qputenv("KLIPWERK_RESOURCES", m_savedResources);
    }

    template <class T> static std::set<QString> namesOf(std::string const& collectionId)
    {
        EditorCollection::ItemFetcher<T> fetcher;
        std::set<QString> names;
        for (T const* item : fetcher.fetchItems(collectionId, std::string()))
            names.insert(Translator::translate(item->tag));
        return names;
    }

    // Every file of the folder, by name.
    static std::set<std::string> filesIn(QString const& folder)
    {
        std::set<std::string> names;
        for (QString const& entry : QDir(folder).entryList(QDir::Files))
            names.insert(entry.toStdString());
        return names;
    }

    PlaybackOwner playbacks;
    Preview::Controller<Transition::Object> transitionPreviews;
    Preview::Controller<Overlay::Preset> overlayPreviews;
    Preview::Controller<Effect::Object> effectPreviews;
    EditorCollection::Controller<Transition::Object> transitions;
    EditorCollection::Controller<Effect::Object> effects;
    TransitionPreviewProvider* transitionProvider = nullptr;
    EffectPreviewProvider* effectProvider = nullptr;

private:
    QByteArray m_savedResources;
};

TEST_F(CollectionCheck, EveryItemGetsOnePicturePerSampleTime)
{
    ASSERT_TRUE(transitionProvider);
    ASSERT_TRUE(effectProvider);
    std::set<QString> const transitionNames = namesOf<Transition::Object>(EditorCollection::CollectionID::TRANSITIONS);
    std::set<QString> const effectNames = namesOf<Effect::Object>(EditorCollection::CollectionID::EFFECTS_VIDEO);
    ASSERT_FALSE(transitionNames.empty());
    ASSERT_FALSE(effectNames.empty());

    struct Row
    {
        char const* name;
        QString folder;
        // Appended to the folder as given to the checker.
        QString prefix;
        int frameCount;
        std::set<QString> const* names;
        std::vector<long long> times;
        std::function<void(int, QString const&)> run;
    };
    Row const rows[] = {
        // The transition previews last 2000 ms.
        {"transitions", filePath("transitions"), "/", 3, &transitionNames, {0, 1000000, 2000000},
            [&](int count, QString const& path) { Checker::checkTransitions(count, path, transitionProvider); }},
        // Without a trailing separator the folder's last component begins each name.
        {"effects, one picture", filePath("effects"), "/shot-", 1, &effectNames, {0},
            [&](int count, QString const& path) { Checker::checkVideoEffects(count, path, effectProvider); }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        QString const given = row.folder + row.prefix;
        row.run(row.frameCount, given);
        std::set<std::string> expected;
        QString const lead = row.prefix.mid(1);
        for (QString const& name : *row.names) {
            for (long long const time : row.times)
                expected.insert(
                    (lead + Checker::fileNamePart(name) + "_" + QString::number(time) + ".png").toStdString());
        }
        QString const folder = row.prefix == "/" ? row.folder : QFileInfo(given).absolutePath();
        EXPECT_EQ(filesIn(folder), expected);
        // Each is a real picture of the preview's frame size.
        QImage const first(folder + "/" + QString::fromStdString(*expected.begin()));
        EXPECT_FALSE(first.isNull());
        EXPECT_GT(first.width(), 0);
    }
    // No picture landed beside the folders.
    EXPECT_EQ(filesIn(path()).count("settings.ini") + filesIn(path()).count("product.ini"), filesIn(path()).size());
}

TEST_F(CollectionCheck, AStreamThatDoesNotComeInTimeSkipsTheItemInsteadOfWaiting)
{
    ASSERT_TRUE(transitionProvider);
    size_t const names = namesOf<Transition::Object>(EditorCollection::CollectionID::TRANSITIONS).size();
    ASSERT_GT(names, 1u);
    QString const folder = filePath("out") + "/";
    // The samples are open, so only the streams are left to wait for.
    transitionProvider->openSamples();
    ASSERT_TRUE(spinUntil([&] {
        auto const& files = transitionProvider->preview()->files;
        return !files.empty()
            && std::all_of(files.begin(), files.end(), [](Media::File const* file) { return file->isOpened; });
    }));
    Checker::CollectionChecker checker(transitionProvider);
    // Streams are served from the event loop, which a wait of nothing never lets run.
    checker.setStreamWait(std::chrono::milliseconds(0));
    QElapsedTimer clock;
    clock.start();
    checker.checkTransitions(3, folder);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(filesIn(folder).empty());

    // The same items with time to come are all drawn.
    checker.setStreamWait(std::chrono::milliseconds(30000));
    checker.checkTransitions(1, folder);
    EXPECT_EQ(filesIn(folder).size(), names);
}

} // namespace
