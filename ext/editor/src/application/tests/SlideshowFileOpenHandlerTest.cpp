// The wizard's file-open handler over the slideshow and media controllers opening generated media, with the
// failed-files alert answered as a user would.
#include "ModalDriver.h"
#include "SlideshowTestSupport.h"

#include "gui/SlideshowMaster/SlideshowFileOpenHandler.h"

#include "Dialog.h"
#include "Media/File.h"
#include "Media/View.h"
#include "PubSub/Publisher.h"
#include "Slideshow/FileAddingNotification.h"

#include <mediahub/CoreManager.h>

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using SlideshowTest::waitUntil;

struct Alert
{
    QString title;
    QString text;
    int buttons;
};

ModalDriver::Step answer(std::vector<Alert>& shown)
{
    return [&shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        shown.push_back({box->windowTitle(), box->text(), int(box->buttons().size())});
        box->buttons().front()->click();
        return true;
    };
}

// A media record this test owns, announced for a slideshow as the slideshow controller announces its files.
class AnnouncedFile : public Media::View<Media::File>, public PubSub::Publisher<Slideshow::FileAddingNotification>
{
public:
    explicit AnnouncedFile(Slideshow::Object const* slideshow)
        : PubSub::Agent("SlideshowFileOpenHandlerTest::AnnouncedFile")
    {
        m_file.isOpening = true;
        doAdd(&m_file, true);
        publish(Slideshow::FileAddingNotification(slideshow, &m_file));
    }
    ~AnnouncedFile() override { doRemove(&m_file); }

    void fail()
    {
        Media::File edited(m_file);
        edited.isOpening = false;
        edited.isFailed = true;
        doChange(&m_file, &edited);
    }

private:
    Media::File m_file;
};

class SlideshowFileOpenHandlerTest : public ::testing::Test
{
protected:
    SlideshowFileOpenHandlerTest()
    {
        Dialog::initialize(false);
        show = wizard.create();
    }
    ~SlideshowFileOpenHandlerTest() override
    {
        handler.reset();
        wizard.remove(show);
        SlideshowTest::settle();
    }

    bool settled() const
    {
        for (Slideshow::Slide const* slide : show->slides) {
            if (slide->file->isOpening)
                return false;
        }
        for (Slideshow::Audio const* audio : show->audios) {
            if (audio->file->isOpening)
                return false;
        }
        return true;
    }

    struct CoreStart
    {
        CoreStart() { Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager()); }
    } coreStart;
    MediaTest::Rig rig;
    SlideshowTest::Presenter presenter;
    Slideshow::Controller controller;
    SlideshowTest::Wizard wizard;
    Slideshow::Object const* show = nullptr;
    std::unique_ptr<SlideshowFileOpenHandler> handler = std::make_unique<SlideshowFileOpenHandler>(nullptr);
};

TEST_F(SlideshowFileOpenHandlerTest, APhotoAndMusicThatFailGiveOneAlertAndOnlyTheMusicLeaves)
{
    handler->setSlideshow(show);
    std::vector<Alert> shown;
    ModalDriver boxes({answer(shown)});
    wizard.addSlide(show, SlideshowTest::TestMedia::written("slideshow-noise-photo.mp4", QByteArray(4096, '\x33')));
    wizard.addSlide(show, SlideshowTest::numberedStill(0));
    wizard.addAudio(show, SlideshowTest::corruptFile());
    ASSERT_TRUE(waitUntil([&] { return show->slides.size() == 2 && !show->audios.empty() && settled(); }));
    ASSERT_TRUE(waitUntil([&] { return show->audios.empty() && boxes.done(); }));
    // Another settling would come by now.
    SlideshowTest::pause(1200);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Can't open files"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Some of the files can't be opened."));
    EXPECT_EQ(shown[0].buttons, 1);
    EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join(", ").toStdString();
    ASSERT_EQ(show->slides.size(), 2u);
    EXPECT_TRUE(show->slides[0]->isBroken);
    EXPECT_FALSE(show->slides[1]->isBroken);
}

TEST_F(SlideshowFileOpenHandlerTest, FilesThatOpenRaiseNoAlertAndStay)
{
    handler->setSlideshow(show);
    ModalDriver boxes({});
    wizard.addSlide(show, SlideshowTest::numberedStill(1));
    wizard.addAudio(show, SlideshowTest::music(1.0));
    ASSERT_TRUE(waitUntil([&] { return show->slides.size() == 1 && show->audios.size() == 1 && settled(); }));
    SlideshowTest::pause(1200);
    EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join(", ").toStdString();
    EXPECT_EQ(show->audios.size(), 1u);
    EXPECT_FALSE(show->audios[0]->isBroken);
}

TEST_F(SlideshowFileOpenHandlerTest, AfterASecondSlideshowTheFirstOnesFilesAreNoLongerWatched)
{
    Slideshow::Object const* second = wizard.create();
    handler->setSlideshow(show);
    handler->setSlideshow(second);
    std::vector<Alert> shown;
    ModalDriver boxes({answer(shown)});
    {
        AnnouncedFile old(show);
        old.fail();
        SlideshowTest::pause(1200);
        EXPECT_TRUE(shown.empty());
    }
    AnnouncedFile current(second);
    current.fail();
    ASSERT_TRUE(waitUntil([&] { return boxes.done(); }));
    SlideshowTest::pause(1200);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(boxes.unexpected.isEmpty()) << boxes.unexpected.join(", ").toStdString();
    handler->setSlideshow(nullptr);
    wizard.remove(second);
}

} // namespace
