#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <TWIntegration/FormatFile.h>
#include <mediahub/MediaFile.h>

#include "Capture/CaptureController.h"
#include "Capture/CaptureGraphBuilder/CaptureGraphBuilders.h"
#include "Capture/ErrorInfo.h"
#include "Capture/FolderProject.h"
#include "MuxerFactory/MuxerFactory.h"
#include "RecordingSupport.h"

extern char** environ;

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace Vorlix::Tarnwell::Testing;

namespace {

// A file output that the test controls: it may refuse to open, report a full device after a number
// of bytes, or kill the process once its first write (the header) is on disk.
class TestOutput final : public RefCountImpl<Proc::IDataOutputStream>
{
public:
    struct Behaviour
    {
        int openError = 0;
        long long bytesUntilFull = -1;
        bool killAfterFirstWrite = false;
    };

    TestOutput(std::string path, Behaviour behaviour)
        : m_path(std::move(path))
        , m_behaviour(behaviour)
    { }
    ~TestOutput() override { Close(); }

    std::string GetPath() const override { return m_path; }
    int Open() override
    {
        if (m_behaviour.openError)
            return -m_behaviour.openError;
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return m_fd < 0 ? -errno : 0;
    }
    int Write(const std::uint8_t* data, int size) override
    {
        if (m_behaviour.bytesUntilFull >= 0 && m_written + size > m_behaviour.bytesUntilFull)
            return -ENOSPC;
        int done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, static_cast<std::size_t>(size - done));
            if (n < 0)
                return -errno;
            done += static_cast<int>(n);
        }
        m_written += size;
        if (m_behaviour.killAfterFirstWrite)
            ::kill(::getpid(), SIGKILL);
        return size;
    }
    std::int64_t Seek(std::int64_t offset, int whence) override
    {
        const off_t at = ::lseek(m_fd, offset, whence);
        return at < 0 ? -errno : at;
    }
    void Close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    std::string m_path;
    Behaviour m_behaviour;
    int m_fd = -1;
    long long m_written = 0;
};

std::shared_ptr<MuxerFactory> muxersWith(const std::string& container, TestOutput::Behaviour behaviour)
{
    MuxerFactory::Platform platform;
    platform.outputs = [behaviour](const ioPath& path) -> RefPtr<Proc::IDataOutput> {
        return new TestOutput(path.string(), behaviour);
    };
    return std::make_shared<MuxerFactory>(container, platform);
}

std::shared_ptr<CaptureGraphBuilderFactory> builderFactory(
    const std::shared_ptr<IMuxerFactory>& muxers, const std::string& container,
    std::shared_ptr<ICaptureSourceFactory> sources = std::make_shared<SyntheticSourceFactory>())
{
    EncoderFactory::Platform platform;
    platform.container = container;
    return std::make_shared<CaptureGraphBuilderFactory>(std::make_shared<CaptureGeneralSettings>(), muxers,
        std::make_shared<EncoderFactory>(platform), std::move(sources));
}

std::vector<Provider> screenAndSound()
{
    return {screenProvider("screen", 320, 240), audioProvider(DeviceType::SystemAudio, "system", "System audio")};
}

// The first failure the observers hear of.
class FirstError : public CaptureControllerObserver
{
public:
    void OnCaptureError(const std::exception_ptr& error) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_error)
            m_error = error;
        m_arrived.notify_all();
    }
    // Null when none came within a minute (a hang, not a slow machine).
    std::exception_ptr Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived.wait_for(lock, std::chrono::minutes(1), [this] { return m_error != nullptr; });
        return m_error;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::exception_ptr m_error;
};

// A project writing every output to one given path.
class FixedOutputProject : public IProject
{
public:
    FixedOutputProject(ioPath folder, ioPath output)
        : m_folder(std::move(folder))
        , m_output(std::move(output))
    { }
    ioPath GetPath() const override { return m_folder / "project.twp"; }
    ioPath GetOutputPath(OutputKind, const std::string&) const override { return m_output; }
    std::int64_t GetSize() const override { return 0; }
    void Remove(bool) override { }

private:
    ioPath m_folder;
    ioPath m_output;
};

