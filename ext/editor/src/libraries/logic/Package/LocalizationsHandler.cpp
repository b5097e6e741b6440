#include "Package/LocalizationsHandler.h"

#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/ILookAndFeelObserver.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Package {

class LocalizationsHandler::Impl : public Vorlix::App::ILookAndFeelObserver
{
public:
    explicit Impl(std::shared_ptr<Vorlix::App::ILookAndFeelManager> manager)
        : m_manager(std::move(manager))
    {
        m_manager->RegisterObserver(this);
    }

    ~Impl() override
    {
        m_manager->UnregisterObserver(this);
        removeTranslators();
    }

    void OnLocaleChanged(std::string const&) override { reload(); }
    void OnThemeChanged(std::string const&) override { }

    void addLocation(std::string const& folder) { m_folders.insert(folder); }

    void reload()
    {
        QString const locale = QString::fromStdString(m_manager->GetLocale());
        removeTranslators();

        std::vector<std::pair<QString, QString>> candidates; // folder, file
        for (std::string const& location : m_folders) {
            QString const folder = QString::fromStdString(location);
            QString candidate = QDir(folder).filePath(locale + QStringLiteral(".qm"));
            if (!QFileInfo::exists(candidate)) {
                LOG(WARNING) << "The translation file [" << candidate.toStdString()
                             << "] doesn't exist use en_US if exists!";
                candidate = QDir(folder).filePath(
                    QString::fromLatin1(Vorlix::App::ILookAndFeelManager::English) + QStringLiteral(".qm"));
                if (!QFileInfo::exists(candidate))
                    continue;
            }
            candidates.emplace_back(folder, candidate);
        }

        for (auto const& [folder, candidate] : candidates) {
            QFileInfo const file(candidate);
            if (!file.isFile())
                continue;
            // A translator acts on the whole application: a link must not bring in a file from elsewhere.
            if (file.canonicalPath() != QFileInfo(folder).canonicalFilePath()) {
                LOG(WARNING) << "Translation file leads outside its folder, skipped: " << candidate.toStdString();
                continue;
            }
            auto translator = std::make_shared<QTranslator>();
            if (!translator->load(file.absoluteFilePath()))
                continue;
            QCoreApplication::installTranslator(translator.get());
            m_translators.push_back(translator);
        }
    }

private:
    void removeTranslators()
    {
        for (auto const& translator : m_translators)
            QCoreApplication::removeTranslator(translator.get());
        m_translators.clear();
    }

    std::set<std::string> m_folders;
    std::vector<std::shared_ptr<QTranslator>> m_translators;
    std::shared_ptr<Vorlix::App::ILookAndFeelManager> m_manager;
};

LocalizationsHandler::LocalizationsHandler(std::shared_ptr<Vorlix::App::ILookAndFeelManager> const& manager)
{
    if (!manager)
        throw std::logic_error("Package::LocalizationsHandler needs a look-and-feel manager");
    d = std::make_unique<Impl>(manager);
}

LocalizationsHandler::~LocalizationsHandler() = default;

void LocalizationsHandler::addLocation(std::string const& folder)
{
    d->addLocation(folder);
}

void LocalizationsHandler::update()
{
    d->reload();
}

} // namespace Package
