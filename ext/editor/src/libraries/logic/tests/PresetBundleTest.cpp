#include "BundleTestSupport.h"

#include "Bundle/DefaultContentExtractor.h"
#include "Bundle/FileContentAdaptor.h"
#include "Bundle/IContentReader.h"
#include "Bundle/PresetBundle.h"
#include "Import/Object.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItem.h"
#include "Settings.h"
#include "Types/Image.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/LogLines.h>
#include <testsupport/TempDir.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPixmap>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace BundleTest;

inline void PrintTo(QImage const& image, std::ostream* stream)
{
    *stream << image.width() << "x" << image.height() << " picture";
    if (!image.isNull())
        *stream << ", first pixel " << std::hex << image.pixel(0, 0) << std::dec;
}

namespace {

using Title = EditorCollection::PersistentItem<Overlay::Preset>;
using Imported = EditorCollection::PersistentItem<Import::Object>;

using Klipwerk::Test::LogLines;

// A picture whose every pixel differs, so a wrong or rescaled preview shows.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 40 % 256, y * 50 % 256, (x * y * 7 + 13) % 256, 255));
    }
    return image;
}

// What a loaded title held; the item itself is deleted at once.
struct ReadTitle
{
    bool loaded = false;
    std::string tag;
    std::vector<std::string> texts;
    std::vector<int> itemTypes;
    std::set<std::string> categories;
    std::string collectionId;
    std::map<std::string, std::string> customStrings;
    QImage preview;
};

ReadTitle readTitle(QString const& folder)
{
    ReadTitle read;
    Title* item = nullptr;
    read.loaded = Bundle::load(folder, item);
    if (!item)
        return read;
    if (item->item) {
        read.tag = item->item->tag;
        for (Overlay::Item const& each : item->item->items) {
            read.texts.push_back(each.text);
            read.itemTypes.push_back(each.type);
        }
    }
    read.categories = item->categories;
    read.collectionId = item->collectionId;
    read.customStrings = item->customStrings;
    if (item->preview)
        read.preview = item->preview->toImage().convertToFormat(QImage::Format_ARGB32);
    delete item->item;
    delete item->preview;
    delete item;
    return read;
}

bool storeTitle(QString const& folder, std::vector<std::string> const& texts, QImage const& preview = pattern(6, 5),
    Overlay::Item::Type type = Overlay::Item::Text)
{
    Overlay::Preset preset;
    preset.tag = "title.tag";
    for (std::string const& text : texts) {
        preset.items.emplace_back();
        preset.items.back().type = type;
        preset.items.back().text = text;
    }
    Types::Image const picture(QPixmap::fromImage(preview));
    Title item;
    item.item = &preset;
    item.preview = preview.isNull() ? nullptr : &picture;
    item.categories = {"Basic", "Fancy"};
    item.collectionId = "Title";
    item.customStrings = {{"title.tag", "Mein Titel"}};
    return Bundle::store(folder, &item);
}

bool storeImport(QString const& folder, std::string const& location)
{
    Import::Object object;
    object.tag = "Music_Plain";
    object.location = location;
    Imported item;
    item.item = &object;
    return Bundle::store(folder, &item);
}

std::string loadedLocation(QString const& folder)
{
    Imported* item = nullptr;
    if (!Bundle::load(folder, item) || !item || !item->item)
        return "<not loaded>";
    std::string const location = item->item->location;
    delete item->item;
    delete item;
    return location;
}

QStringList entries(QString const& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Every test reads and writes settings of its own, through the real settings store.
class PresetBundles : public Klipwerk::Test::TempDir
{
protected:
    PresetBundles()
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
    }
    ~PresetBundles() override { Vorlix::App::Application::SetSettingsManager(nullptr); }
};

