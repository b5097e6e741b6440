#pragma once

#include <socialproto/Ability.h>
#include <socialproto/AuthInfo.h>
#include <socialproto/BaseProtocol.h>

#include <QUrl>

#include <functional>
#include <memory>

namespace Vorlix::Social {

// Sign-in through the system browser with a loopback redirect, the account's name, profile and picture, and
// resumable video uploads.
class YoutubeProtocol : public BaseProtocol, public Ability::Auth, public Ability::VideoSharing
{
    Q_OBJECT
public:
    static QString const FIELD_TITLE;
    static QString const FIELD_DESCRIPTION;
    static QString const FIELD_TAGS;
    static QString const FIELD_CATEGORY_ID;
    static QString const FIELD_PRIVACY;

    // Where the requests go. Plain http is accepted only for loopback addresses.
    struct Endpoints
    {
        QUrl authorization;
        QUrl token;
        QUrl channels;
        QUrl upload;
        QUrl watch;
        // A channel's page: the channel id is appended as the last path segment.
        QUrl channelPage;
    };
    static Endpoints defaultEndpoints();

    // Opens the sign-in address; the default asks the desktop to show it in the browser.
    using BrowserOpener = std::function<bool(QUrl const& url)>;

    YoutubeProtocol(OAuth2::AuthInfo const& info, QObject* parent);
    ~YoutubeProtocol() override;

    QString networkName() const override;
    void setStore(O0AbstractStore* store) override;
    void setApplicationName(QString const& name) override;

    bool isLoggedIn() const override;
    RequestId login(QVariantMap const& parameters, Callback callback) override;
    void logout() override;
    RequestId requestUserName(NameCallback callback) override;
    RequestId requestUserUrl(UrlCallback callback) override;
    RequestId requestUserPicture(PictureCallback callback) override;

    Fields uploadFields() const override;
    RequestId uploadVideo(QString const& filePath, QMap<QString, QString> const& values, FinishedCallback finished,
        ProgressCallback progress) override;

    void cancelRequest(RequestId id) override;

    // For tests and for installations that point elsewhere.
    void setEndpoints(Endpoints const& endpoints);
    void setBrowserOpener(BrowserOpener opener);
    // How long a sign-in waits for the browser to come back (5 minutes unless set).
    void setLoginTimeout(int milliseconds);
    // How much of a file one upload request carries (64 MiB unless set).
    void setUploadChunkSize(qint64 bytes);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Social