// Records until the first failure reaches the observers, then stops; null when none came.
std::exception_ptr recordUntilFailure(
    const std::shared_ptr<ICaptureGraphBuilderFactory>& factory, const std::shared_ptr<IProject>& project)
{
    CaptureController controller(factory);
    FirstError observer;
    controller.RegisterEventHandler(&observer);
    CaptureSettings settings;
    settings.audio.quality = 5;
    controller.Initialize(project, settings, screenAndSound());
    controller.StartCapture();
    const std::exception_ptr error = observer.Wait();
    controller.StopCapture();
    controller.UnregisterEventHandler(&observer);
    return error;
}

std::int32_t writeReasonOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ICaptureInfo::WriteException& e) {
        return e.GetWriteReason();
    } catch (...) {
        return -1;
    }
}

} // namespace

// Outputs that fail at the header, in the middle and at once (the full device node), and one that
// cannot be created: observers hear the write failure with its reason, and the stop still ends.
TEST(RecordingFullDisk, WriteFailuresReachObserversWithTheirReason)
{
    QTemporaryDir dir;
    const ioPath folder(dir.path().toStdString());
    const struct
    {
        const char* name;
        std::string container;
        TestOutput::Behaviour behaviour;
        bool deviceFull;
        std::int32_t reason;
    } cases[] = {
        {"full at the header", "matroska", {0, 0, false}, false, ICaptureInfo::WriteException::NoDiskSpace},
        {"full after 64 KiB", "matroska", {0, 65536, false}, false, ICaptureInfo::WriteException::NoDiskSpace},
        {"mp4 full after 64 KiB", "mp4", {0, 65536, false}, false, ICaptureInfo::WriteException::NoDiskSpace},
        {"full device", "matroska", {}, true, ICaptureInfo::WriteException::NoDiskSpace},
        {"not creatable", "mp4", {EACCES, -1, false}, false, ICaptureInfo::WriteException::CanNotWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.deviceFull && ::access("/dev/full", W_OK) != 0) {
            ADD_FAILURE() << "/dev/full is not writable here";
            continue;
        }
        std::shared_ptr<IMuxerFactory> muxers
            = c.deviceFull ? std::make_shared<MuxerFactory>(c.container) : muxersWith(c.container, c.behaviour);
        std::shared_ptr<IProject> project = c.deviceFull
            ? std::shared_ptr<IProject>(std::make_shared<FixedOutputProject>(folder, ioPath("/dev/full")))
            : std::shared_ptr<IProject>(std::make_shared<FolderProject>(folder, c.container == "mp4" ? "mp4" : "mkv"));
        const std::exception_ptr error = recordUntilFailure(builderFactory(muxers, c.container), project);
        ASSERT_TRUE(error);
        EXPECT_EQ(writeReasonOf(error), c.reason);
        const ErrorInfo info = GetErrorInfoFromException(error);
        EXPECT_EQ(info.type, ErrorInfo::OutputFile);
        EXPECT_EQ(info.type, 7);
        if (c.reason == ICaptureInfo::WriteException::NoDiskSpace) {
            EXPECT_EQ(info.description, "No disk space left.");
        }
    }
}

namespace {

constexpr const char* KillVariable = "KW_RECORDING_KILL";
constexpr double FrameRate = 30;
constexpr int Gop = 25;
// How much of the recording before the kill a killed recorder may lose: a group of pictures (the
// cluster or fragment being filled) and half a second, in seconds.
constexpr double Allowance = Gop / FrameRate + 0.5;

// The end of the last decoded frame of a stream ("v" or "a"), in seconds; -1 when none decodes.
double decodedEnd(const std::string& path, const char* stream)
{
    const std::string out = commandOutput(std::string("ffprobe -v error -select_streams ") + stream
        + " -show_entries frame=pts_time,duration_time -of csv=p=0 " + Testing::quoted(path) + " 2>/dev/null");
    std::istringstream lines(out);
    std::string line;
    double end = -1;
    while (std::getline(lines, line)) {
        double pts = 0;
        double duration = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &pts, &duration) >= 1)
            end = std::max(end, pts + duration);
    }
    return end;
}

// Whether both streams of the file decode up to the allowance before a kill at `killed` seconds.
bool holdsAllButTheAllowance(const std::string& path, double killed)
{
    return decodedEnd(path, "v") >= killed - Allowance && decodedEnd(path, "a") >= killed - Allowance;
}

