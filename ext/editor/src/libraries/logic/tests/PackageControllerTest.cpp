#include "PackageTestSupport.h"

#include "EditorCollection/CollectionID.h"
#include "Package/Controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace PackageTest;
using EditorCollection::CollectionID;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

QByteArray const kUuid = "{5e7d0c1a}";

// The name of the folder a "Load packet by path %2" or "Packet by path %2 was loaded" line names.
std::string folderOf(std::string line)
{
    std::string const tail = " was loaded";
    if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
        line.erase(line.size() - tail.size());
    line.erase(0, line.find('/'));
    return QFileInfo(QString::fromStdString(line)).fileName().toStdString();
}

// The path of `target` as written relative to the package folder.
std::string relativeTo(PackageFolder const& package, QString const& target)
{
    return QDir(package.path()).relativeFilePath(target).toStdString();
}

class PackageController : public Editor
{
};

TEST_F(PackageController, RegistersResourceTranslationAndPresetsInTheSmallestCollectionNamed)
{
    PackageFolder const pack(QStringLiteral("pack"));
    pack.write(kUuid,
        {addOn("presets", "lang", {{"a", CollectionID::STICKERS}, {"b", CollectionID::CALLOUTS}},
            {resource("Image", "pack.logo", "media/logo.png")})});
    writeImage(pack.filePath(QStringLiteral("media/logo.png")), QSize(37, 21));
    pack.preset(QStringLiteral("presets/first"), "first", {"a"});
    pack.preset(QStringLiteral("presets/more/second"), "second", {"b", "x"});
    pack.translation(QStringLiteral("lang/xx.qm"), QStringLiteral("xx"));
    pack.translation(QStringLiteral("lang/en_US.qm"), QStringLiteral("en_US"));

    Package::Controller packages;
    // The constructor only asks for the load.
    EXPECT_EQ(imageSize("pack.logo"), QSize());
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), IsEmpty());

    waitForLoad(1);
    EXPECT_EQ(imageSize("pack.logo"), QSize(37, 21));
    EXPECT_THAT(collections[CollectionID::CALLOUTS].categories, ElementsAre("a", "b"));
    EXPECT_EQ(collections[CollectionID::CALLOUTS].defaultCategory, "");
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), UnorderedElementsAre("first 22 a", "second 22 b x"));
    EXPECT_THAT(collections[CollectionID::STICKERS].categories, IsEmpty());
    EXPECT_THAT(collections.items(CollectionID::STICKERS), IsEmpty());
    EXPECT_THAT(collections.items(CollectionID::TITLES), IsEmpty());
    EXPECT_EQ(translated("greeting"), "xx greeting");
    std::vector<std::string> const loaded = log.lines(google::GLOG_INFO, "Packet by path ");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(folderOf(loaded.front()), "pack");
    EXPECT_THAT(log.lines(google::GLOG_WARNING), IsEmpty());
    EXPECT_THAT(log.lines(google::GLOG_ERROR), IsEmpty());
}

