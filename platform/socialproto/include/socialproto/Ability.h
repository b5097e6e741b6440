#pragma once

#include <socialproto/RequestResult.h>

#include <QList>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace Vorlix::Social::Ability {

// Sign-in to one network. Requests return their id at once (kNoRequest when they did not start) and answer
// once, on the GUI thread.
class Auth
{
public:
    using Callback = std::function<void(RequestId id, RequestResult result)>;
    using NameCallback = std::function<void(RequestId id, RequestResult result, QString const& name)>;
    using UrlCallback = std::function<void(RequestId id, RequestResult result, QUrl const& url)>;
    using PictureCallback = std::function<void(RequestId id, RequestResult result, QPixmap const& picture)>;

    virtual ~Auth();

    virtual bool isLoggedIn() const = 0;
    // Succeeds only once signed in.
    virtual RequestId login(QVariantMap const& parameters, Callback callback) = 0;
    // Drops the tokens at once.
    virtual void logout() = 0;
    virtual RequestId requestUserName(NameCallback callback) = 0;
    virtual RequestId requestUserUrl(UrlCallback callback) = 0;
    virtual RequestId requestUserPicture(PictureCallback callback) = 0;
    // Stops the request; its callback may still come, with a failure.
    virtual void cancelRequest(RequestId id) = 0;
};

// Uploading a video to one network.
class VideoSharing
{
public:
    // One value of an upload with the choices offered for it (value, display text).
    struct Field
    {
        QString caption;
        QList<QPair<QString, QString>> choices;
        QString defaultValue;
    };
    using Fields = QMap<QString, Field>;
    // The video's address on success.
    using FinishedCallback = std::function<void(RequestId id, RequestResult result, QUrl const& videoUrl)>;
    // Whole percent, 0 to 100.
    using ProgressCallback = std::function<void(RequestId id, int percent)>;

    virtual ~VideoSharing();

    virtual Fields uploadFields() const = 0;
    // kNoRequest when the upload did not start; otherwise finished always comes, also after a cancel.
    virtual RequestId uploadVideo(QString const& filePath, QMap<QString, QString> const& values,
        FinishedCallback finished, ProgressCallback progress)
        = 0;
    virtual void cancelRequest(RequestId id) = 0;
};

} // namespace Vorlix::Social::Ability
