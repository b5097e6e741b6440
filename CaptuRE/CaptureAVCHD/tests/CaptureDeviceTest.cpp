#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <testsupport/LogLines.h>
#include <testsupport/TempDir.h>

#include "CaptureDevice.h"

namespace fs = std::filesystem;
using Klipwerk::Test::LogLines;
using Vorlix::RefPtr;
using Vorlix::ioPath;
using Vorlix::CaptuRE::ICaptureSettings;
using Vorlix::CaptuRE::AVCHD::CaptureDevice;
using Vorlix::CaptuRE::AVCHD::CaptureSettings;
using Vorlix::CaptuRE::AVCHD::USBDevice;

namespace {

class CaptureDeviceTest : public Klipwerk::Test::TempDir
{
protected:
    std::string root() const { return path().toStdString(); }

    // Folders end in '/', everything else is a file.
    void lay(const std::vector<std::string>& entries) const
    {
        for (const std::string& entry : entries) {
            const std::string full = root() + "/" + entry;
            if (entry.back() == '/') {
                fs::create_directories(full);
            } else {
                fs::create_directories(fs::path(full).parent_path());
                std::ofstream(full) << "x";
            }
        }
    }

    std::string found(const std::string& name = CaptureDevice::CAPTURE_FILES_FOLDER_NAME) const
    {
        const std::string folder = CaptureDevice::findCaptureFilesFolder(root(), name).string();
        return folder.empty() ? "" : fs::relative(folder, root()).string();
    }

    static std::vector<std::string> names(const std::vector<RefPtr<CaptureSettings>>& files)
    {
        std::vector<std::string> result;
        for (const auto& file : files)
            result.push_back(file->GetDisplayName());
        std::sort(result.begin(), result.end());
        return result;
    }

    USBDevice volume(const std::string& mountPath, const std::string& name = "CAM") const
    {
        return USBDevice(name, mountPath, "", "", "", "", name, root());
    }
};

} // namespace