TEST_F(PackageController, InstallsTranslationsForTheLocaleAndAgainWhenTheLocaleChanges)
{
    // One add-on with a translation folder holding both files, one without a folder: the package
    // folder itself, which holds only the "xx" file of another catalogue.
    PackageFolder const pack(QStringLiteral("pack"));
    pack.write(kUuid,
        {addOn("presets", "lang", {{"a", CollectionID::CALLOUTS}}),
            addOn("presets", "", {{"b", CollectionID::TITLES}})});
    pack.preset(QStringLiteral("presets/first"), "first");
    pack.translation(QStringLiteral("lang/xx.qm"), QStringLiteral("xx"));
    pack.translation(QStringLiteral("lang/en_US.qm"), QStringLiteral("en_US"));
    pack.translation(QStringLiteral("xx.qm"), QStringLiteral("second_xx"));

    Package::Controller packages;
    EXPECT_EQ(translated("greeting"), "greeting");
    waitForLoad(1);
    // Installed in the order of the folder paths: "lang/" comes after the package folder and wins.
    EXPECT_EQ(translated("greeting"), "xx greeting");
    EXPECT_EQ(translated("farewell"), "second xx farewell");
    EXPECT_THAT(log.lines(google::GLOG_WARNING), IsEmpty());

    lookAndFeel->SetLocale("yy");
    EXPECT_EQ(translated("greeting"), "en greeting");
    EXPECT_EQ(translated("farewell"), "farewell");
    EXPECT_THAT(log.lines(google::GLOG_WARNING),
        UnorderedElementsAre(
            AllOf(StartsWith("The translation file ["), EndsWith("/pack/yy.qm] doesn't exist use en_US if exists!")),
            AllOf(StartsWith("The translation file ["),
                EndsWith("/pack/lang/yy.qm] doesn't exist use en_US if exists!"))));

    LanguageChanges changes;
    lookAndFeel->SetLocale("xx");
    EXPECT_EQ(translated("greeting"), "xx greeting");
    EXPECT_EQ(translated("farewell"), "second xx farewell");
    EXPECT_GT(changes.count, 0);

    changes.count = 0;
    lookAndFeel->SetTheme("Dark");
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(translated("greeting"), "xx greeting");
    EXPECT_EQ(log.lines(google::GLOG_WARNING).size(), 2u);
}

TEST_F(PackageController, LoadsEachUuidOnceAndTakesNewAndRepairedFoldersAtTheNextLoad)
{
    for (QString const& name : {QStringLiteral("b"), QStringLiteral("c")}) {
        PackageFolder const copy(name);
        copy.write("{same}", {addOn("presets", "lang", {{"b", CollectionID::CALLOUTS}})});
        copy.preset(QStringLiteral("presets/one"), name.toStdString() + "-copy");
        copy.translation(QStringLiteral("lang/xx.qm"), QStringLiteral("second_xx"));
    }
    // Not a deployed package: a hidden folder may hold one still being unpacked.
    PackageFolder const unpacking(QStringLiteral(".unpacking"));
    unpacking.write("{unpacking}", {addOn("presets", "", {{"u", CollectionID::CALLOUTS}})});
    unpacking.preset(QStringLiteral("presets/one"), "unpacking");
    PackageFolder const late(QStringLiteral("d"));
    late.write("{late}", {addOn("presets", "", {{"d", CollectionID::CALLOUTS}})});
    late.descriptor("2", "{late}");
    late.preset(QStringLiteral("presets/one"), "late");

    Package::Controller packages;
    StorageUpdates updates;
    updates.send();
    updates.send();
    waitForLoad(3);
    spin(200);
    EXPECT_EQ(log.count(google::GLOG_INFO, kLoadLine), 3);

    // Of two folders with one uuid the one listed first loads.
    std::string first;
    for (std::string const& line : log.lines(google::GLOG_INFO, kLoadLine)) {
        if (first.empty() && folderOf(line) != "d")
            first = folderOf(line);
    }
    std::vector<std::string> const loaded = log.lines(google::GLOG_INFO, "Packet by path ");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(folderOf(loaded.front()), first);
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), ElementsAre(first + "-copy 22"));
    EXPECT_EQ(log.count(google::GLOG_WARNING, "Bad package version to load"), 1);

    // The refused folder is repaired and a new package arrives; the translations of both packages
    // are then installed in the order of their folder paths, not in the order they loaded.
    late.descriptor("1", "{late}");
    PackageFolder const fresh(QStringLiteral("a"));
    fresh.write("{fresh}", {addOn("presets", "lang", {{"a", CollectionID::CALLOUTS}})});
    fresh.preset(QStringLiteral("presets/one"), "fresh");
    fresh.translation(QStringLiteral("lang/xx.qm"), QStringLiteral("xx"));
    EXPECT_EQ(translated("greeting"), "second xx greeting");
    updates.send();
    waitForLoad(4);

    EXPECT_EQ(log.count(google::GLOG_INFO, "Packet by path "), 3);
    EXPECT_THAT(
        collections.items(CollectionID::CALLOUTS), UnorderedElementsAre(first + "-copy 22", "late 22", "fresh 22"));
    EXPECT_EQ(log.count(google::GLOG_WARNING, "Bad package version to load"), 1);
    EXPECT_EQ(translated("greeting"), "second xx greeting");
    EXPECT_EQ(translated("farewell"), "second xx farewell");
}

