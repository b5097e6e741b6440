#include "Module/Capturing/SoundErrorHandler.h"

#include <libApplication/AlertResponder.h>
#include <libApplication/LinksManager.h>
#include <libApplication/URLKeys.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using Vorlix::TW::Module::Capturing::SoundErrorHandler;

namespace {

// The real link table; opening is recorded instead of reaching the desktop.
class RecordingLinks : public Vorlix::App::LinksManager
{
public:
    using Vorlix::App::LinksManager::OpenUrl;
    bool OpenUrl(const QString& url) const override
    {
        opened << url;
        return true;
    }
    mutable QStringList opened;
};

const std::string GrabberKey = Vorlix::g_UrlKeysMap.at(Vorlix::ECHOFOLD_URL_other);

QStringList Anchors(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                anchors << it.fragment().charFormat().anchorHref();
    return anchors;
}

class SoundErrorsTest : public ::testing::Test
{
protected:
    std::shared_ptr<RecordingLinks> links = std::make_shared<RecordingLinks>();
    SoundErrorHandler handler {links};
    QWidget panel;
    Vorlix::App::AlertResponder responder;
};

TEST_F(SoundErrorsTest, NullLinksManagerIsRefused)
{
    try {
        SoundErrorHandler refused(nullptr);
        ADD_FAILURE() << "built without a links manager";
    } catch (std::logic_error const& error) {
        EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u) << error.what();
    }
}

TEST_F(SoundErrorsTest, SystemButtonOpensTheGrabberPageAndShowsNothing)
{
    const QString url = links->GetUrl(Vorlix::ECHOFOLD_URL_other);
    ASSERT_FALSE(url.isEmpty());
    for (bool flag : {false, true}) {
        links->opened.clear();
        handler.ShowErrorOnSystemButton(&panel, flag);
        EXPECT_EQ(links->opened, QStringList {url}) << flag;
    }
    EXPECT_TRUE(responder.Records().empty());
}

TEST_F(SoundErrorsTest, MessagesCarryTheirNamesTitlesAndOnlyOk)
{
    struct Row
    {
        std::function<void()> show;
        const char* title;
        const char* firstSentence;
        const char* objectName;
    };
    const Row rows[] = {
        {[&] { handler.ShowErrorOnActiveEchofold(&panel, true); }, "System Audio",
            "The system audio source could not be found. To choose the audio source manually:",
            "SoundErrorHandler_ErrorOnActiveEchofoldAlertBox"},
        {[&] { handler.ShowErrorOnMicButton(&panel, false); }, "No Audio Devices", "No audio devices are available.",
            "SoundErrorHandler_ErrorOnMicButtonAlertBox"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.objectName);
        responder.Clear();
        row.show();
        ASSERT_EQ(responder.Records().size(), 1u);
        const Vorlix::App::AlertRecord& box = responder.Records().front();
        EXPECT_EQ(box.objectName, row.objectName);
        EXPECT_EQ(box.level, 0);
        EXPECT_EQ(box.title, row.title);
        EXPECT_TRUE(box.text.startsWith(QString(row.firstSentence) + "<br /><br />")) << box.text.toStdString();
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box.parent, &panel);
        EXPECT_EQ(int(box.flags), 0x103);
    }
    EXPECT_TRUE(links->opened.isEmpty());
}

TEST_F(SoundErrorsTest, DownloadLinkIsExactlyTheLinksManagersAddress)
{
    const std::string addresses[] = {
        "",  // the built-in table's own address
        "https://downloads.example/grabber?os=linux&lang=en",
        "https://downloads.example/\"quoted\"<b>",
    };
    for (const std::string& address : addresses) {
        if (!address.empty())
            links->SetLink(GrabberKey, address);
        const QString url = links->GetUrl(Vorlix::ECHOFOLD_URL_other);
        SCOPED_TRACE(url.toStdString());
        responder.Clear();
        handler.ShowErrorOnMicButton(&panel, true);
        ASSERT_EQ(responder.Records().size(), 1u);
        EXPECT_EQ(Anchors(responder.Records().front().text), QStringList {url});
    }
    EXPECT_TRUE(links->opened.isEmpty());
}

} // namespace
