#include "SettingsFixture.h"

#include <Settings.h>
#include <SettingsStore.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using Klipwerk::Test::SettingsFixture;

namespace {

QString text(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(const QString& v)
{
    return v;
}
QString text(const std::string& v)
{
    return QString::fromUtf8(v.c_str());
}
QString text(const QByteArray& v)
{
    return QStringLiteral("bytes:") + QString::fromLatin1(v.toHex());
}
QString text(const QStringList& v)
{
    return QStringLiteral("%1[%2]").arg(v.size()).arg(v.join(QLatin1Char(',')));
}

struct KeyCase
{
    std::string key;
    bool product;
    std::function<QString()> get;
    std::function<void()> setSample;
    std::function<QString(const QString& home)> expectedDefault;
    QString expectedSample;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.key;
}

template <class T>
KeyCase row(
    std::string key, bool product, T (*get)(), void (*set)(T const&), std::function<T(const QString&)> def, T sample)
{
    return KeyCase {std::move(key), product, [get] { return text(get()); }, [set, sample] { set(sample); },
        [def](const QString& home) { return text(def(home)); }, text(sample)};
}

template <class T> std::function<T(const QString&)> fixed(T value)
{
    return [value](const QString&) { return value; };
}

std::function<QString(const QString&)> under(const QString& relative)
{
    return [relative](const QString& home) { return home + QLatin1Char('/') + relative; };
}

const QString kFolder = QStringLiteral("/srv/media/Ünïcode folder");
const QByteArray kBytes = QByteArray::fromHex("00ff10207f80");

std::vector<KeyCase> keyTable()
{
    using S = Settings;
    const bool app = false;
    const bool product = true;
    return {
        row<QString>("exportPath", app, &S::exportPath, &S::setExportPath, under("Filme/Vorlix Library"), kFolder),
        row<QString>(
            "projectPath", app, &S::projectPath, &S::setProjectPath, under("Filme/Vorlix Klipwerk/Projects"), kFolder),
        row<QString>("audioRecordPath", app, &S::audioRecordPath, &S::setAudioRecordPath,
            under("Musik/Vorlix Klipwerk/Recorded Audio"), kFolder),
        row<QString>("stabilizedFilePath", app, &S::stabilizedFilePath, &S::setStabilizedFilePath,
            under("Filme/Vorlix Klipwerk/Stabilized"), kFolder),
        row<QString>("downloadableResourcesPath", app, &S::downloadableResourcesPath, &S::setDownloadableResourcesPath,
            under("Filme/Vorlix Klipwerk/Media Content"), kFolder),
        row<QString>("lastAddMediaPath", app, &S::lastAddMediaPath, &S::setLastAddMediaPath, fixed(QString()), kFolder),
        row<QString>("lastAddVideoPath", app, &S::lastAddVideoPath, &S::setLastAddVideoPath, fixed(QString()), kFolder),
        row<QString>("lastAddImagePath", app, &S::lastAddImagePath, &S::setLastAddImagePath, fixed(QString()), kFolder),
        row<QString>("lastAddAudioPath", app, &S::lastAddAudioPath, &S::setLastAddAudioPath, fixed(QString()), kFolder),
        row<QString>("lastAddDirectoryPath", app, &S::lastAddDirectoryPath, &S::setLastAddDirectoryPath,
            fixed(QString()), kFolder),
        row<QString>("lastAddImageDirectoryPath", app, &S::lastAddImageDirectoryPath, &S::setLastAddImageDirectoryPath,
            fixed(QString()), kFolder),
        row<std::string>("targetHistory", app, &S::targetHistory, &S::setTargetHistory, fixed(std::string()),
            std::string("{\"targets\":1}")),
        row<QString>("lastTarget", app, &S::lastTarget, &S::setLastTarget, fixed(QString()), QStringLiteral("YouTube")),
        row<std::string>("recentProjects", app, &S::recentProjects, &S::setRecentProjects, fixed(std::string()),
            std::string("{\"recent\":2}")),
        row<std::string>("lastUsedPresetGroup", app, &S::lastUsedPresetGroup, &S::setLastUsedPresetGroup,
            fixed(std::string()), std::string("Devices")),
        row<std::string>("lastUsedPresetId", app, &S::lastUsedPresetId, &S::setLastUsedPresetId, fixed(std::string()),
            std::string("mp4-h264-1080p")),
        row<bool>(
            "openOutputAfterExport", app, &S::openOutputAfterExport, &S::setOpenOutputAfterExport, fixed(true), false),
        row<bool>("dontShowStartDialog", app, &S::dontShowStartDialog, &S::setDontShowStartDialog, fixed(false), true),
        row<bool>("keepVideoAspect", app, &S::keepVideoAspect, &S::setKeepVideoAspect, fixed(true), false),
        row<bool>(
            "notificationsEnabled", app, &S::notificationsEnabled, &S::setNotificationsEnabled, fixed(true), false),
        row<bool>("autoUpdate", product, &S::autoUpdate, &S::setCheckForUpdates, fixed(true), false),
        row<bool>("sendStatistics", product, &S::sendStatistics, &S::setSendStatistics, fixed(true), false),
        row<QByteArray>(
            "mainWindowGeometry", app, &S::mainWindowGeometry, &S::setMainWindowGeometry, fixed(QByteArray()), kBytes),
        row<QByteArray>(
            "mainWindowState", app, &S::mainWindowState, &S::setMainWindowState, fixed(QByteArray()), kBytes),
        row<QByteArray>("splitterMainGeometry", app, &S::splitterMainGeometry, &S::setSplitterMainGeometry,
            fixed(QByteArray()), kBytes),
        row<QByteArray>(
            "splitterMainState", app, &S::splitterMainState, &S::setSplitterMainState, fixed(QByteArray()), kBytes),
        row<QByteArray>("splitterTopPanelGeometry", app, &S::splitterTopPanelGeometry, &S::setSplitterTopPanelGeometry,
            fixed(QByteArray()), kBytes),
        row<QByteArray>("splitterTopPanelState", app, &S::splitterTopPanelState, &S::setSplitterTopPanelState,
            fixed(QByteArray()), kBytes),
        row<std::string>("audioRecordFormat", app, &S::audioRecordFormat, &S::setAudioRecordFormat,
            fixed(std::string("wav")), std::string("flac")),
        row<std::string>("audioRecordCodec", app, &S::audioRecordCodec, &S::setAudioRecordCodec,
            fixed(std::string("pcm_s16le")), std::string("flac")),
        row<std::string>("freezedFileFormat", app, &S::freezedFileFormat, &S::setfreezedFileFormat,
            fixed(std::string("png")), std::string("jpg")),
        // A list that was never written reads as one empty item.
        row<QStringList>("achievedTutorials", app, &S::achievedTutorials, &S::setAchievedTutorials,
            fixed(QStringList {QString()}), QStringList {"intro", "", "export"}),
    };
}

class SettingsKeyTest : public SettingsFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(SettingsKeyTest, ReadsDefaultThenRoundTripsInItsScopeOnly)
{
    const KeyCase& c = GetParam();
    auto own = c.product ? productStore : appStore;
    auto other = c.product ? appStore : productStore;

    EXPECT_EQ(c.get(), c.expectedDefault(home()));
    EXPECT_FALSE(own->HasKey(c.key)) << "reading must not write";

    c.setSample();
    EXPECT_EQ(c.get(), c.expectedSample);
    EXPECT_TRUE(own->HasKey(c.key));
    EXPECT_FALSE(other->HasKey(c.key));

    // What was written is on disk, not only in this store object.
    auto reopened = Vorlix::App::SettingsManager::AtPath(own->FilePath());
    Vorlix::App::Application::SetSettingsManager(c.product ? appStore : reopened);
    Vorlix::App::Application::SetProductSettingsManager(c.product ? reopened : productStore);
    EXPECT_EQ(c.get(), c.expectedSample);
}

INSTANTIATE_TEST_SUITE_P(Keys, SettingsKeyTest, ::testing::ValuesIn(keyTable()),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.key; });

using SettingsTest = SettingsFixture;

TEST_F(SettingsTest, FolderDefaultsFollowTheUserFoldersAtEveryRead)
{
    EXPECT_EQ(Settings::projectPath(), home() + "/Filme/Vorlix Klipwerk/Projects");
    setUserDirs("Videos2", "Music2", "Pictures2");
    EXPECT_EQ(Settings::exportPath(), home() + "/Videos2/Vorlix Library");
    EXPECT_EQ(Settings::projectPath(), home() + "/Videos2/Vorlix Klipwerk/Projects");
    EXPECT_EQ(Settings::audioRecordPath(), home() + "/Music2/Vorlix Klipwerk/Recorded Audio");
    EXPECT_EQ(Settings::stabilizedFilePath(), home() + "/Videos2/Vorlix Klipwerk/Stabilized");
    EXPECT_EQ(Settings::downloadableResourcesPath(), home() + "/Videos2/Vorlix Klipwerk/Media Content");

    // A stored folder wins over the default.
    Settings::setProjectPath("/elsewhere");
    EXPECT_EQ(Settings::projectPath(), "/elsewhere");
}

TEST_F(SettingsTest, ByteArrayIgnoresTheCallersDefault)
{
    EXPECT_TRUE(SettingsStore::read("neverWritten", QByteArray("fallback"), false).isEmpty());
    Settings::setMainWindowState(QByteArray());
    EXPECT_TRUE(Settings::mainWindowState().isEmpty());
}

TEST_F(SettingsTest, ListsUseTheSeparatorAndKeepEmptyItems)
{
    Settings::setAchievedTutorials({});
    EXPECT_EQ(appStore->GetString("achievedTutorials", "x"), "");
    EXPECT_EQ(Settings::achievedTutorials(), QStringList {QString()});

    Settings::setAchievedTutorials({"a", ""});
    EXPECT_EQ(appStore->GetString("achievedTutorials", ""), "a|#|");
    EXPECT_EQ(Settings::achievedTutorials(), (QStringList {"a", ""}));

    // Splitting is case-sensitive and exact: a lookalike separator stays inside its item.
    Settings::setAchievedTutorials({"x|#X", "y"});
    EXPECT_EQ(Settings::achievedTutorials(), (QStringList {"x|#X", "y"}));

    // A list default is joined the same way.
    EXPECT_EQ(SettingsStore::read("absentList", QStringList {"p", "q"}, false), (QStringList {"p", "q"}));
}

TEST_F(SettingsTest, FavoritesAreOneEntryPerCollection)
{
    Settings::setFavoriteItems("x", {"one", "two"});
    Settings::setFavoriteItems("y", {"three"});
    EXPECT_EQ(appStore->GetString("favorites_x", ""), "one|#|two");
    EXPECT_EQ(appStore->GetString("favorites_y", ""), "three");
    EXPECT_EQ(Settings::favoriteItems("x"), (QStringList {"one", "two"}));
    EXPECT_EQ(Settings::favoriteItems("y"), (QStringList {"three"}));
    EXPECT_EQ(Settings::favoriteItems("z"), QStringList {QString()});
    // The identifier is put in unchanged.
    Settings::setFavoriteItems("a%1b", {"p"});
    EXPECT_TRUE(appStore->HasKey("favorites_a%1b"));
}

TEST_F(SettingsTest, RationalsAreNumeratorAndDenominatorEntries)
{
    using R = boost::rational<long long>;
    SettingsStore::write("rate", R(30000, 1001), false);
    EXPECT_EQ(appStore->GetInt("rate_N", 0), 30000);
    EXPECT_EQ(appStore->GetInt("rate_D", 0), 1001);
    EXPECT_EQ(SettingsStore::read("rate", R(1), false), R(30000, 1001));

    // Stored unreduced, read back reduced with the sign on the numerator.
    appStore->SetInt("ratio_N", 4);
    appStore->SetInt("ratio_D", 6);
    EXPECT_EQ(SettingsStore::read("ratio", R(1), false), R(2, 3));
    appStore->SetInt("neg_N", 3);
    appStore->SetInt("neg_D", -9);
    const R negative = SettingsStore::read("neg", R(1), false);
    EXPECT_EQ(negative.numerator(), -1);
    EXPECT_EQ(negative.denominator(), 3);

    EXPECT_EQ(SettingsStore::read("absentRate", R(25, 1), false), R(25));
    // A zero denominator is no number: the default comes back instead of a division fault.
    appStore->SetInt("zero_N", 5);
    appStore->SetInt("zero_D", 0);
    EXPECT_EQ(SettingsStore::read("zero", R(24), false), R(24));

    // Each part is narrowed to 32 bits.
    SettingsStore::write("wide", R((1LL << 32) + 7, 1), false);
    EXPECT_EQ(appStore->GetInt("wide_N", 0), 7);
}

TEST_F(SettingsTest, IntegerAndRawTextKindsKeepTheirValues)
{
    SettingsStore::write("count", -42, false);
    EXPECT_EQ(SettingsStore::read("count", 0, false), -42);
    EXPECT_EQ(SettingsStore::read("absentCount", 17, false), 17);

    // Raw text goes through unchanged, even when it is not UTF-8.
    const std::string bytes("\xff\xfe raw \x01", 8);
    Settings::setLastUsedPresetId(bytes);
    auto reopened = Vorlix::App::SettingsManager::AtPath(appStore->FilePath());
    EXPECT_EQ(reopened->GetString("lastUsedPresetId", ""), bytes);
}

TEST_F(SettingsTest, ProductScopeWritesLeaveTheApplicationStoreAlone)
{
    Settings::setCheckForUpdates(false);
    Settings::setSendStatistics(false);
    EXPECT_FALSE(productStore->GetBool("autoUpdate", true));
    EXPECT_FALSE(productStore->GetBool("sendStatistics", true));
    EXPECT_FALSE(appStore->HasKey("autoUpdate"));
    EXPECT_FALSE(appStore->HasKey("sendStatistics"));
}

TEST_F(SettingsTest, NoStoreReadsDefaultsAndDropsWrites)
{
    Vorlix::App::Application::SetSettingsManager(nullptr);
    Settings::setKeepVideoAspect(false);
    EXPECT_TRUE(Settings::keepVideoAspect());
    EXPECT_FALSE(appStore->HasKey("keepVideoAspect"));
}

TEST_F(SettingsTest, ProductNameComesFromTheCustomization)
{
    setCustomization({{"ProductNameWithOrganization", "Vörlix Klipwerk Pro"}});
    EXPECT_EQ(Settings::productName(), QString::fromUtf8("Vörlix Klipwerk Pro"));
}

} // namespace
