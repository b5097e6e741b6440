#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include <libApplication/Application.h>
#include <libApplication/ILinksManager.h>
#include <procbase/CodecFactoryException.h>

#include "Capture/CaptureSource/ICaptureSource.h"
#include "Capture/ErrorInfo.h"
#include "Capture/ICaptureController.h"
#include "Capture/Messages/Messages.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

class FakeLinks final : public App::ILinksManager
{
public:
    std::string GetLink(const std::string& key) const override
    {
        return key == "INSTRUCTION_FOR_CHANGED_SELECT_VIDEOCARDS_URL_kb_tip" ? "https://help.example/cards" : "";
    }
    bool OpenLink(const std::string&) const override { return false; }
};

template <class E> std::exception_ptr failure(const E& error)
{
    return std::make_exception_ptr(error);
}

using Controller = ICaptureControllerEx;
using Write = ICaptureInfo::WriteException;

const std::string unknown = "Something goes wrong. Please try again.";
const std::string destination = "Invalid destination path. Can't access the specified output folder.";
const std::string init
    = "Impossible to create work configuration with configured devices. Please make shure they are OK.";
const std::string capturing = "Something wrong with capturing.";

} // namespace

class CaptureErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override { App::Application::SetLinksManager(std::make_shared<FakeLinks>()); }
    void TearDown() override { App::Application::SetLinksManager(nullptr); }
};

TEST_F(CaptureErrorsTest, EveryFailureGetsItsTextAndType)
{
    const std::string cards = "Capture cannot start because your graphics card settings are not defined correctly. "
                              "<a href='https://help.example/cards'>Click here</a> to read full troubleshooting "
                              "instructions and get help.";
    const struct
    {
        const char* what;
        std::exception_ptr error;
        std::string description;
        int type;
    } cases[] = {
        {"write, unspecified", failure(Write(ICaptureInfo::NoStream, Write::Unspecified)), unknown, 7},
        {"write, destination", failure(Write(ICaptureInfo::VideoStream, Write::CanNotWrite)), destination, 7},
        {"write, disk full", failure(Write(ICaptureInfo::AudioStream, Write::NoDiskSpace)), "No disk space left.", 7},
        {"write, other reason", failure(Write(ICaptureInfo::NoStream, 3)), "", 0},
        {"read, no stream", failure(ICaptureInfo::ReadException(ICaptureInfo::NoStream)), destination, 10},
        {"read, audio", failure(ICaptureInfo::ReadException(ICaptureInfo::AudioStream)),
            "The selected audio device is not working properly. Try unplugging and reconnecting the device or use a "
            "different device for recording audio.",
            3},
        {"read, video", failure(ICaptureInfo::ReadException(ICaptureInfo::VideoStream)), unknown, 4},
        {"read, other stream", failure(ICaptureInfo::ReadException(5)), "", 0},
        {"area", failure(Controller::InvalidAreaSizeException(ICaptureInfo::VideoStream)),
            "Invalid window size selected. Please reselect capture area.", 6},
        {"output file", failure(Controller::CanNotCreateOutputFileException()), destination, 7},
        {"audio init", failure(Controller::AudioCaptureInitException()), init, 3},
        {"graphics card 1", failure(Controller::BrightloomInitException(ICaptureInfo::VideoStream, 1)), cards, 2},
        {"graphics card 2", failure(Controller::BrightloomInitException(ICaptureInfo::VideoStream, 2)), cards, 2},
        {"video init", failure(Controller::BrightloomInitException(ICaptureInfo::VideoStream, 7)), init, 4},
        {"camera init", failure(Controller::CameraCaptureInitException(ICaptureInfo::VideoStream)), init, 5},
        {"init", failure(Controller::InitException()), init, 1},
        {"controller", failure(Controller::Exception()), capturing, 1},
        {"capture", failure(ICaptureInfo::Exception(ICaptureInfo::AudioStream)), capturing, 1},
        {"project exists", failure(IProject::ProjectAlreadyExistsException(ioPath("/home/u/Videos/Rec 1.mkv"))),
            "The project Rec 1.mkv already exists", 8},
        {"project folder", failure(IProject::CanNotCreateDirForProjectException(ioPath("/x/a.mkv"))), destination, 8},
        {"project file", failure(IProject::CanNotCreateProjectFileException(ioPath("/x/a.mkv"))), destination, 8},
        {"project", failure(IProject::Exception(ioPath("/x/Take 2.mkv"))),
            "Something wrong with the project Take 2.mkv", 8},
        {"codec", failure(Proc::CodecFactoryException("no encoder")), "Can not use a required codec.", 9},
        {"standard", failure(std::runtime_error("boom")), unknown, 10},
        {"not an exception", failure(42), unknown, 10},
        // A source's own failure is mapped by the controller first; unmapped it is unknown.
        {"source read", failure(ICaptureSource::ReadException(ICaptureSource::AudioSource)), unknown, 10},
        {"nothing", std::exception_ptr(), unknown, 10},
    };
    for (const auto& c : cases) {
        const ErrorInfo info = GetErrorInfoFromException(c.error);
        EXPECT_EQ(info.description, c.description) << c.what;
        EXPECT_EQ(info.type, c.type) << c.what;
    }
}

TEST_F(CaptureErrorsTest, ThrownFailuresCarryTheirDescriptionAndStack)
{
    try {
        TARNWELL_THROW(ICaptureInfo::WriteException(ICaptureInfo::VideoStream, Write::NoDiskSpace), "disk full");
    } catch (const Write& error) {
        EXPECT_EQ(error.description(), "disk full");
        EXPECT_EQ(error.GetStreamKind(), ICaptureInfo::VideoStream);
        EXPECT_EQ(error.GetWriteReason(), Write::NoDiskSpace);
        EXPECT_FALSE(error.callStack().empty());
        EXPECT_NE(error.fileName().find("CaptureErrorsTest.cpp"), std::string::npos);
        EXPECT_EQ(GetErrorInfoFromException(std::current_exception()).type, 7);
    }
}

TEST_F(CaptureErrorsTest, MessagesNameTheProject)
{
    EXPECT_EQ(Messages::GetGenericProjectProblemMessage("x.mp4"), "Something wrong with the project x.mp4");
    // The help link is the one the application's links manager gives for the graphics-card key.
    auto const link
        = App::Application::GetLinksManager()->GetLink("INSTRUCTION_FOR_CHANGED_SELECT_VIDEOCARDS_URL_kb_tip");
    EXPECT_TRUE(
        Messages::GetDXGIInitErrorMessage().contains(QString("<a href='%1'>").arg(QString::fromStdString(link))));
}
