#include "gui/SharingWidget.h"
#include "UrlCatcher.h"
#include "FakeYoutubeProtocol.h"
#include "ModalDriver.h"
#include "Settings.h"
#include "gui/ExportResultDialog.h"
#include "gui/ProgressDialog.h"

#include <Social/SocialIntegration.h>
#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LinksManager.h>
#include <libApplication/SettingsManager.h>
#include <libVQtUi/StandardDialogs.h>
#include <testsupport/TempDir.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <deque>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

using Fake = FakeYoutubeProtocol;
using Vorlix::Social::kNoRequest;
using Vorlix::Social::RequestFailed;
using Vorlix::Social::RequestId;
using Vorlix::Social::RequestSucceeded;
using Vorlix::Social::YoutubeProtocol;

namespace {

QAbstractButton* buttonWithText(QMessageBox* box, QString const& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The folder chooser answers from a list and remembers where it was asked to start.
class FolderChooser : public Vorlix::Gui::IStandardDialogsBackend
{
public:
    QStringList answers;
    QStringList startedAt;

    QStringList getOpenFileNames(
        QWidget*, QString const&, QString const&, QString const&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getOpenFileName(
        QWidget*, QString const&, QString const&, QString const&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getSaveFileName(
        QWidget*, QString const&, QString const&, QString const&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getExistingDirectory(QWidget*, QString const&, QString const& dir, QFileDialog::Options) override
    {
        startedAt << dir;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

QColor centreOf(QLabel const* label)
{
    QPixmap const pixmap = label->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return QColor();
    return pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
}

QPixmap filled(QColor colour)
{
    QPixmap pixmap(64, 32);
    pixmap.fill(colour);
    return pixmap;
}

void clickLink(QLabel* label)
{
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() / 2));
}

// A fresh edition, settings and fake protocol per test, and the export dialog's controls the panel binds to.
class SharingWidgetTest : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
        Vorlix::App::Application::SetCustomizationManager(
            std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {
                {"OrganizationName", "Klipwerk Labs"},
                {"ProductName", "Studio"},
                {"ProductNonLocalizedName", "Studio"},
            }));
        Vorlix::App::Application::SetLinksManager(std::make_shared<Vorlix::App::LinksManager>(
            std::map<std::string, std::string> {{"HOMEPAGE_URL_youtube_description", "https://klipwerk.example/v"}}));
        ExportResultDialog::setSoundPlayer([](QString const&) {});
        Settings::setOpenOutputAfterExport(false);
        folders = std::make_shared<FolderChooser>();
        Vorlix::Gui::StandardDialogs::setBackend(folders);
        SocialIntegration::installProtocol(&fake);

        nameEdit = new QLineEdit(&dialog);
        folderBox = new QComboBox(&dialog);
        folderBox->setEditable(true);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(nameEdit);
        layout->addWidget(folderBox);
    }

    void TearDown() override
    {
        delete panel;
        SocialIntegration::installProtocol(nullptr);
        Vorlix::Gui::StandardDialogs::setBackend(nullptr);
        ExportResultDialog::setSoundPlayer(nullptr);
        Vorlix::App::Application::SetLinksManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    SharingWidget* makePanel()
    {
        panel = new SharingWidget(&dialog);
        dialog.layout()->addWidget(panel);
        panel->provideFilenameLineEdit(nameEdit);
        panel->providePathCombobox(folderBox);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        return panel;
    }

    template <class T> T* child(char const* name) const
    {
        T* found = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Runs an upload under steps for the windows it opens.
    QStringList uploadWith(QString const& file, std::deque<ModalDriver::Step> steps)
    {
        ModalDriver driver(std::move(steps));
        panel->upload(file);
        EXPECT_TRUE(driver.done());
        return driver.unexpected;
    }

    // A step for the result dialog: its texts go to seen, then OK.
    static ModalDriver::Step resultDialog(QStringList& seen)
    {
        return [&seen](QWidget* modal) {
            auto* result = qobject_cast<ExportResultDialog*>(modal);
            if (!result)
                return false;
            seen << result->windowTitle() << result->findChild<QLabel*>(QStringLiteral("description"))->text()
                 << result->findChild<QLabel*>(QStringLiteral("additionalInfo"))->text();
            result->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        };
    }

    Fake fake;
    std::shared_ptr<FolderChooser> folders;
    QWidget dialog;
    QLineEdit* nameEdit = nullptr;
    QComboBox* folderBox = nullptr;
    SharingWidget* panel = nullptr;
};

} // namespace

TEST_F(SharingWidgetTest, TheUserRowFollowsTheSignInAndTakesTheAccountNameAsText)
{
    makePanel();
    panel->setProperty("noAuthenticatedPixmap", filled(Qt::blue));
    panel->refresh();
    auto* login = child<QLabel>("login");
    auto* logout = child<QLabel>("logout");
    auto* userName = child<QLabel>("userName");
    auto* userPic = child<QLabel>("userPic");
    EXPECT_EQ(child<QPlainTextEdit>("description")->toPlainText(),
        QStringLiteral("Created with Klipwerk Labs Studio\nhttps://klipwerk.example/v"));
    EXPECT_EQ(child<QLineEdit>("tags")->text(), QStringLiteral("klipwerk labs, klipwerk labs studio"));

    struct Row
    {
        bool loginShown;
        QString name;
        QColor picture;
    };
    auto const expectRow = [&](Row const& row) {
        EXPECT_EQ(login->isVisible(), row.loginShown);
        EXPECT_EQ(logout->isVisible(), !row.loginShown);
        EXPECT_EQ(userName->text(), row.name);
        EXPECT_EQ(centreOf(userPic), row.picture);
    };
    Row const signedOut {true, QStringLiteral("- sign in to upload videos"), QColor(Qt::blue)};
    expectRow(signedOut);
    EXPECT_TRUE(fake.requests.empty()); // nobody to ask about

    // Sign In starts one sign-in; its answer shows the account, whose name is text, never markup.
    clickLink(login);
    RequestId const signIn = fake.waiting(Fake::Login);
    ASSERT_NE(signIn, kNoRequest);
    fake.answer(signIn, RequestSucceeded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logout->isVisible(); }, 5000));
    fake.answer(fake.waiting(Fake::UserName), RequestSucceeded, QStringLiteral("<b>x</b>"));
    fake.answer(fake.waiting(Fake::UserPicture), RequestSucceeded, {}, {}, filled(Qt::red));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.count(Fake::UserPicture, true) == 1 && fake.delivered == 3; }, 5000));
    expectRow({false, QStringLiteral("<b>x</b>"), QColor(Qt::red)});
    EXPECT_EQ(userName->textFormat(), Qt::PlainText);

    // A refresh asks again; Sign Out comes before the answers, which then change nothing.
    panel->refresh();
    clickLink(logout);
    EXPECT_EQ(fake.logouts, 1);
    expectRow(signedOut);
    fake.answer(fake.waiting(Fake::UserName), RequestSucceeded, QStringLiteral("late"));
    fake.answer(fake.waiting(Fake::UserPicture), RequestSucceeded, {}, {}, filled(Qt::green));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.delivered == 5; }, 5000));
    expectRow(signedOut);

    // Signed out, Sign Out does nothing; a failed sign-in leaves the panel signed out.
    clickLink(login);
    fake.answer(fake.waiting(Fake::Login), RequestFailed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.delivered == 6; }, 5000));
    expectRow(signedOut);
}

