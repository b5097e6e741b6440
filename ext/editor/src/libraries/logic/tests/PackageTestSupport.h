#pragma once

// Deployed content packages written as the deployer leaves them, and what a test watches of their loading.

#include "Bundle/PresetBundle.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Container.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/View.h"
#include "Overlay/Preset.h"
#include "Package/Object.h"
#include "Package/StorageUpdateRequest.h"
#include "PersistentCollection/PersistentItem.h"
#include "PersistentCollection/PersistentItemController.h"
#include "PubSub/Publisher.h"
#include "Resource/Controller.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/XmlArchive.h"
#include "Settings.h"
#include "Types/Image.h"

#include <libApplication/Application.h>
#include <libApplication/LookAndFeelManager.h>
#include <testsupport/LogLines.h>
#include <testsupport/TempDir.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace PackageTest {

inline Package::Resource resource(std::string type, std::string id, std::string file)
{
    Package::Resource r;
    r.type = std::move(type);
    r.id = std::move(id);
    r.file = std::move(file);
    return r;
}

inline Package::CollectionAddOn addOn(std::string contentPath, std::string translationDir,
    std::map<std::string, std::string> category2collection, std::deque<Package::Resource> resources = {})
{
    Package::CollectionAddOn a;
    a.contentPath = std::move(contentPath);
    a.translationDir = std::move(translationDir);
    a.category2collection = std::move(category2collection);
    a.resources = std::move(resources);
    return a;
}

inline bool writeFile(QString const& path, QByteArray const& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A picture of a size no other picture of a test has, so that a test can tell which one it got.
inline void writeImage(QString const& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// Writes an overlay preset bundle with the preset bundle writer; the tag names the preset, the colour
// fills its preview.
inline void writePreset(QString const& folder, std::string const& tag, std::set<std::string> const& categories,
    QColor const& colour = Qt::darkCyan)
{
    Overlay::Preset preset;
    preset.tag = tag;
    QPixmap picture(16, 9);
    picture.fill(colour);
    Types::Image const preview(picture);
    EditorCollection::PersistentItem<Overlay::Preset> stored;
    stored.item = &preset;
    stored.preview = &preview;
    stored.categories = categories;
    ASSERT_TRUE(Bundle::store(folder, &stored)) << folder.toStdString();
}

// The compiled translation catalogue `<name>.qm` of the test build.
inline QString catalogue(QString const& name)
{
    return QStringLiteral(KW_PACKAGE_TEST_QM_DIR "/") + name + QStringLiteral(".qm");
}

// A package folder under the deployment folder, or under another folder (ending in a separator) to be
// zipped into a package file.
class PackageFolder
{
public:
    explicit PackageFolder(QString const& name, QString const& parent = Settings::packageDeploymentPath())
        : m_path(parent + name)
    {
        QDir().mkpath(m_path);
    }

    QString const& path() const { return m_path; }
    QString filePath(QString const& relative) const { return m_path + QLatin1Char('/') + relative; }

    // "version.xml"; a null version leaves the attribute out, a null uuid the "additionals".
    void descriptor(QByteArray const& version, QByteArray const& uuid) const
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>\n    <project file=\"config.xml\"";
        if (!version.isNull())
            text += " version=\"" + version + "\"";
        text += "/>\n";
        if (!uuid.isNull())
            text += "    <additionals>\n        <uuid>" + uuid + "</uuid>\n    </additionals>\n";
        text += "</versions>\n";
        ASSERT_TRUE(writeFile(filePath(QStringLiteral("version.xml")), text));
    }

    // "config.xml": the archive of any record, written by the archive writer.
    void content(Serialize::ISerializable const* root) const
    {
        QByteArray bytes;
        QMap<QString, QByteArray> contents;
        Serialize::LocalContentReceiver receiver(contents);
        {
            std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
            std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
            *writer& root;
        }
        ASSERT_TRUE(writeFile(filePath(QStringLiteral("config.xml")), bytes));
    }

    // A complete package of one uuid with these add-ons.
    void write(QByteArray const& uuid, std::deque<Package::CollectionAddOn> overlays) const
    {
        descriptor("1", uuid);
        Package::Object package;
        package.overlays = std::move(overlays);
        content(&package);
    }

    void preset(QString const& relative, std::string const& tag, std::set<std::string> const& categories = {},
        QColor const& colour = Qt::darkCyan) const
    {
        writePreset(filePath(relative), tag, categories, colour);
    }

    void translation(QString const& relative, QString const& catalogueName) const
    {
        QDir().mkpath(QFileInfo(filePath(relative)).absolutePath());
        ASSERT_TRUE(QFile::copy(catalogue(catalogueName), filePath(relative))) << relative.toStdString();
    }

private:
    QString m_path;
};

// The catalogue browsers: they create the three overlay collections before anything registers, and
// hand them back to the controller at the end, which then deletes the presets and previews in them.
class Collections : public EditorCollection::View<Overlay::Preset>
{
public:
    using Container = EditorCollection::Container<Overlay::Preset>;

    Collections()
    {
        for (std::string const& id : {EditorCollection::CollectionID::TITLES, EditorCollection::CollectionID::CALLOUTS,
                 EditorCollection::CollectionID::STICKERS}) {
            auto* container = new Container;
            container->collectionId = id;
            doAdd(container, false);
            m_opened[id] = container;
        }
    }
    ~Collections() override
    {
        for (auto const& [id, container] : m_opened) {
            if (knows(container))
                doRemove(container);
        }
    }

    Container const& operator[](std::string const& id) const { return *m_opened.at(id); }

    // "tag status categories" of each item of a collection, in order.
    std::vector<std::string> items(std::string const& id) const
    {
        std::vector<std::string> result;
        Container const& container = (*this)[id];
        for (Overlay::Preset const* preset : container.items) {
            std::string line = preset->tag + " " + std::to_string(container.item2status.at(preset));
            for (std::string const& category : container.item2categories.at(preset))
                line += " " + category;
            result.push_back(line);
        }
        return result;
    }

    // How many changes of each collection changed its items.
    std::map<std::string, int> itemChanges;

protected:
    void itemsChanged(Container const* container) override { ++itemChanges[container->collectionId]; }

private:
    std::map<std::string, Container*> m_opened;
};

using LogLines = Klipwerk::Test::LogLines;

inline QString translated(char const* source)
{
    return QCoreApplication::translate("packageTest", source);
}

// Counts the language changes the application hears of: one per translator installed or removed.
class LanguageChanges : public QObject
{
public:
    LanguageChanges() { QCoreApplication::instance()->installEventFilter(this); }
    ~LanguageChanges() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }

    int count = 0;
};

