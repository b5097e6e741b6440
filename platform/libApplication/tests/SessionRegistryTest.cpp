#include <libApplication/ISettingsManagerObserver.h>
#include <libApplication/SessionRegistry.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

using Vorlix::App::SessionRegistry;
using Vorlix::App::SettingsManager;

namespace {

class AppSessionRegistryTest : public Klipwerk::Test::TempDir
{
protected:
    QString folder() const { return filePath("sessions"); }

    // The marker a session of a process that is gone leaves behind, written at `written`.
    void plantLeftover(QString const& name, QDateTime const& written)
    {
        static const qint64 gone = [] {
            QProcess process;
            process.start("true", QStringList());
            process.waitForStarted();
            const qint64 pid = process.processId();
            process.waitForFinished();
            return pid;
        }();
        QDir().mkpath(folder());
        QFile file(folder() + "/" + name + ".session");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QString("%1\nklipwerk\n%2\n").arg(gone).arg(QSysInfo::machineHostName()).toUtf8());
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }

    QStringList markers() const { return QDir(folder()).entryList({"*.session"}, QDir::Files, QDir::Name); }
};

TEST_F(AppSessionRegistryTest, LeftoverMarkersAreCrashedSessionsOldestFirstReportedOnce)
{
    const QString a = "00000000-0000-4000-8000-00000000000a";
    const QString b = "00000000-0000-4000-8000-00000000000b";
    const QString c = "00000000-0000-4000-8000-00000000000c";
    const QDateTime now = QDateTime::currentDateTime();
    plantLeftover(c, now.addSecs(-300));
    plantLeftover(a, now.addSecs(-100));
    plantLeftover(b, now.addSecs(-200));
    plantLeftover("not-a-session", now.addSecs(-400));

    SessionRegistry registry(folder());
    EXPECT_EQ(registry.CrashedSessions(), QStringList({c, b, a}));
    const QString id = registry.SessionId();
    EXPECT_FALSE(QUuid(id).isNull());
    EXPECT_EQ(registry.SessionId(), id);
    // Only this session's marker is left (and the file that names no session).
    EXPECT_EQ(markers(), QStringList({id + ".session", "not-a-session.session"}));

    registry.End();
    EXPECT_EQ(markers(), QStringList({"not-a-session.session"}));
    SessionRegistry next(folder());
    EXPECT_TRUE(next.CrashedSessions().isEmpty());
    EXPECT_NE(next.SessionId(), id);
}

TEST_F(AppSessionRegistryTest, ASessionStillRunningIsNoCrash)
{
    SessionRegistry running(folder());
    const QString id = running.SessionId();
    SessionRegistry second(folder());
    EXPECT_TRUE(second.CrashedSessions().isEmpty());
    EXPECT_TRUE(markers().contains(id + ".session"));
}

class Recorder : public Vorlix::App::ISettingsManagerObserver
{
public:
    void SettingChangedBool(const std::string& key, bool, std::optional<bool>) override { add("bool " + key); }
    void SettingChangedInt(const std::string& key, int, std::optional<int>) override { add("int " + key); }
    void SettingChangedString(const std::string& key, const std::string&, std::optional<std::string>) override
    {
        add("string " + key);
    }
    void SettingChangedByteArray(
        const std::string& key, const std::vector<unsigned char>&, std::optional<std::vector<unsigned char>>) override
    {
        add("bytes " + key);
    }
    void SettingChangedInt64(const std::string& key, long long, std::optional<long long>) override
    {
        add("int64 " + key);
    }
    void SettingChangedDouble(const std::string& key, double, std::optional<double>) override { add("double " + key); }

    std::vector<std::string> seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

private:
    void add(std::string call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(std::move(call));
    }
    std::mutex mutex;
    std::vector<std::string> calls;
};

TEST_F(AppSessionRegistryTest, SettingsObserversHearWritesFromAnyThreadUntilUnregistered)
{
    auto store = SettingsManager::AtPath(filePath("store.ini"));
    Recorder recorder;
    store->RegisterObserver(&recorder);
    store->RegisterObserver(&recorder);
    std::thread writer([&] {
        store->SetBool("flag", true);
        store->SetInt("number", 3);
        store->SetString("text", "x");
        store->SetVectorByte("bytes", {1});
    });
    writer.join();
    // Each write is told once, after it is stored.
    EXPECT_EQ(recorder.seen(), (std::vector<std::string> {"bool flag", "int number", "string text", "bytes bytes"}));
    EXPECT_EQ(store->GetInt("number", 0), 3);

    store->UnregisterObserver(&recorder);
    store->SetBool("flag", false);
    EXPECT_EQ(recorder.seen().size(), 4u);
}

} // namespace