TEST_F(SharingWidgetTest, TheTitleAndTheFolderAreOneTextWithTheDialogsChangedOncePerEdit)
{
    makePanel();
    auto* title = child<QLineEdit>("title");
    auto* path = child<QComboBox>("path");
    ASSERT_TRUE(path->isEditable());
    struct Case
    {
        char const* what;
        QLineEdit* typed;
        QLineEdit* other;
    } const cases[] = {
        {"the output name", nameEdit, title},
        {"the title", title, nameEdit},
        {"the dialog's folder", folderBox->lineEdit(), path->lineEdit()},
        {"the panel's folder", path->lineEdit(), folderBox->lineEdit()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        c.typed->clear();
        QSignalSpy typedChanges(c.typed, &QLineEdit::textChanged);
        QSignalSpy otherChanges(c.other, &QLineEdit::textChanged);
        c.typed->setText(QStringLiteral("holiday"));
        EXPECT_EQ(c.other->text(), QStringLiteral("holiday"));
        EXPECT_EQ(typedChanges.count(), 1);
        EXPECT_EQ(otherChanges.count(), 1);

        // Typing in the middle: the typed side's cursor is never moved by a copy coming back.
        c.typed->clear();
        typedChanges.clear();
        otherChanges.clear();
        c.typed->setFocus();
        QTest::keyClicks(c.typed, QStringLiteral("ac"));
        QTest::keyClick(c.typed, Qt::Key_Left);
        QTest::keyClicks(c.typed, QStringLiteral("bd"));
        EXPECT_EQ(c.typed->text(), QStringLiteral("abdc"));
        EXPECT_EQ(c.other->text(), QStringLiteral("abdc"));
        EXPECT_EQ(typedChanges.count(), 4);
        EXPECT_EQ(otherChanges.count(), 4);
    }
}

TEST_F(SharingWidgetTest, TheFolderListAndThePresetFollowTheDialogsBothWays)
{
    QPixmap icon(8, 8);
    icon.fill(Qt::red);
    folderBox->addItem(QIcon(icon), QStringLiteral("/home/u/Videos"), QStringLiteral("videos"));
    folderBox->addItem(QStringLiteral("/home/u/Desktop"), QStringLiteral("desktop"));
    folderBox->setCurrentIndex(1);
    QStandardItemModel presets;
    for (char const* name : {"HD 720p", "Full HD 1080p", "4K"})
        presets.appendRow(new QStandardItem(QString::fromLatin1(name)));
    QItemSelectionModel selection(&presets);
    selection.setCurrentIndex(presets.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Current);
    makePanel();
    panel->providePresetModel(&presets, &selection);
    auto* path = child<QComboBox>("path");
    auto* preset = child<QComboBox>("preset");

    // Text and user-role data are copied, nothing else.
    auto const items = [](QComboBox* box) {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i) + "|" + box->itemData(i, Qt::UserRole).toString()
                    + (box->itemIcon(i).isNull() ? "" : "|icon");
        return shown;
    };
    EXPECT_EQ(items(path), (QStringList {"/home/u/Videos|videos", "/home/u/Desktop|desktop"}));
    EXPECT_EQ(path->currentIndex(), 1);
    EXPECT_EQ(path->currentText(), QStringLiteral("/home/u/Desktop"));

    struct Case
    {
        char const* what;
        QComboBox* chosen;
        QComboBox* other;
        int index;
    } const cases[] = {
        {"the dialog's folder", folderBox, path, 0},
        {"the panel's folder", path, folderBox, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy otherChanges(c.other, QOverload<int>::of(&QComboBox::currentIndexChanged));
        QSignalSpy chosenChanges(c.chosen, QOverload<int>::of(&QComboBox::currentIndexChanged));
        c.chosen->setCurrentIndex(c.index);
        EXPECT_EQ(c.other->currentIndex(), c.index);
        EXPECT_EQ(otherChanges.count(), 1);
        EXPECT_EQ(chosenChanges.count(), 1);
    }

    // A folder the dialog adds shows up; the folder being typed stays as typed.
    path->lineEdit()->setText(QStringLiteral("/home/u/New"));
    folderBox->addItem(QStringLiteral("/media/disk"), QStringLiteral("disk"));
    EXPECT_EQ(items(path).last(), QStringLiteral("/media/disk|disk"));
    EXPECT_EQ(path->count(), 3);
    EXPECT_EQ(path->lineEdit()->text(), QStringLiteral("/home/u/New"));
    EXPECT_EQ(folderBox->lineEdit()->text(), QStringLiteral("/home/u/New"));
    folderBox->removeItem(0);
    EXPECT_EQ(items(path), (QStringList {"/home/u/Desktop|desktop", "/media/disk|disk"}));

    // The preset box shows the dialog's own list and its current row.
    EXPECT_EQ(preset->model(), &presets);
    EXPECT_EQ(preset->currentIndex(), 1);
    selection.setCurrentIndex(presets.index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
    EXPECT_EQ(preset->currentText(), QStringLiteral("4K"));
    preset->setCurrentIndex(0);
    EXPECT_EQ(selection.currentIndex(), presets.index(0, 0));
    EXPECT_TRUE(selection.isSelected(presets.index(0, 0)));
}

TEST_F(SharingWidgetTest, BrowseSetsTheFolderOnBothSidesAndACancelledChooserChangesNothing)
{
    QString const chosen = filePath("Exports");
    struct Case
    {
        char const* what;
        QString answer;
        QString folder;
    } const cases[] = {
        {"chosen", chosen, chosen},
        {"cancelled", QString(), chosen},
    };
    makePanel();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        folders->answers = QStringList {c.answer};
        QTest::mouseClick(child<QPushButton>("browse"), Qt::LeftButton);
        EXPECT_EQ(folderBox->currentText(), c.folder);
        EXPECT_EQ(child<QComboBox>("path")->currentText(), c.folder);
    }
    EXPECT_EQ(folders->startedAt.size(), 2);
}

TEST_F(SharingWidgetTest, CategoryAndPrivacyOfferWhatTheProtocolDescribesAndTheUploadTakesTheFormAsItIs)
{
    using Field = YoutubeProtocol::Field;
    QList<QPair<QString, QString>> const categories {{"1", "Film"}, {"10", "Music"}};
    struct Case
    {
        char const* what;
        std::optional<Field> category;
        QStringList items;
        int current;
        QString sent;
    } const cases[] = {
        {"preselected", Field {"Category", categories, "10"}, {"Film", "Music"}, 1, "10"},
        {"no choice matches", Field {"Category", categories, "7"}, {"Film", "Music"}, -1, ""},
        {"matching is exact", Field {"Category", {{"Music", "Music"}}, "music"}, {"Music"}, -1, ""},
        {"no description", std::nullopt, {}, -1, ""},
        {"empty description", Field {}, {}, -1, ""},
    };
    fake.signedIn = true;
    QString const file = filePath("movie.mp4");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        fake.fields.clear();
        if (c.category)
            fake.fields.insert(YoutubeProtocol::FIELD_CATEGORY_ID, *c.category);
        fake.fields.insert(YoutubeProtocol::FIELD_PRIVACY, Field {"Privacy", {{"private", "Private"}}, "private"});
        makePanel();
        auto* category = child<QComboBox>("category");
        QStringList shown;
        for (int i = 0; i < category->count(); ++i)
            shown << category->itemText(i);
        EXPECT_EQ(shown, c.items);
        EXPECT_EQ(category->currentIndex(), c.current);
        EXPECT_EQ(child<QComboBox>("privacy")->currentText(), QStringLiteral("Private"));

        child<QLineEdit>("title")->setText(QStringLiteral("  My trip "));
        child<QLineEdit>("tags")->clear();
        QStringList seen;
        QStringList const unexpected = uploadWith(file,
            {[&](QWidget* modal) {
                 if (!qobject_cast<ProgressDialog*>(modal))
                     return false;
                 fake.answer(fake.waiting(Fake::Upload), RequestFailed);
                 return true;
             },
                resultDialog(seen)});
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(", ").toStdString();
        Fake::Request const& upload = fake.requests.rbegin()->second;
        ASSERT_EQ(upload.kind, Fake::Upload);
        EXPECT_EQ(upload.filePath, file);
        EXPECT_EQ(upload.values,
            (QMap<QString, QString> {
                {YoutubeProtocol::FIELD_TITLE, "  My trip "},
                {YoutubeProtocol::FIELD_DESCRIPTION, "Created with Klipwerk Labs Studio\nhttps://klipwerk.example/v"},
                {YoutubeProtocol::FIELD_TAGS, ""},
                {YoutubeProtocol::FIELD_CATEGORY_ID, c.sent},
                {YoutubeProtocol::FIELD_PRIVACY, "private"},
            }));
        delete panel;
        panel = nullptr;
    }
}