class StorageUpdates : public PubSub::Publisher<Package::StorageUpdateRequest>
{
public:
    StorageUpdates()
        : PubSub::Agent("StorageUpdates")
    { }
    void send() const { publish(Package::StorageUpdateRequest()); }
};

inline std::string const kLoadLine = "Load packet by path ";

// The program as the package controller finds it when the event loop starts: the overlay collections
// and their bundle loader, the resource controller and a look and feel of the locale "xx", all over a
// data folder of the test's own (the cases run in parallel processes).
class Editor : public Klipwerk::Test::TempDir
{
protected:
    Editor()
        : m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        , m_savedData(qgetenv("XDG_DATA_HOME"))
        , m_savedLookAndFeel(Vorlix::App::Application::GetLookAndFeel())
    {
        qputenv("XDG_DATA_HOME", filePath(QStringLiteral("data")).toUtf8());
        Vorlix::App::Application::SetLookAndFeel(lookAndFeel);
    }
    ~Editor() override
    {
        Vorlix::App::Application::SetLookAndFeel(m_savedLookAndFeel);
        if (m_hadData)
            qputenv("XDG_DATA_HOME", m_savedData);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // Runs the event loop until a load has gone through `folders` more package folders. A load runs
    // whole within one call from the loop, so it is over once its lines are there.
    void waitForLoad(int folders)
    {
        int const expected = log.count(google::GLOG_INFO, kLoadLine) + folders;
        QElapsedTimer timer;
        timer.start();
        while (log.count(google::GLOG_INFO, kLoadLine) < expected && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(log.count(google::GLOG_INFO, kLoadLine), expected);
    }

    // Runs the event loop a while, for loads that must not come.
    static void spin(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Whether the resource controller hands out a picture for the id, and of which size.
    static QSize imageSize(std::string const& id)
    {
        std::unique_ptr<Resource::Image const> image(Resource::Controller::acquireImage(id, nullptr));
        return image && image->image && !image->image->isNull() ? image->image->size() : QSize();
    }

    LogLines log;
    std::shared_ptr<Vorlix::App::LookAndFeelManager> lookAndFeel
        = std::make_shared<Vorlix::App::LookAndFeelManager>("xx", "Default");
    EditorCollection::Controller<Overlay::Preset> collectionController;
    EditorCollection::PersistentItemController<Overlay::Preset> bundleController;
    Collections collections;
    Resource::Controller resources;

private:
    bool m_hadData;
    QByteArray m_savedData;
    std::shared_ptr<Vorlix::App::ILookAndFeelManager> m_savedLookAndFeel;
};

} // namespace PackageTest
