#include "Social/SocialIntegration.h"

#include "Customization.h"
#include "Social/TokenBackend.h"

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/ISettingsManager.h>
#include <socialproto/YoutubeProtocol.h>

#include <QCoreApplication>
#include <QPointer>

#include <glog/logging.h>

namespace SocialIntegration {

namespace {

// The installation's client data: keys of the customization file's [Customization] section.
char const* const kClientIdKey = "YoutubeClientId";
char const* const kClientSecretKey = "YoutubeClientSecret";
char const* const kCustomizationFile = "KlipwerkCustom.ini";

QString const kScope = QStringLiteral("https://www.googleapis.com/auth/youtube.upload "
                                      "https://www.googleapis.com/auth/youtube "
                                      "https://www.googleapis.com/auth/userinfo.profile");
QString const kRedirect = QStringLiteral("http://127.0.0.1:57256");

QPointer<Vorlix::Social::YoutubeProtocol>& current()
{
    static QPointer<Vorlix::Social::YoutubeProtocol> protocol;
    return protocol;
}

QString customizationValue(char const* key)
{
    auto const installed = Vorlix::App::Application::GetCustomizationManager();
    if (auto const* manager = dynamic_cast<Vorlix::App::CustomizationManager const*>(installed.get()))
        return QString::fromUtf8(manager->Value(key).c_str()).trimmed();
    // A wrapping manager (the test customization) does not pass arbitrary keys on: read the file itself.
    Vorlix::App::CustomizationManager const file(kCustomizationFile);
    return QString::fromUtf8(file.Value(key).c_str()).trimmed();
}

Vorlix::Social::OAuth2::AuthInfo clientData()
{
    Vorlix::Social::OAuth2::AuthInfo info;
    info.clientId = customizationValue(kClientIdKey);
    info.clientSecret = customizationValue(kClientSecretKey);
    info.scope = kScope;
    info.redirectUri = kRedirect;
    if (info.clientId.isEmpty())
        LOG(WARNING) << "Video network: the customization file sets no " << kClientIdKey << " and " << kClientSecretKey
                     << "; sign-in is not possible in this installation";
    return info;
}

std::shared_ptr<Vorlix::App::ISettingsManager> legacySettings()
{
    return Vorlix::App::Application::GetProductSettingsManager();
}

} // namespace

Vorlix::Social::YoutubeProtocol* yotubeProtocol()
{
    if (!current()) {
        auto* protocol = new Vorlix::Social::YoutubeProtocol(clientData(), QCoreApplication::instance());
        current() = protocol;
        protocol->setStore(new Store(protocol));
        protocol->setApplicationName(Customization::productFullName());
    }
    return current();
}

void installProtocol(Vorlix::Social::YoutubeProtocol* protocol)
{
    current() = protocol;
}

Store::Store(QObject* parent)
    : O0AbstractStore(parent)
{ }

Store::~Store() = default;

QString Store::value(QString const& key, QString const& defaultValue)
{
    Detail::TokenBackend& backend = Detail::backend();
    QString stored;
    switch (backend.read(key, stored)) {
    case Detail::TokenBackend::Read::Found:
        return stored;
    case Detail::TokenBackend::Read::Failed:
        // As if nothing were stored; the plain copy of an earlier version stays where it is.
        return defaultValue;
    case Detail::TokenBackend::Read::Missing:
        break;
    }
    // Earlier versions kept the tokens in plain text in the product settings: move them over.
    auto const settings = legacySettings();
    std::string const name = key.toUtf8().toStdString();
    if (!settings || !settings->HasKey(name))
        return defaultValue;
    QString const legacy = QString::fromUtf8(settings->GetString(name, std::string()).c_str());
    if (legacy.isEmpty()) {
        settings->Remove(name);
        return defaultValue;
    }
    if (!backend.write(key, legacy))
        return defaultValue;
    settings->Remove(name);
    LOG(INFO) << "Token store: moved a sign-in entry out of the product settings";
    return legacy;
}

void Store::setValue(QString const& key, QString const& value)
{
    Detail::TokenBackend& backend = Detail::backend();
    if (value.isEmpty())
        backend.remove(key);
    else
        backend.write(key, value);
    // Whatever the protected store did, a plain copy is stale now.
    auto const settings = legacySettings();
    std::string const name = key.toUtf8().toStdString();
    if (settings && settings->HasKey(name))
        settings->Remove(name);
}

} // namespace SocialIntegration
