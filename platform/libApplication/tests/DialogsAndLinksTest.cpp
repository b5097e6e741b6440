// Alert boxes answered by the test responder, confirmation boxes, typed settings and the links' bases.

#include <libApplication/AlertResponder.h>
#include <libApplication/ConfirmationAlertBox.h>
#include <libApplication/LinksManager.h>
#include <libApplication/SettingsManager.h>
#include <libApplication/SettingsWrapper.h>
#include <testsupport/TempDir.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using namespace Vorlix::App;

namespace {

class DesktopCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls.append(url.toString()); }

public:
    QStringList urls;
};

class StoreTest : public Klipwerk::Test::TempDir
{
protected:
    std::shared_ptr<SettingsManager> store = SettingsManager::AtPath(filePath("store.ini"));
};

TEST(AlertResponderTest, BoxesAreRecordedAndAnsweredInOrderWithoutBlocking)
{
    QWidget parent;
    AlertResponder responder;
    responder.Answer(QMessageBox::Cancel);
    responder.Answer(QMessageBox::Yes);

    const Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    AlertBox first(2, "Title", "Text <b>bold</b>", QMessageBox::Ok | QMessageBox::Cancel, &parent, flags);
    first.setObjectName("firstBox");
    first.button(QMessageBox::Ok)->setText("Delete");
    EXPECT_EQ(first.Exec(), QMessageBox::Cancel);
    EXPECT_EQ(AlertBox::Exec(0, "", "Question", QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
    // Answers used up: the box counts as closed.
    EXPECT_EQ(AlertBox::Exec(1, "", "Notice", QMessageBox::Ok), QMessageBox::NoButton);

    ASSERT_EQ(responder.Records().size(), 3u);
    const AlertRecord& record = responder.Records().front();
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.title, "Title");
    EXPECT_EQ(record.text, "Text <b>bold</b>");
    EXPECT_EQ(record.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(record.buttonTexts.value(QMessageBox::Ok), "Delete");
    EXPECT_EQ(record.objectName, "firstBox");
    EXPECT_EQ(record.parent, &parent);
    EXPECT_EQ(int(record.flags), 0x103);
    EXPECT_TRUE(record.confirmationId.isEmpty());
    EXPECT_EQ(responder.Records().at(1).parent, nullptr);
    EXPECT_EQ(responder.Records().at(1).level, 0);
}

TEST(AlertBoxTest, SetWidthWidensTheBox)
{
    AlertBox box(1, "", "Short", QMessageBox::Ok);
    const int natural = box.sizeHint().width();
    box.SetWidth(natural + 300);
    EXPECT_GE(box.sizeHint().width(), natural + 300);
    box.SetWidth(natural + 500);
    EXPECT_GE(box.sizeHint().width(), natural + 500);
}

// Runs `act` once `box` is the open modal box, from its own event loop.
void whenOpen(QWidget* box, std::function<void()> act)
{
    QTimer::singleShot(0, [box, act] {
        if (QApplication::activeModalWidget() == box)
            act();
        else
            whenOpen(box, act);
    });
}

// A recording that ends under its error box takes the box's parent panel with it: the box closes unanswered
// and nothing of it is used or freed twice, whether it lives on the stack or was deleted itself.
TEST_F(StoreTest, ABoxWhoseParentOrItselfGoesWhileOpenClosesUnanswered)
{
    struct Case
    {
        const char* name;
        std::function<QMessageBox::StandardButton(std::shared_ptr<SettingsManager> const&)> run;
    };
    const Case cases[] = {
        {"alert box, parent deleted",
            [](std::shared_ptr<SettingsManager> const&) {
                auto* parent = new QWidget;
                parent->show();
                AlertBox box(1, "", "The recording failed.", QMessageBox::Ok, parent);
                whenOpen(&box, [parent] { delete parent; });
                const QMessageBox::StandardButton result = box.Exec();
                EXPECT_EQ(box.parentWidget(), nullptr);
                return result;
            }},
        {"confirmation box, parent deleted",
            [](std::shared_ptr<SettingsManager> const& settings) {
                auto* parent = new QWidget;
                parent->show();
                ConfirmationAlertBox box(settings, 2, "", "Delete it?", QMessageBox::Ok | QMessageBox::Cancel, parent);
                box.SetConfirmationId("delete_it");
                whenOpen(&box, [parent, &box] {
                    box.checkBox()->setChecked(true);
                    delete parent;
                });
                return box.Exec();
            }},
        {"confirmation box deleted",
            [](std::shared_ptr<SettingsManager> const& settings) {
                QWidget parent;
                parent.show();
                auto* box = new ConfirmationAlertBox(
                    settings, 2, "", "Delete it?", QMessageBox::Ok | QMessageBox::Cancel, &parent);
                box->SetConfirmationId("delete_it");
                whenOpen(box, [box] { delete box; });
                return box->Exec();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(store), QMessageBox::NoButton);
        EXPECT_FALSE(store->GetBool("delete_it", false));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(StoreTest, AConfirmationBoxRemembersAnAcceptedTickedChoice)
{
    struct Case
    {
        const char* name;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer;
        bool tick;
        bool remembered;
    };
    const Case cases[] = {
        {"ticked ok", QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, true, true},
        {"unticked ok", QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, false, false},
        {"ticked cancel", QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, true, false},
        {"ticked yes", QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, true, true},
        {"ticked no", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, true, false},
        {"ticked close", QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("confirm_%1").arg(++n);
        AlertResponder responder;
        responder.Answer(c.answer, c.tick);
        responder.Answer(QMessageBox::NoButton);
        QWidget parent;
        ConfirmationAlertBox first(store, 2, "", "Delete it?", c.buttons, &parent);
        first.SetConfirmationId(id);
        first.SetConfirmationText("Always delete");
        EXPECT_EQ(first.Exec(), c.answer);
        ASSERT_EQ(responder.Records().size(), 1u);
        EXPECT_EQ(responder.Records().at(0).confirmationId, id);
        EXPECT_EQ(responder.Records().at(0).confirmationText, "Always delete");
        EXPECT_EQ(store->GetBool(id.toStdString(), false), c.remembered);

        ConfirmationAlertBox second(store, 2, "", "Delete it?", c.buttons, &parent);
        second.SetConfirmationId(id);
        EXPECT_EQ(second.Exec(), c.remembered ? c.answer : QMessageBox::NoButton);
        EXPECT_EQ(responder.Records().size(), c.remembered ? 1u : 2u);
        // The check box starts clear whenever the box is shown.
        EXPECT_FALSE(second.checkBox()->isChecked());
    }
}

TEST_F(StoreTest, AConfirmationBoxWithoutIdOrWithoutTheRememberedButtonIsShown)
{
    AlertResponder responder;
    responder.Answer(QMessageBox::Ok, true);
    ConfirmationAlertBox noId(store, 1, "", "Text", QMessageBox::Ok);
    EXPECT_EQ(noId.Exec(), QMessageBox::Ok);
    EXPECT_TRUE(store->GetString("_choice", "none") == "none");

    responder.Answer(QMessageBox::Ok, true);
    ConfirmationAlertBox okBox(store, 1, "", "Text", QMessageBox::Ok);
    okBox.SetConfirmationId("notice");
    EXPECT_EQ(okBox.Exec(), QMessageBox::Ok);
    // The same id on a box that no longer offers the remembered button asks again.
    responder.Answer(QMessageBox::Yes);
    ConfirmationAlertBox yesNo(store, 0, "", "Text", QMessageBox::Yes | QMessageBox::No);
    yesNo.SetConfirmationId("notice");
    EXPECT_EQ(yesNo.Exec(), QMessageBox::Yes);
    EXPECT_EQ(responder.Records().size(), 3u);

    try {
        ConfirmationAlertBox box(nullptr, 1, "", "Text", QMessageBox::Ok);
        FAIL() << "a box without settings was made";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith("NotNull can not initialized by null"));
    }
}

TEST_F(StoreTest, TypedSettingsReadTheirDefaultUntilWritten)
{
    const SettingsWrapper<bool> flag(store, "flag", true);
    const SettingsWrapper<int> number(store, "number", 7);
    const SettingsWrapper<QString> text(store, "text", "fallback");
    const SettingsWrapper<QByteArray> bytes(store, "bytes", QByteArray("\x01\x02", 2));
    const SettingsWrapper<QRect> rect(store, "Capturing/Preset/LastRecordRect", QRect());

    EXPECT_TRUE(flag.Get());
    EXPECT_EQ(number.Get(), 7);
    EXPECT_EQ(text.Get(), "fallback");
    EXPECT_EQ(bytes.Get(), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(rect.Get().isNull());
    EXPECT_EQ(rect.Key(), "Capturing/Preset/LastRecordRect");

    flag.Set(false);
    number.Set(-3);
    text.Set(QString::fromUtf8("\u00e9t\u00e9"));
    bytes.Set(QByteArray());
    rect.Set(QRect(-1280, 20, 640, 480));
    auto reopened = SettingsManager::AtPath(filePath("store.ini"));
    EXPECT_FALSE(SettingsWrapper<bool>(reopened, "flag", true).Get());
    EXPECT_EQ(SettingsWrapper<int>(reopened, "number", 7).Get(), -3);
    EXPECT_EQ(SettingsWrapper<QString>(reopened, "text", "").Get(), QString::fromUtf8("\u00e9t\u00e9"));
    EXPECT_EQ(SettingsWrapper<QByteArray>(reopened, "bytes", "x").Get(), QByteArray());
    EXPECT_EQ(
        SettingsWrapper<QRect>(reopened, "Capturing/Preset/LastRecordRect", QRect()).Get(), QRect(-1280, 20, 640, 480));

    // Bytes that are no rectangle give the default.
    for (const std::vector<unsigned char>& junk :
        {std::vector<unsigned char> {1, 2, 3}, std::vector<unsigned char> {}}) {
        store->SetVectorByte("badRect", junk);
        EXPECT_EQ(SettingsWrapper<QRect>(store, "badRect", QRect(1, 2, 3, 4)).Get(), QRect(1, 2, 3, 4));
    }
    EXPECT_THROW(SettingsWrapper<bool>(nullptr, "flag", true), std::logic_error);
}

class OwnLinksTest : public ::testing::Test
{
protected:
    OwnLinksTest()
    {
        for (const char* scheme : {"twm", "https"})
            QDesktopServices::setUrlHandler(QString::fromUtf8(scheme), &desktop, "open");
    }
    ~OwnLinksTest() override
    {
        ILinksOpener::SetOwnLinkHandler(nullptr, {});
        for (const char* scheme : {"twm", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromUtf8(scheme));
    }

    DesktopCatcher desktop;
    QStringList inProcess;
    QObject owner;
    std::function<void(const QUrl&)> handler = [this](const QUrl& url) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        inProcess.append(url.toString());
    };
};

TEST_F(OwnLinksTest, OwnLinksStayInProcessAndOthersGoToTheDesktop)
{
    LinksManager links;
    const ILinksOpener& opener = links;
    struct Case
    {
        const char* url;
        bool handlerSet;
        bool opened;
        const char* inProcess;
        bool desktop;
    };
    const Case cases[] = {
        {"twm://ShowSettingsDialog/Files", true, true, "twm://showsettingsdialog/Files", false},
        {"TWM://ShowSettingsDialog/Shortcuts", true, true, "twm://showsettingsdialog/Shortcuts", false},
        {"twm://ShowSettingsDialog/Files", false, false, nullptr, false},
        {"https://site.example/a", true, true, nullptr, true},
        {"file:///etc/passwd", true, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.handlerSet ? " handled" : " unhandled"));
        ILinksOpener::SetOwnLinkHandler(c.handlerSet ? &owner : nullptr, handler);
        inProcess.clear();
        desktop.urls.clear();
        EXPECT_EQ(opener.OpenUrl(QString::fromUtf8(c.url)), c.opened);
        EXPECT_EQ(inProcess, c.inProcess ? QStringList {QString::fromUtf8(c.inProcess)} : QStringList());
        EXPECT_EQ(desktop.urls.size(), c.desktop ? 1 : 0);
    }

    // The string form used by link tags takes the same road.
    ILinksOpener::SetOwnLinkHandler(&owner, handler);
    inProcess.clear();
    EXPECT_TRUE(links.OpenLink("twm://ShowSettingsDialog/Video"));
    EXPECT_EQ(inProcess.size(), 1);
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(OwnLinksTest, AGoneOwnerOrAnotherThreadNeverReachesTheDesktop)
{
    LinksManager links;
    {
        QObject shortLived;
        ILinksOpener::SetOwnLinkHandler(&shortLived, handler);
    }
    EXPECT_FALSE(links.OpenUrl(QStringLiteral("twm://ShowSettingsDialog/Files")));
    EXPECT_TRUE(desktop.urls.isEmpty());

    // From a worker thread the handler runs later, on its owner's thread.
    ILinksOpener::SetOwnLinkHandler(&owner, handler);
    bool opened = false;
    std::thread worker([&] { opened = links.OpenUrl(QStringLiteral("twm://ShowSettingsDialog/Files")); });
    worker.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(inProcess.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(inProcess.size(), 1);
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(OwnLinksTest, AKeyOpensTheAddressItsGeneratorGives)
{
    LinksManager links(std::map<std::string, std::string> {{"FAQ_URL_menu", "twm://ShowSettingsDialog/Video"},
        {"HELP_URL_menu", "https://help.example/"}, {"FORUM_URL_menu", ""}});
    const ILinksGenerator& generator = links;
    const ILinksOpener& opener = links;
    ILinksOpener::SetOwnLinkHandler(&owner, handler);

    EXPECT_EQ(generator.GetUrl(Vorlix::FAQ_URL_menu), "twm://ShowSettingsDialog/Video");
    EXPECT_TRUE(opener.OpenUrl(Vorlix::FAQ_URL_menu));
    EXPECT_EQ(inProcess, QStringList {"twm://showsettingsdialog/Video"});
    EXPECT_TRUE(opener.OpenUrl(Vorlix::HELP_URL_menu));
    EXPECT_EQ(desktop.urls, QStringList {"https://help.example/"});
    EXPECT_FALSE(opener.OpenUrl(Vorlix::FORUM_URL_menu));
    EXPECT_FALSE(opener.OpenUrl(Vorlix::URLKeys(1000)));
    EXPECT_EQ(inProcess.size(), 1);
    EXPECT_EQ(desktop.urls.size(), 1);
}

} // namespace

#include "DialogsAndLinksTest.moc"