TEST_F(SharingWidgetTest, TheSignInQuestionDecidesWhetherTheExportGoesOnAndCancelsTheSignInsItLeaves)
{
    enum Action { Yes, Continue, Escape, CloseWindow, AnswerSuccess, FailThenContinue };
    struct Case
    {
        char const* what;
        bool signedIn;
        std::vector<Action> actions;
        bool goesOn;
        int signIns;
        int cancelled;
    } const cases[] = {
        {"signed in", true, {}, true, 0, 0},
        {"Escape", false, {Escape}, false, 0, 0},
        {"closing the window", false, {CloseWindow}, false, 0, 0},
        {"Continue", false, {Continue}, true, 0, 0},
        {"Yes, then Continue", false, {Yes, Continue}, true, 1, 1},
        {"Yes, then Escape", false, {Yes, Escape}, false, 1, 1},
        {"Yes twice, then Continue", false, {Yes, Yes, Continue}, true, 2, 2},
        {"Yes, signed in while waiting", false, {Yes, AnswerSuccess}, true, 1, 0},
        {"Yes, failed, then Continue", false, {Yes, FailThenContinue}, true, 1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        fake.requests.clear();
        fake.cancelled.clear();
        fake.delivered = 0;
        fake.signedIn = c.signedIn;
        makePanel();
        std::deque<ModalDriver::Step> steps;
        for (Action const action : c.actions) {
            steps.push_back([this, action, sentAt = -1](QWidget* modal) mutable {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box)
                    return false;
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Authorization"));
                EXPECT_EQ(box->text(),
                    QStringLiteral("Would you like to upload your video to VideoNet?\n"
                                   "If not your video will be saved to disk only."));
                EXPECT_EQ(box->property("styleHint").toString(), QStringLiteral("sharing-login-dialog"));
                EXPECT_FALSE(box->button(QMessageBox::Close)->isVisible());
                switch (action) {
                case Yes:
                    buttonWithText(box, QStringLiteral("Yes, authorize"))->click();
                    return true;
                case Continue:
                    buttonWithText(box, QStringLiteral("Continue without authorization"))->click();
                    return true;
                case Escape:
                    QTest::keyClick(box, Qt::Key_Escape);
                    return true;
                case CloseWindow:
                    box->close();
                    return true;
                case AnswerSuccess:
                    fake.answer(fake.waiting(Fake::Login), RequestSucceeded);
                    return true; // the box goes by itself
                case FailThenContinue:
                    // The box stays for the next choice once the answer is in.
                    if (sentAt < 0) {
                        sentAt = fake.delivered;
                        fake.answer(fake.waiting(Fake::Login), RequestFailed);
                    }
                    if (fake.delivered == sentAt)
                        return false;
                    EXPECT_TRUE(box->isVisible());
                    buttonWithText(box, QStringLiteral("Continue without authorization"))->click();
                    return true;
                }
                return true;
            });
        }
        ModalDriver driver(std::move(steps));
        EXPECT_EQ(panel->accepted(), c.goesOn);
        EXPECT_TRUE(driver.done());
        EXPECT_TRUE(driver.unexpected.isEmpty()) << driver.unexpected.join(", ").toStdString();
        EXPECT_EQ(fake.count(Fake::Login, false) + fake.count(Fake::Login, true), c.signIns);
        EXPECT_EQ(fake.cancelled.size(), c.cancelled);
        for (RequestId const id : std::as_const(fake.cancelled))
            EXPECT_EQ(fake.requests.at(id).kind, Fake::Login);
        // Answers still on their way find the prompt, then the panel, gone.
        QTest::qWait(0);
        delete panel;
        panel = nullptr;
        QTest::qWait(0);
    }
}

