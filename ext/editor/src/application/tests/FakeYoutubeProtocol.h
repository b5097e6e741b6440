#pragma once

#include <socialproto/YoutubeProtocol.h>

#include <QTimer>

#include <functional>
#include <map>

// A protocol that answers when the test says so, the way the real one does: once per request, on the event loop of
// the GUI thread; a cancelled request answers with a failure. It records what it was asked.
class FakeYoutubeProtocol : public Vorlix::Social::YoutubeProtocol
{
public:
    using RequestId = Vorlix::Social::RequestId;
    using RequestResult = Vorlix::Social::RequestResult;

    enum Kind { Login, UserName, UserUrl, UserPicture, Upload };

    struct Request
    {
        Kind kind = Login;
        bool answered = false;
        QString filePath;
        QMap<QString, QString> values;
        Callback login;
        NameCallback name;
        UrlCallback url;
        PictureCallback picture;
        FinishedCallback finished;
        ProgressCallback progress;
    };

    explicit FakeYoutubeProtocol(QObject* parent = nullptr)
        : YoutubeProtocol({}, parent)
    { }

    // What the fake is.
    bool signedIn = false;
    Fields fields;
    // Uploads that do not start return kNoRequest.
    bool uploadsStart = true;

    // What it was asked.
    std::map<RequestId, Request> requests;
    QList<RequestId> cancelled;
    int logouts = 0;
    // Answers whose callback has run.
    int delivered = 0;

    QString networkName() const override { return QStringLiteral("VideoNet"); }
    void setStore(O0AbstractStore*) override { }
    void setApplicationName(QString const&) override { }

    bool isLoggedIn() const override { return signedIn; }
    RequestId login(QVariantMap const&, Callback callback) override
    {
        Request request;
        request.kind = Login;
        request.login = std::move(callback);
        return start(std::move(request));
    }
    void logout() override
    {
        ++logouts;
        signedIn = false;
    }
    RequestId requestUserName(NameCallback callback) override
    {
        Request request;
        request.kind = UserName;
        request.name = std::move(callback);
        return start(std::move(request));
    }
    RequestId requestUserUrl(UrlCallback callback) override
    {
        Request request;
        request.kind = UserUrl;
        request.url = std::move(callback);
        return start(std::move(request));
    }
    RequestId requestUserPicture(PictureCallback callback) override
    {
        Request request;
        request.kind = UserPicture;
        request.picture = std::move(callback);
        return start(std::move(request));
    }
    Fields uploadFields() const override { return fields; }
    RequestId uploadVideo(QString const& filePath, QMap<QString, QString> const& values, FinishedCallback finished,
        ProgressCallback progress) override
    {
        if (!uploadsStart)
            return Vorlix::Social::kNoRequest;
        Request request;
        request.kind = Upload;
        request.filePath = filePath;
        request.values = values;
        request.finished = std::move(finished);
        request.progress = std::move(progress);
        return start(std::move(request));
    }
    void cancelRequest(RequestId id) override
    {
        cancelled.append(id);
        answer(id, Vorlix::Social::RequestCanceled);
    }

    // The newest request of a kind that has not been answered; -1 when there is none.
    RequestId waiting(Kind kind) const
    {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
            if (it->second.kind == kind && !it->second.answered)
                return it->first;
        }
        return Vorlix::Social::kNoRequest;
    }
    int count(Kind kind, bool answered) const
    {
        int n = 0;
        for (auto const& [id, request] : requests)
            n += request.kind == kind && request.answered == answered;
        return n;
    }

    // Answers once, on the event loop; later answers to the same request are dropped, as the real one drops them.
    // A successful sign-in signs in before its callback runs.
    void answer(
        RequestId id, RequestResult result, QString const& name = {}, QUrl const& url = {}, QPixmap const& picture = {})
    {
        auto it = requests.find(id);
        if (it == requests.end() || it->second.answered)
            return;
        it->second.answered = true;
        QTimer::singleShot(0, this, [this, id, result, name, url, picture] {
            auto const found = requests.find(id);
            if (found == requests.end())
                return; // forgotten by the test
            Request& request = found->second;
            ++delivered;
            switch (request.kind) {
            case Login:
                if (result == Vorlix::Social::RequestSucceeded)
                    signedIn = true;
                request.login(id, result);
                break;
            case UserName:
                request.name(id, result, name);
                break;
            case UserUrl:
                request.url(id, result, url);
                break;
            case UserPicture:
                request.picture(id, result, picture);
                break;
            case Upload:
                request.finished(id, result, url);
                break;
            }
        });
    }
    void reportProgress(RequestId id, int percent)
    {
        QTimer::singleShot(0, this, [this, id, percent] {
            auto const found = requests.find(id);
            if (found != requests.end() && !found->second.answered)
                found->second.progress(id, percent);
        });
    }

private:
    RequestId start(Request request)
    {
        RequestId const id = m_next++;
        requests.emplace(id, std::move(request));
        return id;
    }

    RequestId m_next = 100;
};