// One load of many packages installs each package's translator once and changes the collection once, and ends
// with what registering one package after the other gives. Reinstalling every translator, or changing the whole
// collection, for each package would grow with the square of their number: 1 + 3 + 5 + 7 language changes and 8
// collection changes here.
TEST_F(PackageController, ALoadOfManyPackagesInstallsEachTranslatorOnceAndChangesTheCollectionOnce)
{
    int const count = 4;
    std::vector<std::string> expected;
    for (int p = 0; p < count; ++p) {
        std::string const name = "pack-" + std::to_string(p);
        PackageFolder const pack(QString::fromStdString(name));
        pack.write(QByteArray::fromStdString(name),
            {addOn("presets", "lang", {{"shared", CollectionID::CALLOUTS}, {name, CollectionID::CALLOUTS}})});
        for (int i = 0; i < 2; ++i) {
            std::string const tag = name + "-" + std::to_string(i);
            pack.preset(QStringLiteral("presets/%1").arg(i), tag, {"shared"});
            expected.push_back(tag + " 22 shared");
        }
        pack.translation(QStringLiteral("lang/xx.qm"), QStringLiteral("xx"));
    }
    LanguageChanges changes;
    Package::Controller packages;
    waitForLoad(count);

    EXPECT_EQ(changes.count, count);
    EXPECT_EQ(collections.itemChanges[CollectionID::CALLOUTS], 1);
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), UnorderedElementsAreArray(expected));
    EXPECT_THAT(collections[CollectionID::CALLOUTS].categories,
        UnorderedElementsAre("shared", "pack-0", "pack-1", "pack-2", "pack-3"));
    EXPECT_EQ(translated("greeting"), "xx greeting");
}

// A package folder that does not load at first, and does once it is repaired.
struct RefusedFolder
{
    char const* name;
    std::function<void(PackageFolder const&)> damage;
    google::LogSeverity severity; // of the one line that tells; GLOG_INFO for none
    char const* line;
};

void PrintTo(RefusedFolder const& folder, std::ostream* out)
{
    *out << folder.name;
}

class PackageControllerRefusal : public PackageController, public ::testing::WithParamInterface<RefusedFolder>
{
};

TEST_P(PackageControllerRefusal, RefusesTheFolderAndRetriesItAtTheNextLoad)
{
    PackageFolder const pack(QStringLiteral("pack"));
    auto repair = [&pack] {
        pack.write(kUuid,
            {addOn("presets", "", {{"a", CollectionID::CALLOUTS}}, {resource("Image", "pack.logo", "logo.png")})});
    };
    repair();
    writeImage(pack.filePath(QStringLiteral("logo.png")), QSize(12, 7));
    pack.preset(QStringLiteral("presets/one"), "one");
    GetParam().damage(pack);

    Package::Controller packages;
    waitForLoad(1);
    EXPECT_EQ(imageSize("pack.logo"), QSize());
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), IsEmpty());
    EXPECT_EQ(log.count(google::GLOG_INFO, "Packet by path "), 0);
    int const warnings = GetParam().severity == google::GLOG_WARNING ? 1 : 0;
    int const errors = GetParam().severity == google::GLOG_ERROR ? 1 : 0;
    std::vector<std::string> const warned = log.lines(google::GLOG_WARNING);
    std::vector<std::string> const failed = log.lines(google::GLOG_ERROR);
    EXPECT_EQ(warned.size(), size_t(warnings));
    EXPECT_EQ(failed.size(), size_t(errors));
    if (warnings && !warned.empty()) {
        EXPECT_EQ(warned.front(), GetParam().line);
    }
    if (errors && !failed.empty()) {
        EXPECT_THAT(failed.front(), ::testing::HasSubstr(GetParam().line));
    }

    repair();
    StorageUpdates().send();
    waitForLoad(1);
    EXPECT_EQ(imageSize("pack.logo"), QSize(12, 7));
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), ElementsAre("one 22"));
}