TEST_F(PresetBundles, AStoreIntoAMissingFolderWritesABundleThatLoadsBackEqual)
{
    struct Case
    {
        char const* folder;
        QImage preview;
        QStringList files;
    };
    Case const cases[] = {
        {"new/deep/titled", pattern(6, 5), {"config.xml", "images", "version.xml"}},
        {"new/plain", QImage(), {"config.xml", "version.xml"}},
    };
    for (Case const& c : cases) {
        QString const folder = filePath(c.folder);
        ASSERT_TRUE(storeTitle(folder, {"Hello", "World"}, c.preview)) << c.folder;
        EXPECT_EQ(entries(folder), c.files) << c.folder;
        EXPECT_EQ(readFile(folder + "/version.xml"),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n"
                       "    <project file=\"config.xml\" version=\"2\"/>\n</versions>\n"));
        EXPECT_EQ(Bundle::GetCurrentVersion(folder), 2);
        if (!c.preview.isNull()) {
            EXPECT_EQ(entries(folder + "/images"), QStringList {"preview.png"});
            EXPECT_EQ(QImage(folder + "/images/preview.png").convertToFormat(QImage::Format_ARGB32), c.preview);
        }

        ReadTitle const read = readTitle(folder);
        EXPECT_TRUE(read.loaded) << c.folder;
        EXPECT_EQ(read.tag, "title.tag");
        EXPECT_EQ(read.texts, (std::vector<std::string> {"Hello", "World"}));
        EXPECT_EQ(read.categories, (std::set<std::string> {"Basic", "Fancy"}));
        EXPECT_EQ(read.collectionId, "Title");
        EXPECT_EQ(read.customStrings, (std::map<std::string, std::string> {{"title.tag", "Mein Titel"}}));
        // The preview outlives the reading it came from.
        EXPECT_EQ(read.preview, c.preview) << c.folder;
    }
    EXPECT_EQ(Bundle::GetCurrentVersion(filePath("new")), 0);
}

TEST_F(PresetBundles, OnlyBundlesOfVersionOneOrLessRunThePresetTypeUpgrade)
{
    struct Case
    {
        char const* descriptor;
        int itemType; // the old third kind reads as a text item once upgraded
    };
    Case const cases[] = {
        {"<versions><project file=\"config.xml\"/></versions>", 2},
        {"<versions><project file=\"config.xml\" version=\"0\"/></versions>", 2},
        {"<versions><project file=\"config.xml\" version=\"1\"/></versions>", 2},
        {"<versions><project file=\"config.xml\" version=\"2\"/></versions>", 3},
        {"<versions><project file=\"config.xml\" version=\"9\"/></versions>", 3},
    };
    for (Case const& c : cases) {
        QString const folder = filePath("old");
        ASSERT_TRUE(storeTitle(folder, {"<svg/>"}, QImage(), static_cast<Overlay::Item::Type>(3)));
        ASSERT_TRUE(writeFile(folder + "/version.xml", c.descriptor));
        ReadTitle const read = readTitle(folder);
        EXPECT_TRUE(read.loaded) << c.descriptor;
        EXPECT_EQ(read.itemTypes, std::vector<int> {c.itemType}) << c.descriptor;
    }
}

// A stored title whose first text names a file of the bundle instead of holding the text.
class FileContent : public PresetBundles
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(storeTitle(bundle, {"stand-in"}, QImage()));
        archive = readFile(bundle + "/config.xml");
        ASSERT_TRUE(archive.contains("type=\"String\" value=\"stand-in\"")) << archive.constData();
    }

    void pointTextAt(QString const& name)
    {
        QByteArray text = archive;
        text.replace("type=\"String\" value=\"stand-in\"", "type=\"FileContent\" value=\"" + name.toUtf8() + "\"");
        ASSERT_TRUE(writeFile(bundle + "/config.xml", text));
    }

    // The text element of the title's item after the adaptor ran: its type and value.
    std::pair<QString, QString> adapted(QString const& name)
    {
        pointTextAt(name);
        QDomDocument document;
        EXPECT_TRUE(document.setContent(readFile(bundle + "/config.xml")));
        FileContentAdaptor(bundle).adapt(document);
        QDomElement const text = document.elementsByTagName("items")
                                     .at(0)
                                     .toElement()
                                     .elementsByTagName("Item")
                                     .at(0)
                                     .toElement()
                                     .elementsByTagName("text")
                                     .at(0)
                                     .toElement();
        return {text.attribute("type"), text.attribute("value")};
    }

    QString const bundle = filePath("titles/file");
    QByteArray archive;
};