TEST_F(SharingWidgetTest, AnUploadShowsItsProgressAndReportsItsOutcomeInTheResultDialog)
{
    QString const file = filePath("movie.mp4");
    {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("exported");
    }
    QString const failed = QStringLiteral("Your video was successcully exported, but uploading failed.");
    enum Outcome { Finish, CancelButton, NotStarted };
    struct Case
    {
        char const* what;
        Outcome outcome;
        Vorlix::Social::RequestResult result;
        QString video;
        QString info;
    } const cases[] = {
        {"uploaded", Finish, RequestSucceeded, "https://videos.example/watch?v=Ab-_9",
            "Your video was successcully <a href=\"https://videos.example/watch?v=Ab-_9\">uploaded</a>."},
        {"uploaded, an address with markup", Finish, RequestSucceeded, "https://videos.example/watch?v=a&t=\"<b>",
            "Your video was successcully <a href=\"https://videos.example/watch?v=a&amp;t=%22%3Cb%3E\">uploaded</a>."},
        {"uploaded, not an https address", Finish, RequestSucceeded, "javascript:alert(1)",
            "Your video was successcully uploaded."},
        {"the server failed", Finish, RequestFailed, "", failed},
        {"cancelled", CancelButton, RequestFailed, "", failed},
        {"not started", NotStarted, RequestFailed, "", failed},
    };
    fake.signedIn = true;
    makePanel();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        fake.uploadsStart = c.outcome != NotStarted;
        fake.cancelled.clear();
        std::deque<ModalDriver::Step> steps;
        QStringList progressSeen;
        if (c.outcome != NotStarted) {
            steps.push_back([&, reported = false](QWidget* modal) mutable {
                auto* progress = qobject_cast<ProgressDialog*>(modal);
                if (!progress)
                    return false;
                RequestId const id = fake.waiting(Fake::Upload);
                if (!reported) {
                    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Uploading video"));
                    EXPECT_TRUE(progress->property("blockSpontaneousActivityFlag").toBool());
                    fake.reportProgress(id, 40);
                    reported = true;
                }
                auto* label = progress->findChild<QLabel*>(QStringLiteral("label"));
                if (label->text().isEmpty())
                    return false;
                progressSeen << label->text()
                             << QString::number(
                                    progress->findChild<QProgressBar*>(QStringLiteral("progressBar"))->value());
                if (c.outcome == CancelButton)
                    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton); // the fake answers the cancel
                else
                    fake.answer(id, c.result, {}, QUrl(c.video));
                return true;
            });
        }
        QStringList seen;
        steps.push_back(resultDialog(seen));
        QStringList const unexpected = uploadWith(file, std::move(steps));
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(", ").toStdString();
        if (c.outcome != NotStarted) {
            EXPECT_EQ(progressSeen, (QStringList {"Uploading video: 40 percents", "40"}));
        }
        ASSERT_EQ(seen.size(), 3);
        EXPECT_EQ(seen[0], QStringLiteral("Success")); // the export itself succeeded
        EXPECT_TRUE(seen[1].contains(QStringLiteral("movie.mp4"))) << seen[1].toStdString();
        EXPECT_EQ(seen[2], c.info);
        EXPECT_EQ(fake.cancelled.size(), c.outcome == CancelButton ? 1 : 0);
    }

    // Asked to, the result dialog reveals the file's folder.
    QByteArray const bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    Settings::setOpenOutputAfterExport(true);
    fake.uploadsStart = true;
    QStringList seen;
    uploadWith(file,
        {[&](QWidget* modal) {
             if (!qobject_cast<ProgressDialog*>(modal))
                 return false;
             fake.answer(fake.waiting(Fake::Upload), RequestSucceeded, {}, QUrl("https://videos.example/watch?v=z"));
             return true;
         },
            resultDialog(seen)});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (!bus.isNull())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    EXPECT_EQ(catcher.urls, (QList<QUrl> {QUrl::fromLocalFile(path())}));
}

TEST_F(SharingWidgetTest, DestroyingThePanelCancelsTheRequestsItStillWaitsFor)
{
    fake.signedIn = true;
    makePanel();
    RequestId const picture = fake.waiting(Fake::UserPicture);
    fake.answer(fake.waiting(Fake::UserName), RequestSucceeded, QStringLiteral("Ann"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.delivered == 1; }, 5000));
    delete panel;
    panel = nullptr;
    EXPECT_EQ(fake.cancelled, (QList<RequestId> {picture}));
    // The cancelled request still answers; nothing is left to hear it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.delivered == 2; }, 5000));

    fake.signedIn = false;
    fake.cancelled.clear();
    makePanel();
    clickLink(child<QLabel>("login"));
    RequestId const signIn = fake.waiting(Fake::Login);
    ASSERT_NE(signIn, kNoRequest);
    delete panel;
    panel = nullptr;
    EXPECT_EQ(fake.cancelled, (QList<RequestId> {signIn}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.delivered == 3; }, 5000));
}