// The screen chain with a hook on the encoder's reads: the process dies as frame `killAt` is taken.
class KillingVideo final : public RefCountImpl<CaptureSourceProxy<IBrightloomSource>>
{
public:
    KillingVideo(const SP<IBrightloomSource>& source, int killAt, std::string output)
        : RefCountImpl<CaptureSourceProxy<IBrightloomSource>>(source)
        , m_killAt(killAt)
        , m_output(std::move(output))
    { }
    RefPtr<Proc::IDataVideo> Read() override
    {
        RefPtr<Proc::IDataVideo> frame = source()->Read();
        if (frame && ++m_read > m_killAt && m_killAt >= 0) {
            const long long killedUs = frame->GetTimeStamp();
            // The file is written on threads of their own, as far behind the encoder as a loaded machine
            // holds them up: the kill comes once what the file is to hold has reached it. The bound only
            // catches a writer that never gets there.
            if (killedUs / 1e6 > Allowance) {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!holdsAllButTheAllowance(m_output, killedUs / 1e6) && std::chrono::steady_clock::now() < giveUp)
                    continue;
            }
            // Where the kill lies on the recording's time line, for the parent.
            std::printf("KILLED_AT_US=%lld\n", killedUs);
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        }
        return frame;
    }
    QRect GetCapturingRect() const override { return source()->GetCapturingRect(); }

private:
    int m_killAt;
    std::string m_output;
    int m_read = 0;
};

class KillingSources : public SyntheticSourceFactory
{
public:
    KillingSources(int killAt, std::string output)
        : m_killAt(killAt)
        , m_output(std::move(output))
    { }
    SP<IBrightloomSource> CreateVideoCaptureSource(const Provider& provider, const Context& context) override
    {
        return new KillingVideo(
            SyntheticSourceFactory::CreateVideoCaptureSource(provider, context), m_killAt, m_output);
    }

private:
    int m_killAt;
    std::string m_output;
};

struct ChildRun
{
    bool killed = false;
    long long killedAtUs = 0;
};

// Runs this test program's child recording and waits for its end.
ChildRun runChild(const std::string& container, const std::string& folder, int killAt)
{
    const std::string setting = std::string(KillVariable) + "=" + container + ";" + folder + ";" + std::to_string(killAt);
    std::vector<std::string> environment {setting};
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind(KillVariable, 0) != 0)
            environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string out = folder + "/child.out";
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    self.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    std::string argument = "--gtest_filter=RecordingKillChild.Records";
    char* argv[] = {self.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildRun run;
    if (spawned != 0)
        return run;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const std::string printed = commandOutput("cat " + Testing::quoted(out));
    const auto at = printed.find("KILLED_AT_US=");
    if (at != std::string::npos)
        run.killedAtUs = std::atoll(printed.c_str() + at + 13);
    return run;
}

class RecordingKill : public ::testing::TestWithParam<const char*>
{ };

} // namespace

// The child side: records until it kills itself where its environment says.
TEST(RecordingKillChild, Records)
{
    const char* setting = std::getenv(KillVariable);
    if (!setting)
        GTEST_SKIP() << "runs as the child of the kill test";
    std::istringstream fields(setting);
    std::string container;
    std::string folder;
    std::string killAt;
    std::getline(fields, container, ';');
    std::getline(fields, folder, ';');
    std::getline(fields, killAt, ';');
    const int frame = std::atoi(killAt.c_str());
    TestOutput::Behaviour behaviour;
    // -1: as soon as the header is on disk.
    behaviour.killAfterFirstWrite = frame < 0;
    auto project = std::make_shared<FolderProject>(ioPath(folder), container == "mp4" ? "mp4" : "mkv");
    const std::string output = project->GetOutputPath(IProject::VideoOutput, "primary").string();
    CaptureController controller(
        builderFactory(muxersWith(container, behaviour), container, std::make_shared<KillingSources>(frame, output)));
    CaptureSettings settings;
    settings.audio.quality = 5;
    settings.video.frameRate = FrameRate;
    controller.Initialize(project, settings, screenAndSound());
    controller.StartCapture();
    // The kill comes from the chain; this is only a bound.
    std::this_thread::sleep_for(std::chrono::seconds(30));
    ADD_FAILURE() << "not killed";
}

