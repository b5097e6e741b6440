#include "Package/Controller.h"

#include "Bundle/FlatReader.h"
#include "Bundle/PresetBundle.h"
#include "Package/Deployer.h"
#include "Package/EmptyContentExtractor.h"
#include "Package/IContentRegistrator.h"
#include "Package/LocalizationsHandler.h"
#include "Package/Object.h"
#include "Package/OverlayRegistrator.h"
#include "Package/PackageDescription.h"
#include "Package/PackagePath.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IParser.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Settings.h"

#include <corebase/Exception.h>
#include <libApplication/Application.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <typeinfo>
#include <vector>

namespace Package {

class Controller::LoaderImpl
{
public:
    LoaderImpl()
        : m_localizations(Vorlix::App::Application::GetLookAndFeel())
    {
        m_registrators.push_back(std::make_unique<OverlayRegistrator>());
    }

    // The translations of the packages of one load are installed together, before any of them registers, and
    // their content is registered together: a reinstall of every translator, or a change of the whole collection,
    // per package would grow with the square of their number.
    void load(std::vector<Object const*> const& packages)
    {
        for (Object const* package : packages) {
            for (CollectionAddOn const& addOn : package->overlays) {
                QString const folder = packageEntryPath(*package, addOn.translationDir, EntryKind::Folder);
                if (!folder.isEmpty())
                    m_localizations.addLocation(folder.toStdString());
            }
        }
        m_localizations.update();
        for (Object const* package : packages) {
            for (auto const& registrator : m_registrators)
                registrator->registerContentOf(package);
        }
        for (auto const& registrator : m_registrators)
            registrator->finish();
    }

private:
    LocalizationsHandler m_localizations;
    std::vector<std::unique_ptr<IContentRegistrator>> m_registrators;
};

Controller::Controller()
    : PubSub::Agent("Package::Controller")
    , m_rules(Bundle::createParseRules())
    , m_deployer(std::make_unique<Deployer>(m_rules))
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::load, 0))
    , m_loader(std::make_unique<LoaderImpl>())
{
    subscribeAll(typeid(Object).name());
    // Start-up registers the built-in catalogues before the event loop runs; packages come after them.
    m_scheduler->schedule();
}

Controller::~Controller()
{
    unsubscribeAll(typeid(Object).name());
}

void Controller::notify(StorageUpdateRequest const&)
{
    m_scheduler->schedule();
}

void Controller::load()
{
    // A package read, with the storage it may need while it lives (and outlives it).
    struct Read
    {
        std::unique_ptr<Serialize::ObjectStorage> storage;
        std::unique_ptr<Object> package;
    };
    std::vector<Read> read;
    QDir const deployed(Settings::packageDeploymentPath());
    // Hidden folders hold no deployed package; one may hold a package still being unpacked.
    QFileInfoList const folders
        = deployed.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    for (QFileInfo const& folder : folders) {
        QString const path = folder.filePath();
        LOG(INFO) << QStringLiteral("Load packet by path %2").arg(path).toStdString();

        std::string uuid;
        // Made before the package, which may need what the storage holds while it lives.
        auto storage = std::make_unique<Serialize::ObjectStorage>();
        std::unique_ptr<Object> package;
        try {
            auto reader = std::make_shared<Bundle::FlatReader>(path);
            PackageDescription const description(reader, m_rules);
            int const version = description.bundleVersion();
            if (version < PackageDescription::supportedVersion() || version > PackageDescription::actualVersion()) {
                LOG(WARNING) << "Bad package version to load";
                continue;
            }
            uuid = description.packageId().toStdString();
            if (m_loaded.count(uuid))
                continue;

            QByteArray content;
            reader->GetContent(m_rules.manifestName, content);
            EmptyContentExtractor extractor;
            Serialize::ISerializable* root = nullptr;
            {
                std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(content, extractor, *storage));
                std::unique_ptr<Serialize::IDeserializer> archive(Serialize::IDeserializer::MakeDeserializer(*parser));
                *archive& root;
            }
            if (!root)
                continue;
            std::unique_ptr<Serialize::ISerializable> owned(root);
            package.reset(&dynamic_cast<Object&>(*root));
            owned.release();
            package->path = (path + QDir::separator()).toStdString();
        } catch (Vorlix::Exception const& error) {
            LOG(ERROR) << QStringLiteral("Cannot load packet with by path %1").arg(path).toStdString()
                       << ", with error: " << boost::diagnostic_information(error);
            continue;
        } catch (std::exception const& error) {
            LOG(ERROR) << boost::diagnostic_information(error);
            continue;
        }

        LOG(INFO) << QStringLiteral("Packet by path %2 was loaded").arg(path).toStdString();
        m_loaded.insert(uuid);
        read.push_back(Read {std::move(storage), std::move(package)});
    }
    if (!read.empty()) {
        std::vector<Object const*> packages;
        for (Read const& each : read)
            packages.push_back(each.package.get());
        // The registrations keep copies of what they need.
        m_loader->load(packages);
    }
    m_deployer->setDeployedPackagesUuids(m_loaded);
}

} // namespace Package
