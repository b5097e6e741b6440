#include "gui/AuthWidget.h"
#include "FakeYoutubeProtocol.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

using Fake = FakeYoutubeProtocol;
using Vorlix::Social::AuthWidget;
using Vorlix::Social::kNoRequest;
using Vorlix::Social::RequestFailed;
using Vorlix::Social::RequestId;
using Vorlix::Social::RequestSucceeded;

namespace {

QString shownText(QLabel const* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

class AuthWidgetTest : public ::testing::Test
{
protected:
    template <class T> T* child(char const* name) const
    {
        T* found = widget->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString page() const { return child<QStackedWidget>("stackedWidget")->currentWidget()->objectName(); }
    QLabel* status() const { return child<QLabel>("statusLabel"); }
    // Lets the answers given so far arrive.
    void deliver(int answers)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.delivered == answers; }, 5000));
    }

    Fake fake;
    std::unique_ptr<AuthWidget> widget = std::make_unique<AuthWidget>();
};

} // namespace

TEST_F(AuthWidgetTest, TheStatusLineComesOnlyOnceBothTheNameAndASafeProfileAddressAreIn)
{
    QString const profile = QStringLiteral("https://videos.example/channel/UC1");
    QString const linked
        = QStringLiteral("You logged in as <a href=\"https://videos.example/channel/UC1\">&lt;b&gt;x&lt;/b&gt;</a>");
    struct Answer
    {
        Fake::Kind kind;
        Vorlix::Social::RequestResult result;
        QString value;
    };
    struct Case
    {
        char const* what;
        std::vector<Answer> answers;
        QString status;
    } const cases[] = {
        {"name, then profile",
            {{Fake::UserName, RequestSucceeded, "<b>x</b>"}, {Fake::UserUrl, RequestSucceeded, profile}}, linked},
        {"profile, then name",
            {{Fake::UserUrl, RequestSucceeded, profile}, {Fake::UserName, RequestSucceeded, "<b>x</b>"}}, linked},
        {"the name alone", {{Fake::UserName, RequestSucceeded, "<b>x</b>"}}, ""},
        {"the profile alone", {{Fake::UserUrl, RequestSucceeded, profile}}, ""},
        {"a failed name", {{Fake::UserName, RequestFailed, "<b>x</b>"}, {Fake::UserUrl, RequestSucceeded, profile}},
            ""},
        {"a plain http profile",
            {{Fake::UserName, RequestSucceeded, "<b>x</b>"},
                {Fake::UserUrl, RequestSucceeded, "http://videos.example/c"}},
            ""},
        {"a script profile",
            {{Fake::UserName, RequestSucceeded, "<b>x</b>"}, {Fake::UserUrl, RequestSucceeded, "javascript:alert(1)"}},
            ""},
        {"a profile with a quote",
            {{Fake::UserName, RequestSucceeded, "Ann"},
                {Fake::UserUrl, RequestSucceeded, "https://videos.example/c/a\" onclick=\"x"}},
            "You logged in as <a href=\"https://videos.example/c/a%22%20onclick=%22x\">Ann</a>"},
    };
    fake.signedIn = true;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        fake.requests.clear();
        fake.delivered = 0;
        widget = std::make_unique<AuthWidget>();
        EXPECT_EQ(page(), QStringLiteral("logoutPage")); // until the first update
        widget->setAuthorizer(&fake);
        widget->show();
        EXPECT_EQ(page(), QStringLiteral("logoutPage"));
        EXPECT_TRUE(status()->isVisible());
        EXPECT_TRUE(child<QLabel>("networkLogo")->isEnabled());
        int delivered = 0;
        for (Answer const& a : c.answers) {
            RequestId const id = fake.waiting(a.kind);
            ASSERT_NE(id, kNoRequest);
            if (a.kind == Fake::UserName)
                fake.answer(id, a.result, a.value);
            else
                fake.answer(id, a.result, {}, QUrl(a.value));
            deliver(++delivered);
            if (&a != &c.answers.back()) {
                EXPECT_EQ(status()->text(), QString()); // one answer is not enough
            }
        }
        EXPECT_EQ(status()->text(), c.status);
        if (c.status == linked) {
            EXPECT_EQ(shownText(status()), QStringLiteral("You logged in as <b>x</b>"));
        }
    }
}