INSTANTIATE_TEST_SUITE_P(PackageController, PackageControllerRefusal,
    ::testing::Values(RefusedFolder {"NoDescriptor",
                          [](PackageFolder const& p) { QFile::remove(p.filePath(QStringLiteral("version.xml"))); },
                          google::GLOG_WARNING, "Bad package version to load"},
        RefusedFolder {"VersionTwo", [](PackageFolder const& p) { p.descriptor("2", kUuid); }, google::GLOG_WARNING,
            "Bad package version to load"},
        RefusedFolder {"VersionZero", [](PackageFolder const& p) { p.descriptor("0", kUuid); }, google::GLOG_WARNING,
            "Bad package version to load"},
        RefusedFolder {"VersionNotANumber", [](PackageFolder const& p) { p.descriptor("one", kUuid); },
            google::GLOG_WARNING, "Bad package version to load"},
        RefusedFolder {"VersionMissing", [](PackageFolder const& p) { p.descriptor(QByteArray(), kUuid); },
            google::GLOG_WARNING, "Bad package version to load"},
        RefusedFolder {"NoContentArchive",
            [](PackageFolder const& p) { QFile::remove(p.filePath(QStringLiteral("config.xml"))); }, google::GLOG_INFO,
            ""},
        RefusedFolder {"ArchiveOfAnotherRecord",
            [](PackageFolder const& p) {
                Overlay::Preset preset;
                p.content(&preset);
            },
            google::GLOG_ERROR, "bad_cast"}),
    [](::testing::TestParamInfo<RefusedFolder> const& info) { return std::string(info.param.name); });

// One add-on, in a package that also has files lying outside of it. Each case changes the add-on or
// the package, and says what still comes through.
struct AddOnCase
{
    char const* name;
    std::function<void(Package::CollectionAddOn&, PackageFolder const&, QString const& outside)> change;
    bool resource; // "pack.logo" is handed out
    bool presets; // the package's preset is in "Callout"
    bool translation; // "greeting" reads translated
    char const* warning; // start of the one warning, or null for none
};

void PrintTo(AddOnCase const& addOn, std::ostream* out)
{
    *out << addOn.name;
}

class PackageControllerAddOn : public PackageController, public ::testing::WithParamInterface<AddOnCase>
{
};

TEST_P(PackageControllerAddOn, RegistersWhatTheAddOnNamesInsideThePackage)
{
    // What lies beside the package: a picture, a preset bundle and a translation.
    QString const outside = filePath(QStringLiteral("outside"));
    writeImage(outside + "/logo.png", QSize(12, 7));
    writePreset(outside + "/presets/stray", "stray", {});
    QDir().mkpath(outside + "/lang");
    ASSERT_TRUE(QFile::copy(catalogue(QStringLiteral("xx")), outside + "/lang/xx.qm"));

    PackageFolder const pack(QStringLiteral("pack"));
    writeImage(pack.filePath(QStringLiteral("media/logo.png")), QSize(12, 7));
    pack.preset(QStringLiteral("presets/one"), "one");
    pack.translation(QStringLiteral("lang/xx.qm"), QStringLiteral("xx"));
    Package::CollectionAddOn overlays
        = addOn("presets", "lang", {{"a", CollectionID::CALLOUTS}}, {resource("Image", "pack.logo", "media/logo.png")});
    GetParam().change(overlays, pack, outside);
    pack.write(kUuid, {overlays});

    Package::Controller packages;
    waitForLoad(1);
    EXPECT_EQ(imageSize("pack.logo"), GetParam().resource ? QSize(12, 7) : QSize());
    EXPECT_EQ(collections.items(CollectionID::CALLOUTS),
        GetParam().presets ? std::vector<std::string> {"one 22"} : std::vector<std::string>());
    EXPECT_EQ(translated("greeting"), GetParam().translation ? "xx greeting" : "greeting");
    std::vector<std::string> const warnings = log.lines(google::GLOG_WARNING);
    if (GetParam().warning) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings.front(), ::testing::StartsWith(GetParam().warning));
    } else {
        EXPECT_THAT(warnings, IsEmpty());
    }
    EXPECT_THAT(log.lines(google::GLOG_ERROR), IsEmpty());
}