// A recorder killed as its header reaches the file, around a key frame, in the middle of a group of
// pictures and at a seeded moment leaves a file that opens, decodes up to shortly before the kill and
// holds the capture metadata.
TEST_P(RecordingKill, TheFileSurvivesAKilledRecorder)
{
    const std::string container = GetParam();
    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    const int seeded = std::uniform_int_distribution<int>(1, 3 * Gop)(random);
    const struct
    {
        const char* name;
        int frame;
    } moments[] = {{"header", -1}, {"before a key frame", 2 * Gop - 1}, {"after a key frame", 2 * Gop + 1},
        {"mid-GOP", 2 * Gop + Gop / 2}, {"seeded", seeded}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(std::string(moment.name) + " (frame " + std::to_string(moment.frame) + ", seed "
            + std::to_string(seed) + ")");
        QTemporaryDir dir;
        const ChildRun run = runChild(container, dir.path().toStdString(), moment.frame);
        ASSERT_TRUE(run.killed);
        const std::string path = dir.path().toStdString() + (container == "mp4" ? "/primary.mp4" : "/primary.mkv");
        const double killed = run.killedAtUs / 1e6;
        // The header waits for the first cluster or fragment: killed before it, the file is empty,
        // and so little was recorded that nothing beyond the allowance is lost.
        if (QFileInfo(QString::fromStdString(path)).size() == 0) {
            EXPECT_GE(moment.frame, 0);
            EXPECT_LE(killed, Allowance);
            continue;
        }
        RefPtr<Proc::IStreamReader> reader;
        try {
            reader = Proc::OpenMediaFile(path);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "does not open: " << e.what();
            continue;
        }
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->GetStreamCount(), 2);
        EXPECT_EQ(reader->GetFormatFile()->GetVorlixSpecificMetadata(), screenAndSoundMetadata());
        // Both streams decode up to a group of pictures and half a second before the kill.
        EXPECT_GT(decodedEnd(path, "v"), 0);
        EXPECT_GT(decodedEnd(path, "a"), 0);
        if (moment.frame < 0)
            continue;
        EXPECT_GE(decodedEnd(path, "v"), killed - Allowance) << "killed at " << killed;
        EXPECT_GE(decodedEnd(path, "a"), killed - Allowance) << "killed at " << killed;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, RecordingKill, ::testing::Values("matroska", "mp4"));

namespace {

constexpr const char* TmpfsVariable = "KW_RECORDING_TMPFS";

} // namespace

// The child side of the tmpfs test: records into its (nearly full) folder until the device is full;
// exits 0 when the observers heard of it as a full disk.
TEST(RecordingTmpfsChild, Records)
{
    const char* folder = std::getenv(TmpfsVariable);
    if (!folder)
        GTEST_SKIP() << "runs as the child of the tmpfs test";
    const std::exception_ptr error = recordUntilFailure(builderFactory(std::make_shared<MkvMuxerFactory>(), "matroska"),
        std::make_shared<FolderProject>(ioPath(folder), "mkv"));
    const bool full = error && writeReasonOf(error) == ICaptureInfo::WriteException::NoDiskSpace
        && GetErrorInfoFromException(error).description == "No disk space left.";
    std::fflush(stdout);
    std::_Exit(full ? 0 : 1);
}

// A real file system that fills up: a 2 MiB tmpfs, mounted in a mount namespace of the child's own
// and nearly filled beforehand.
TEST(RecordingFullDisk, ASmallTmpfsFillsUpDuringTheRecording)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    if (std::system("unshare -m true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no private mount namespace here";
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(static_cast<std::size_t>(length));
    const std::string folder = mountPoint.path().toStdString();
    const std::string script = "mount --make-rprivate / && mount -t tmpfs -o size=2m tmpfs " + Testing::quoted(folder)
        + " && head -c 1900000 /dev/zero > " + Testing::quoted(folder + "/filler") + " && " + TmpfsVariable + "="
        + Testing::quoted(folder) + " exec " + Testing::quoted(self)
        + " --gtest_filter=RecordingTmpfsChild.Records >/dev/null 2>&1";
    const int status = std::system(("unshare -m sh -c " + Testing::quoted(script)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full tmpfs did not reach the observers as a full disk";
}