TEST_F(AuthWidgetTest, LoginAndLogoutFollowTheAuthorizersStateAndAFailedSignInShowsLoginAgain)
{
    auto* loginButton = child<QToolButton>("loginButton");
    auto* logoutButton = child<QToolButton>("logoutButton");
    // Nothing to ask: the buttons do nothing.
    QTest::mouseClick(loginButton, Qt::LeftButton);
    widget->logout();

    widget->setAuthorizer(&fake);
    widget->show();
    EXPECT_EQ(page(), QStringLiteral("loginPage"));
    EXPECT_FALSE(status()->isVisible());
    EXPECT_FALSE(child<QLabel>("networkLogo")->isEnabled());
    EXPECT_TRUE(fake.requests.empty());

    struct Case
    {
        char const* what;
        Vorlix::Social::RequestResult result;
        QString page;
        bool statusShown;
    } const cases[] = {
        {"failed", RequestFailed, "loginPage", false},
        {"signed in", RequestSucceeded, "logoutPage", true},
    };
    int delivered = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseClick(loginButton, Qt::LeftButton);
        RequestId const id = fake.waiting(Fake::Login);
        ASSERT_NE(id, kNoRequest);
        fake.answer(id, c.result);
        deliver(++delivered);
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(status()->isVisible(), c.statusShown);
    }
    fake.answer(fake.waiting(Fake::UserName), RequestSucceeded, QStringLiteral("Ann"));
    fake.answer(
        fake.waiting(Fake::UserUrl), RequestSucceeded, {}, QUrl(QStringLiteral("https://videos.example/c/ann")));
    deliver(delivered += 2);
    EXPECT_EQ(shownText(status()), QStringLiteral("You logged in as Ann"));

    // Logout switches at once; signing in again shows the line only when the new account is known.
    QTest::mouseClick(logoutButton, Qt::LeftButton);
    EXPECT_EQ(fake.logouts, 1);
    EXPECT_EQ(page(), QStringLiteral("loginPage"));
    EXPECT_FALSE(status()->isVisible());
    fake.signedIn = true;
    widget->updateUi();
    fake.answer(fake.waiting(Fake::UserName), RequestSucceeded, QStringLiteral("Bob"));
    deliver(++delivered);
    EXPECT_EQ(shownText(status()), QStringLiteral("You logged in as Ann"));
    fake.answer(
        fake.waiting(Fake::UserUrl), RequestSucceeded, {}, QUrl(QStringLiteral("https://videos.example/c/bob")));
    deliver(++delivered);
    EXPECT_EQ(shownText(status()), QStringLiteral("You logged in as Bob"));

    // An answer to an earlier update is not mixed into the next one.
    widget->updateUi();
    RequestId const earlierName = fake.waiting(Fake::UserName);
    widget->updateUi();
    fake.answer(earlierName, RequestSucceeded, QStringLiteral("Old"));
    fake.answer(fake.waiting(Fake::UserUrl), RequestSucceeded, {}, QUrl(QStringLiteral("https://videos.example/c/cy")));
    deliver(delivered += 2);
    EXPECT_EQ(shownText(status()), QStringLiteral("You logged in as Bob"));
    fake.answer(fake.waiting(Fake::UserName), RequestSucceeded, QStringLiteral("Cy"));
    deliver(++delivered);
    EXPECT_EQ(shownText(status()), QStringLiteral("You logged in as Cy"));
}

TEST_F(AuthWidgetTest, DestroyingTheWidgetCancelsWhatItWaitsForAndLateAnswersFindNothing)
{
    fake.signedIn = true;
    widget->setAuthorizer(&fake);
    RequestId const name = fake.waiting(Fake::UserName);
    RequestId const profile = fake.waiting(Fake::UserUrl);
    ASSERT_NE(name, kNoRequest);
    ASSERT_NE(profile, kNoRequest);
    fake.signedIn = false;
    widget->updateUi();
    widget->login();
    RequestId const signIn = fake.waiting(Fake::Login);
    widget.reset();
    QList<RequestId> cancelled = fake.cancelled;
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (QList<RequestId> {name, profile, signIn}));
    deliver(3);

    // An authorizer that goes first leaves a widget that does nothing.
    {
        auto gone = std::make_unique<Fake>();
        gone->signedIn = true;
        widget = std::make_unique<AuthWidget>();
        widget->setAuthorizer(gone.get());
    }
    widget->updateUi();
    widget->login();
    widget.reset();
}