void link(QString const& target, QString const& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
}

using Changes = Package::CollectionAddOn;

INSTANTIATE_TEST_SUITE_P(PackageController, PackageControllerAddOn,
    ::testing::Values(
        AddOnCase {"AsWritten", [](Changes&, PackageFolder const&, QString const&) {}, true, true, true, nullptr},
        AddOnCase {"UnknownCollection",
            [](Changes& a, PackageFolder const&, QString const&) {
                a.category2collection = {{"a", "Nowhere"}};
            },
            true, false, true, nullptr},
        AddOnCase {"NoCollection", [](Changes& a, PackageFolder const&, QString const&) { a.category2collection = {}; },
            false, false, true, "Do not know where put the item, what should to do?"},
        AddOnCase {"UnknownResourceType",
            [](Changes& a, PackageFolder const&, QString const&) { a.resources[0].type = "image"; }, false, true, true,
            nullptr},
        AddOnCase {"ResourceUpwards",
            [](Changes& a, PackageFolder const& p, QString const& out) {
                a.resources[0].file = relativeTo(p, out + "/logo.png");
            },
            false, true, true, "Package path leads outside the package folder"},
        AddOnCase {"ResourceAbsolute",
            [](Changes& a, PackageFolder const&, QString const& out) {
                a.resources[0].file = (out + "/logo.png").toStdString();
            },
            false, true, true, "Package path leads outside the package folder"},
        AddOnCase {"ResourceLinkedOut",
            [](Changes& a, PackageFolder const& p, QString const& out) {
                link(out + "/logo.png", p.filePath(QStringLiteral("media/elsewhere.png")));
                a.resources[0].file = "media/elsewhere.png";
            },
            false, true, true, "Package path leads outside the package folder"},
        AddOnCase {"ResourceNotAFile",
            [](Changes& a, PackageFolder const&, QString const&) { a.resources[0].file = "media"; }, false, true, true,
            "Package path is not a regular file"},
        AddOnCase {"ResourceMissing",
            [](Changes& a, PackageFolder const&, QString const&) { a.resources[0].file = "media/none.png"; }, false,
            true, true, "Package path does not exist"},
        AddOnCase {"PresetsUpwards",
            [](Changes& a, PackageFolder const& p, QString const& out) {
                a.contentPath = relativeTo(p, out + "/presets");
            },
            true, false, true, "Package path leads outside the package folder"},
        AddOnCase {"PresetsLinkedOut",
            [](Changes& a, PackageFolder const& p, QString const& out) {
                link(out + "/presets", p.filePath(QStringLiteral("linked")));
                a.contentPath = "linked";
            },
            true, false, true, "Package path leads outside the package folder"},
        AddOnCase {"TranslationsUpwards",
            [](Changes& a, PackageFolder const& p, QString const& out) {
                a.translationDir = relativeTo(p, out + "/lang");
            },
            true, true, false, "Package path leads outside the package folder"},
        AddOnCase {"TranslationFileLinkedOut",
            [](Changes&, PackageFolder const& p, QString const& out) {
                QFile::remove(p.filePath(QStringLiteral("lang/xx.qm")));
                link(out + "/lang/xx.qm", p.filePath(QStringLiteral("lang/xx.qm")));
            },
            true, true, false, "Translation file leads outside its folder"}),
    [](::testing::TestParamInfo<AddOnCase> const& info) { return std::string(info.param.name); });

} // namespace