TEST_F(FileContent, OnlyARegularFileOfTheBundleUpToOneMebibyteIsInlined)
{
    QByteArray const full(1024 * 1024, 'a');
    QString const greeting = QString::fromUtf8("Grüße");
    ASSERT_TRUE(writeFile(bundle + "/title.txt", greeting.toUtf8() + QByteArray("\0hidden", 7)));
    ASSERT_TRUE(QDir().mkpath(bundle + "/texts"));
    ASSERT_TRUE(writeFile(bundle + "/texts/inner.txt", "inner"));
    ASSERT_TRUE(writeFile(bundle + "/full.txt", full));
    ASSERT_TRUE(writeFile(bundle + "/big.txt", full + "a"));
    ASSERT_TRUE(writeFile(filePath("titles/secret.txt"), "secret"));
    ASSERT_TRUE(QFile::link(filePath("titles/secret.txt"), bundle + "/link.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(bundle + "/fifo").constData(), 0600), 0);

    struct Case
    {
        QString value;
        QString text; // empty: the element stays as it was
    };
    Case const cases[] = {
        {"title.txt", greeting},
        {"texts/inner.txt", "inner"},
        {"full.txt", QString::fromLatin1(full)},
        {"big.txt", {}},
        {"missing.txt", {}},
        {"../secret.txt", {}},
        {"link.txt", {}},
        {"fifo", {}},
        {"texts", {}},
        {"", {}},
    };
    for (Case const& c : cases) {
        auto const [type, value] = adapted(c.value);
        if (c.text.isEmpty()) {
            EXPECT_EQ(type, QStringLiteral("FileContent")) << c.value.toStdString();
            EXPECT_EQ(value, c.value);
        } else {
            EXPECT_EQ(type, QStringLiteral("String")) << c.value.toStdString();
            EXPECT_EQ(value, c.text) << c.value.toStdString();
        }
    }
}

TEST_F(FileContent, ALoadedTitleHoldsTheFileTextAsItsText)
{
    ASSERT_TRUE(writeFile(bundle + "/title.txt", "Aus der Datei"));
    pointTextAt("title.txt");
    ReadTitle const read = readTitle(bundle);
    EXPECT_TRUE(read.loaded);
    EXPECT_EQ(read.texts, std::vector<std::string> {"Aus der Datei"});
}

TEST_F(PresetBundles, ThePlaceholderOfImportLocationsIsReplacedAtEveryOccurrence)
{
    QString const media = filePath("Media");
    Settings::setDownloadableResourcesPath(media);
    ASSERT_TRUE(storeImport(filePath("import"), "#DOWNLOADABLE_PATH#/x/#DOWNLOADABLE_PATH#.mp3"));
    EXPECT_EQ(loadedLocation(filePath("import")), QDir::cleanPath(media + "/x/" + media + ".mp3").toStdString());

    // Titles are not import items: their texts keep the placeholder.
    ASSERT_TRUE(storeTitle(filePath("title"), {"#DOWNLOADABLE_PATH#"}));
    EXPECT_EQ(readTitle(filePath("title")).texts, std::vector<std::string> {"#DOWNLOADABLE_PATH#"});
}

TEST_F(PresetBundles, BundlesThatDoNotHoldATitleAreLoggedAndGiveFalse)
{
    struct Case
    {
        char const* name;
        char const* archive; // null: an import item's archive; empty: no bundle at all
        std::vector<std::string> lines;
    };
    Case const cases[] = {
        {"import", nullptr, {"Could not load persistent item from path %1. Details: "}},
        {"broken", "not an archive", {"Can not parse document XML: ", "Error on line: "}},
        {"none", "", {"Can not parse document XML: "}},
    };
    for (Case const& c : cases) {
        QString const folder = filePath(c.name);
        if (!c.archive) {
            ASSERT_TRUE(storeImport(folder, "/media/x.mp3"));
        } else if (*c.archive) {
            ASSERT_TRUE(storeImport(folder, "/media/x.mp3"));
            ASSERT_TRUE(writeFile(folder + "/config.xml", c.archive));
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        LogLines const log;
        Title* item = nullptr;
        EXPECT_FALSE(Bundle::load(folder, item)) << c.name;
        EXPECT_EQ(item, nullptr) << c.name;
        for (std::string const& line : c.lines) {
            std::string const expected = QString::fromStdString(line).arg(folder).toStdString();
            EXPECT_TRUE(!log.linesFrom(google::GLOG_WARNING, expected).empty()) << expected;
        }
    }
}

TEST_F(PresetBundles, BundlesAreFoundAtAnyDepthBelowOrdinaryFoldersButNotThroughLinks)
{
    QString const root = filePath("root");
    for (char const* folder : {"root/a", "root/a/inner", "root/x/y/z/b", "root/.hidden/c", "elsewhere/d"})
        ASSERT_TRUE(storeTitle(filePath(folder), {"T"}, QImage()));
    ASSERT_TRUE(QDir().mkpath(filePath("root/empty/folder")));
    ASSERT_TRUE(QFile::link(filePath("elsewhere"), filePath("root/link")));
    ASSERT_TRUE(QFile::link(filePath("elsewhere/d"), filePath("root/x/d")));

    struct Case
    {
        char const* start;
        std::set<QString> found; // below the test folder
    };
    Case const cases[] = {
        {"root", {"root/a", "root/x/y/z/b"}},
        {"root/a", {"root/a"}},
        {"root/x", {"root/x/y/z/b"}},
        {"root/empty", {}},
        {"missing", {}},
    };
    for (Case const& c : cases) {
        std::set<QString> found;
        for (QString const& bundle : Bundle::findBundles(filePath(c.start))) {
            EXPECT_TRUE(bundle.startsWith(filePath(c.start))) << bundle.toStdString();
            found.insert(QDir(path()).relativeFilePath(bundle));
        }
        EXPECT_EQ(found, c.found) << c.start;
    }
}

TEST_F(PresetBundles, RemovalDeletesTheWholeFolderButAnEmptyPathNothing)
{
    ASSERT_TRUE(storeTitle(filePath("gone"), {"T"}));
    ASSERT_TRUE(writeFile(filePath("gone/notes.txt"), "x"));
    EXPECT_TRUE(Bundle::remove(filePath("gone")));
    EXPECT_FALSE(QFileInfo::exists(filePath("gone")));

    // An empty path is no folder, least of all the working one.
    QString const previous = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(filePath("work")));
    ASSERT_TRUE(writeFile(filePath("work/keep.txt"), "x"));
    ASSERT_TRUE(QDir::setCurrent(filePath("work")));
    EXPECT_FALSE(Bundle::remove(QString()));
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFileInfo::exists(filePath("work/keep.txt")));
}

// A link in place of a bundle folder is what goes; the folder it points to, elsewhere, stays whole.
TEST_F(PresetBundles, RemovingALinkToABundleTakesTheLinkAndLeavesWhatItPointsTo)
{
    ASSERT_TRUE(storeTitle(filePath("elsewhere/title"), {"T"}));
    ASSERT_TRUE(writeFile(filePath("elsewhere/title/notes.txt"), "x"));
    ASSERT_TRUE(QDir().mkpath(filePath("bundles")));
    ASSERT_TRUE(QFile::link(filePath("elsewhere/title"), filePath("bundles/title")));
    EXPECT_TRUE(Bundle::remove(filePath("bundles/title")));
    EXPECT_FALSE(QFileInfo(filePath("bundles/title")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(filePath("bundles/title")));
    EXPECT_TRUE(QFileInfo::exists(filePath("elsewhere/title/notes.txt")));
    EXPECT_EQ(Bundle::GetCurrentVersion(filePath("elsewhere/title")), 2);
}

// Files of the process cannot grow beyond `bytes` while it lives: writes past it fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_previous {};
    void (*m_handler)(int) = nullptr;
    bool m_active = false;
};

TEST_F(PresetBundles, AStoreOverABundleReplacesItWholeOrNotAtAll)
{
    // The folder itself, and a link to it that must stay a link to the new bundle.
    for (char const* name : {"user/title", "user/linked"}) {
        QString const real = filePath("user/title");
        QString const folder = filePath(name);
        QStringList const siblings = folder == real ? QStringList {"title"} : QStringList {"linked", "title"};
        ASSERT_TRUE(storeTitle(real, {"Old"}, pattern(4, 3)));
        if (folder != real && !QFileInfo(folder).isSymLink()) {
            ASSERT_TRUE(QFile::link(real, folder));
        }

        {
            // The new preview is far larger than the old bundle; writing it fails half way.
            FileSizeLimit const limit(64 * 1024);
            ASSERT_TRUE(limit.active());
            EXPECT_FALSE(storeTitle(folder, {"New"}, pattern(400, 400))) << name;
        }
        ReadTitle const kept = readTitle(real);
        EXPECT_EQ(kept.texts, std::vector<std::string> {"Old"}) << name;
        EXPECT_EQ(kept.preview, pattern(4, 3)) << name;
        EXPECT_EQ(entries(filePath("user")), siblings) << name;

        ASSERT_TRUE(storeTitle(folder, {"New"}, pattern(400, 400))) << name;
        ReadTitle const replaced = readTitle(folder);
        EXPECT_EQ(replaced.texts, std::vector<std::string> {"New"}) << name;
        EXPECT_EQ(replaced.preview, pattern(400, 400)) << name;
        EXPECT_EQ(entries(filePath("user")), siblings) << name;
        EXPECT_EQ(QFileInfo(folder).isSymLink(), folder != real);
        EXPECT_EQ(QFileInfo(real).permissions(), QFileInfo(filePath("user")).permissions()) << name;
    }
}

// Entries in memory; counts the reads.
class CountingReader : public Bundle::IContentReader
{
public:
    bool GetContent(QString const& name, QByteArray& bytes) const override
    {
        ++reads[name];
        if (!entries.contains(name))
            return false;
        bytes = entries.value(name);
        return true;
    }
    QMap<QString, QByteArray> entries;
    mutable std::map<QString, int> reads;
};

TEST(PresetBundleImages, ANamedImageIsDecodedOncePerReadingYetEachCallGivesANewImage)
{
    auto const reader = std::make_shared<CountingReader>();
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(pattern(6, 5).save(&buffer, "PNG"));
    }
    reader->entries.insert("images/preview.png", png);
    reader->entries.insert("images/broken.png", "not a png");
    Bundle::DefaultContentExtractor extractor(reader);

    std::unique_ptr<Types::Image> const first(extractor.GetImage("images/preview.png"));
    std::unique_ptr<Types::Image> const second(extractor.GetImage("images/preview.png"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->cacheKey(), second->cacheKey());
    EXPECT_EQ(first->toImage().convertToFormat(QImage::Format_ARGB32), pattern(6, 5));
    EXPECT_EQ(extractor.GetImage("images/broken.png"), nullptr);
    EXPECT_EQ(extractor.GetImage("images/broken.png"), nullptr);
    EXPECT_EQ(reader->reads, (std::map<QString, int> {{"images/preview.png", 1}, {"images/broken.png", 1}}));
}

} // namespace
