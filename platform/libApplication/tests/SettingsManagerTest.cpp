#include <libApplication/AlertBox.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QFile>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Vorlix::App::SettingsManager;

namespace {

class AppSettingsManagerTest : public Klipwerk::Test::TempDir
{
};

TEST_F(AppSettingsManagerTest, TypedValuesPersistAndMissingKeysReadAsDefaults)
{
    const QString file = filePath("store.ini");
    {
        auto store = SettingsManager::AtPath(file);
        EXPECT_TRUE(store->GetBool("flag", true));
        EXPECT_EQ(store->GetInt("number", 7), 7);
        EXPECT_EQ(store->GetString("text", "fallback"), "fallback");
        EXPECT_EQ(store->GetVectorByte("bytes", {1, 2}), (std::vector<unsigned char> {1, 2}));

        store->SetBool("flag", false);
        store->SetInt("number", -12);
        store->SetString("text", "Grüße \xff");
        store->SetString("path/with\\slashes", "kept");
        store->SetVectorByte("bytes", {0, 255, 10});
        store->SetString("empty", "");
    }
    // Every write is on disk at once.
    auto reopened = SettingsManager::AtPath(file);
    EXPECT_FALSE(reopened->GetBool("flag", true));
    EXPECT_EQ(reopened->GetInt("number", 0), -12);
    EXPECT_EQ(reopened->GetString("text", ""), "Grüße \xff");
    EXPECT_EQ(reopened->GetString("path/with\\slashes", ""), "kept");
    EXPECT_EQ(reopened->GetVectorByte("bytes", {}), (std::vector<unsigned char> {0, 255, 10}));
    EXPECT_TRUE(reopened->HasKey("empty"));
    EXPECT_EQ(reopened->GetString("empty", "x"), "");
    reopened->Remove("empty");
    EXPECT_FALSE(reopened->HasKey("empty"));
}

TEST_F(AppSettingsManagerTest, NamedStoresLiveInTheConfigurationFolderAndStayInside)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", path().toUtf8());
    EXPECT_EQ(SettingsManager::FilePathForName("vorlix/klipwerk"), path() + "/vorlix/klipwerk.ini");
    EXPECT_EQ(SettingsManager::FilePathForName("../../etc/evil"), path() + "/etc/evil.ini");
    SettingsManager("vorlix/klipwerk").SetInt("x", 1);
    EXPECT_TRUE(QFile::exists(path() + "/vorlix/klipwerk.ini"));
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(AppSettingsManagerTest, ReadsFromWorkerThreadsWhileWriting)
{
    auto store = SettingsManager::AtPath(filePath("threads.ini"));
    store->SetString("folder", "/a");
    std::vector<std::thread> readers;
    std::atomic<int> bad {0};
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            for (int n = 0; n < 200; ++n) {
                const std::string value = store->GetString("folder", "");
                if (value != "/a" && value != "/b")
                    ++bad;
            }
        });
    }
    for (int n = 0; n < 50; ++n)
        store->SetString("folder", n % 2 ? "/a" : "/b");
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(AppAlertBoxTest, GetsExactlyTheFlagsAskedFor)
{
    const Qt::WindowFlags noClose = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    Vorlix::App::AlertBox box(2, "t", "x", QMessageBox::NoButton, nullptr, noClose);
    EXPECT_EQ(box.windowFlags(), noClose);
    EXPECT_EQ(box.Level(), 2);
    EXPECT_EQ(box.icon(), QMessageBox::Warning);
}

TEST(AppApplicationTest, ManagersAreProcessWideWithoutAnApplicationObject)
{
    EXPECT_EQ(Vorlix::App::Application::instance(), nullptr);
    auto store = std::make_shared<SettingsManager>("kw-test-unused");
    Vorlix::App::Application::SetSettingsManager(store);
    EXPECT_EQ(Vorlix::App::Application::GetSettingsManager(), store);
    Vorlix::App::Application::SetSettingsManager(nullptr);
    EXPECT_EQ(Vorlix::App::Application::GetSettingsManager(), nullptr);
}

} // namespace