TEST_F(CaptureDeviceTest, FindsTheFirstFolderOfTheNameInAnyCase)
{
    struct Case
    {
        std::vector<std::string> tree;
        std::string expected;
    };
    const std::vector<Case> cases {
        {{"a/b/c/d/Stream/"}, "a/b/c/d/Stream"},
        {{"STREAM", "x/STREAMS/", "y/stream/"}, "y/stream"},
        {{"PRIVATE/AVCHD/BDMV/CLIPINF/", "stream.MTS"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(root());
        fs::create_directories(root());
        lay(c.tree);
        EXPECT_EQ(found(), c.expected) << c.tree.size();
    }
}

TEST_F(CaptureDeviceTest, OfTwoFoldersTheFirstInWalkOrderWins)
{
    lay({"one/STREAM/", "two/deeper/stream/", "three/Stream/"});
    std::string first;
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        if (entry.is_directory() && (entry.path().filename() == "STREAM" || entry.path().filename() == "stream"
                || entry.path().filename() == "Stream")) {
            first = fs::relative(entry.path(), root()).string();
            break;
        }
    }
    EXPECT_EQ(found(), first);
}

TEST_F(CaptureDeviceTest, SearchLogsItsStartAndEnd)
{
    lay({"a/STREAM/"});
    LogLines log;
    EXPECT_TRUE(CaptureDevice::findCaptureFilesFolder(root() + "/absent", "STREAM").empty());
    EXPECT_TRUE(log.lines(google::GLOG_INFO, "findCaptureFilesFolder").empty());
    CaptureDevice::findCaptureFilesFolder(root(), "STREAM");
    CaptureDevice::findCaptureFilesFolder(root(), "NONE");
    EXPECT_EQ(log.lines(google::GLOG_INFO, "findCaptureFilesFolder"),
        (std::vector<std::string> {"findCaptureFilesFolder start!",
            "findCaptureFilesFolder end=\"" + root() + "/a/STREAM\"", "findCaptureFilesFolder start!",
            "findCaptureFilesFolder end!"}));
}

// A volume is foreign data: a link must not lead the search in circles or off the volume.
TEST_F(CaptureDeviceTest, SymbolicLinksAreNeitherFollowedNorTaken)
{
    const std::string outside = root() + "-outside";
    fs::create_directories(outside + "/STREAM");
    std::ofstream(outside + "/00009.MTS") << "x";
    lay({"vol/loop/", "vol/PRIVATE/STREAM/", "vol/PRIVATE/STREAM/00001.MTS"});
    fs::create_directory_symlink("..", root() + "/vol/loop/up");
    fs::create_directory_symlink(outside, root() + "/vol/away");
    fs::create_directory_symlink(outside + "/STREAM", root() + "/vol/loop/Stream");
    fs::create_symlink(outside + "/00009.MTS", root() + "/vol/PRIVATE/STREAM/00009.MTS");
    ASSERT_EQ(::mkfifo((root() + "/vol/PRIVATE/STREAM/00010.MTS").c_str(), 0600), 0);

    const ioPath folder = CaptureDevice::findCaptureFilesFolder(root() + "/vol", "STREAM");
    EXPECT_EQ(folder.string(), root() + "/vol/PRIVATE/STREAM");
    EXPECT_EQ(names(CaptureDevice::filesInFolder(folder, "MTS")), (std::vector<std::string> {"00001.MTS"}));

    fs::remove_all(root() + "/vol/PRIVATE");
    EXPECT_TRUE(CaptureDevice::findCaptureFilesFolder(root() + "/vol", "STREAM").empty());
    fs::remove_all(outside);
}

TEST_F(CaptureDeviceTest, UnreadableFoldersArePassedOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "every folder is readable to root";
    lay({"a/locked/STREAM/", "b/STREAM/"});
    fs::permissions(root() + "/a/locked", fs::perms::none);
    EXPECT_EQ(found(), "b/STREAM");
    fs::permissions(root() + "/a/locked", fs::perms::owner_all);
}

TEST_F(CaptureDeviceTest, RecordingsAreTheFolderOwnFilesOfTheExtension)
{
    lay({"S/00001.MTS", "S/00002.mts", "S/00003.m2ts", "S/MTS", "S/x.MTS/", "S/sub/00004.MTS"});
    EXPECT_EQ(names(CaptureDevice::filesInFolder(root() + "/S", "MTS")),
        (std::vector<std::string> {"00001.MTS", "00002.mts"}));
    EXPECT_EQ(names(CaptureDevice::filesInFolder(root() + "/S", "")),
        (std::vector<std::string> {"00001.MTS", "00002.mts", "00003.m2ts", "MTS"}));
    EXPECT_TRUE(CaptureDevice::filesInFolder(root() + "/absent", "MTS").empty());
    EXPECT_TRUE(CaptureDevice::filesInFolder(root() + "/S/00001.MTS", "MTS").empty());
    EXPECT_TRUE(CaptureDevice::filesInFolder(ioPath(), "MTS").empty());
}

TEST_F(CaptureDeviceTest, DeviceOffersItsRecordingsAsVideoSettings)
{
    lay({"PRIVATE/AVCHD/BDMV/STREAM/00001.MTS", "PRIVATE/AVCHD/BDMV/STREAM/00002.mts",
        "PRIVATE/AVCHD/BDMV/STREAM/00003.m2ts"});
    LogLines log;
    const RefPtr<CaptureDevice> device = CaptureDevice::Create(volume("/media/ann/CAM", "Ann's camera"), true);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetRefCount(), 1);
    EXPECT_EQ(device->GetDisplayName(), "Ann's camera");
    EXPECT_EQ(device->GetID(), "/media/ann/CAM");
    EXPECT_EQ(device->GetSupportedCaptureType(), 1);
    EXPECT_EQ(device->GetImplName(), "avchd");
    EXPECT_EQ(device->GetPriority(), 0);
    EXPECT_EQ(log.lines(google::GLOG_INFO, "CaptureDevice created"),
        (std::vector<std::string> {"CaptureDevice created with mount path=" + root() + ", and end path=" + root()
            + "/PRIVATE/AVCHD/BDMV/STREAM"}));

    const std::vector<RefPtr<ICaptureSettings>> recordings = device->GetAvailableSettings(1);
    ASSERT_EQ(recordings.size(), 2u);
    for (const auto& [type, expected] : std::vector<std::pair<int, std::size_t>> {{1, 2}, {3, 2}, {2, 0}, {4, 0}, {0, 0}}) {
        const auto settings = device->GetAvailableSettings(type);
        EXPECT_EQ(settings.size(), expected) << type;
        if (expected) {
            EXPECT_EQ(settings, recordings) << "the same objects on every call";
        }
    }
}

TEST_F(CaptureDeviceTest, VolumeWithoutRecordingFolderMakesADeviceOnlyWhenNoneIsRequired)
{
    lay({"DCIM/100/IMG.JPG"});
    EXPECT_FALSE(CaptureDevice::Create(volume("/media/ann/CAM"), true));
    const RefPtr<CaptureDevice> key = CaptureDevice::Create(volume("/media/ann/CAM"), false);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->GetAvailableSettings(1).empty());
}

TEST_F(CaptureDeviceTest, DevicesOfOneMountPathAreEqual)
{
    lay({"STREAM/"});
    const auto a = CaptureDevice::Create(USBDevice("A", "/media/x", "v", "p", "s", "l", "A", root()), true);
    const auto b = CaptureDevice::Create(USBDevice("B", "/media/x", "", "", "", "", "B", root() + "/absent"), false);
    const auto c = CaptureDevice::Create(USBDevice("A", "/media/y", "v", "p", "s", "l", "A", root()), true);
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(*a == *c);
    EXPECT_TRUE(*a != *c);
}
