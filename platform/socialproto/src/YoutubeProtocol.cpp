#include <socialproto/YoutubeProtocol.h>

// Stand-in until sign-in and upload are built: nobody is signed in and no request starts.
namespace Vorlix::Social {

QString const YoutubeProtocol::FIELD_TITLE = QStringLiteral("title");
QString const YoutubeProtocol::FIELD_DESCRIPTION = QStringLiteral("description");
QString const YoutubeProtocol::FIELD_TAGS = QStringLiteral("tags");
QString const YoutubeProtocol::FIELD_CATEGORY_ID = QStringLiteral("categoryId");
QString const YoutubeProtocol::FIELD_PRIVACY = QStringLiteral("privacyStatus");

class YoutubeProtocol::Impl
{
};

YoutubeProtocol::Endpoints YoutubeProtocol::defaultEndpoints()
{
    return {};
}

YoutubeProtocol::YoutubeProtocol(OAuth2::AuthInfo const&, QObject* parent)
    : BaseProtocol(parent)
    , m_impl(std::make_unique<Impl>())
{ }

YoutubeProtocol::~YoutubeProtocol() = default;

QString YoutubeProtocol::networkName() const
{
    return QStringLiteral("YouTube");
}

void YoutubeProtocol::setStore(O0AbstractStore*)
{ }
void YoutubeProtocol::setApplicationName(QString const&)
{ }

bool YoutubeProtocol::isLoggedIn() const
{
    return false;
}

RequestId YoutubeProtocol::login(QVariantMap const&, Callback)
{
    return kNoRequest;
}

void YoutubeProtocol::logout()
{ }

RequestId YoutubeProtocol::requestUserName(NameCallback)
{
    return kNoRequest;
}

RequestId YoutubeProtocol::requestUserUrl(UrlCallback)
{
    return kNoRequest;
}

RequestId YoutubeProtocol::requestUserPicture(PictureCallback)
{
    return kNoRequest;
}

YoutubeProtocol::Fields YoutubeProtocol::uploadFields() const
{
    return {};
}

RequestId YoutubeProtocol::uploadVideo(
    QString const&, QMap<QString, QString> const&, FinishedCallback, ProgressCallback)
{
    return kNoRequest;
}

void YoutubeProtocol::cancelRequest(RequestId)
{ }
void YoutubeProtocol::setEndpoints(Endpoints const&)
{ }
void YoutubeProtocol::setBrowserOpener(BrowserOpener)
{ }
void YoutubeProtocol::setLoginTimeout(int)
{ }

} // namespace Vorlix::Social
