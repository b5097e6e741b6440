// The token store: the Secret Service under a private session bus, the owner-only file where there is
// none, and tokens that earlier versions left in plain text in the product settings.
// Before any Qt header: the GLib headers use the word Qt defines as "signals".
#include "Social/SecretLibrary.h"

#include "LogCapture.h"
#include "Social/SocialIntegration.h"
#include "Social/TokenBackend.h"
#include "SocialTestSupport.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/stat.h>

using namespace Klipwerk::Test;
using SocialIntegration::Store;
using SocialIntegration::Detail::TokenBackend;
namespace Detail = SocialIntegration::Detail;

namespace {

struct Entry
{
    char const* key;
    char const* value;
};
Entry const kEntries[] = {
    {"youtube_oauth2_refresh_token", "fake-refresh-Store-Tk1"},
    {"a key with spaces/slashes:colons", "ünïcode ✓ and \"quotes\"\nand a line"},
    {"short", "fake-short-Sv7"},
};

bool secretLibraryLoaded()
{
    void* handle = dlopen(KW_SECRET_SONAME, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

mode_t modeOf(QString const& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Writes, reads back, replaces and removes the entries; keys never stored give the default.
void checkRoundTrip(Store& store)
{
    for (Entry const& e : kEntries) {
        LogCapture::addSecret(e.value);
        store.setValue(QString::fromUtf8(e.key), QString::fromUtf8(e.value));
    }
    for (Entry const& e : kEntries)
        EXPECT_EQ(store.value(QString::fromUtf8(e.key), QStringLiteral("default")), QString::fromUtf8(e.value))
            << e.key;
    store.setValue(QStringLiteral("short"), QStringLiteral("replaced"));
    EXPECT_EQ(store.value(QStringLiteral("short")), QStringLiteral("replaced"));
    store.setValue(QStringLiteral("short"), QString());
    EXPECT_EQ(store.value(QStringLiteral("short"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_EQ(store.value(QStringLiteral("never stored"), QStringLiteral("default")), QStringLiteral("default"));
    EXPECT_EQ(store.value(QStringLiteral("never stored"), QString()), QString());
}

// A plain token of an earlier version is read once from the product settings, then only from the store.
void checkLegacyMove(Store& store, QString const& iniPath)
{
    QByteArray const secret = "fake-legacy-access-Pl4in";
    LogCapture::addSecret(secret);
    auto settings = Vorlix::App::SettingsManager::AtPath(iniPath);
    Vorlix::App::Application::SetProductSettingsManager(settings);
    settings->SetString("youtube_oauth2_access_token", secret.toStdString());
    settings->SetString("unrelated", "kept");
    settings->SetString("stale_plain_copy", "fake-stale-plain-Zz9");
    LogCapture::addSecret("fake-stale-plain-Zz9");

    EXPECT_EQ(
        store.value(QStringLiteral("youtube_oauth2_access_token"), QStringLiteral("d")), QString::fromLatin1(secret));
    EXPECT_FALSE(settings->HasKey("youtube_oauth2_access_token"));
    // Written through to disk: a new reader of the file does not see it either.
    EXPECT_FALSE(Vorlix::App::SettingsManager::AtPath(iniPath)->HasKey("youtube_oauth2_access_token"));
    EXPECT_EQ(
        store.value(QStringLiteral("youtube_oauth2_access_token"), QStringLiteral("d")), QString::fromLatin1(secret));
    // A new value replaces a plain copy of the same key.
    store.setValue(QStringLiteral("stale_plain_copy"), QStringLiteral("fake-new-value-Nw2"));
    LogCapture::addSecret("fake-new-value-Nw2");
    EXPECT_FALSE(settings->HasKey("stale_plain_copy"));
    EXPECT_TRUE(settings->HasKey("unrelated"));

    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(LogCapture::leaksIn(ini.readAll()).isEmpty()) << "a token is still in the product settings";
    Vorlix::App::Application::SetProductSettingsManager(nullptr);
}

class TokenStore : public TempDir
{
protected:
    void SetUp() override
    {
        folder = filePath(QStringLiteral("data/credentials"));
        Detail::installBackend(Detail::makeFileBackend(folder));
    }
    void TearDown() override
    {
        Detail::installBackend(nullptr);
        Vorlix::App::Application::SetProductSettingsManager(nullptr);
    }
    QString folder;
};

TEST_F(TokenStore, FileStoreIsPrivateAndSharedWithAnotherProcess)
{
    Store store;
    checkRoundTrip(store);
    checkLegacyMove(store, filePath(QStringLiteral("product.ini")));

    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_EQ(modeOf(folder + QStringLiteral("/tokens.json")), mode_t(0600));
    // Every write went through a temporary file renamed into place; none is left behind.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList {QStringLiteral("tokens.json"), QStringLiteral("tokens.lock")}));
    QFile file(folder + QStringLiteral("/tokens.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("fake-refresh-Store-Tk1"));

    // Another process on the same folder reads these entries and adds one that this one then reads.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KW_SOCIAL_FOLDER"), folder);
    ChildRun const child
        = runChild(QStringLiteral("TokenStoreChild.ReadsAndWritesTheSharedFile"), QStringLiteral("file"), environment);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    EXPECT_EQ(store.value(QStringLiteral("from the other process")), QStringLiteral("fake-child-value-Ch3"));
}

TEST(TokenStoreChild, ReadsAndWritesTheSharedFile)
{
    if (childRole() != QLatin1String("file"))
        GTEST_SKIP() << "runs inside FileStoreIsPrivateAndSharedWithAnotherProcess";
    Detail::installBackend(Detail::makeFileBackend(qEnvironmentVariable("KW_SOCIAL_FOLDER")));
    Store store;
    EXPECT_EQ(store.value(QString::fromUtf8(kEntries[0].key)), QString::fromUtf8(kEntries[0].value));
    EXPECT_EQ(store.value(QString::fromUtf8(kEntries[1].key)), QString::fromUtf8(kEntries[1].value));
    LogCapture::addSecret("fake-child-value-Ch3");
    store.setValue(QStringLiteral("from the other process"), QStringLiteral("fake-child-value-Ch3"));
    Detail::installBackend(nullptr);
}

class FailingBackend : public TokenBackend
{
public:
    Read read(QString const&, QString&) override
    {
        ++calls;
        return Read::Failed;
    }
    bool write(QString const&, QString const&) override
    {
        ++calls;
        return false;
    }
    bool remove(QString const&) override
    {
        ++calls;
        return false;
    }
    int calls = 0;
};

TEST_F(TokenStore, FailingKeyringGivesTheDefaultAndWritesNowhere)
{
    auto failing = std::make_unique<FailingBackend>();
    FailingBackend* backend = failing.get();
    Detail::installBackend(std::move(failing));
    QString const iniPath = filePath(QStringLiteral("product.ini"));
    auto settings = Vorlix::App::SettingsManager::AtPath(iniPath);
    Vorlix::App::Application::SetProductSettingsManager(settings);
    settings->SetString("youtube_oauth2_refresh_token", "fake-legacy-refresh-Fk5");
    LogCapture::addSecret("fake-legacy-refresh-Fk5");
    QByteArray const before = [&] {
        QFile f(iniPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    Store store;
    EXPECT_EQ(store.value(QStringLiteral("youtube_oauth2_refresh_token"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(store.value(QStringLiteral("youtube_oauth2_refresh_token"), QString()), QString());
    store.setValue(QStringLiteral("youtube_oauth2_access_token"), QStringLiteral("fake-access-Fk6"));
    EXPECT_GT(backend->calls, 0);
    QFile after(iniPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "the product settings changed";
    EXPECT_FALSE(QFileInfo::exists(folder)) << "a file store was written";
    EXPECT_FALSE(QFileInfo::exists(Detail::defaultFileFolder()));
}

TEST_F(TokenStore, WithoutASecretServiceTheDataLocationFileIsUsedAndSaidOnce)
{
    // A process with no session bus at all, and a data location of its own.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QDir().mkpath(filePath(QStringLiteral("runtime")));
    ::chmod(QFile::encodeName(filePath(QStringLiteral("runtime"))).constData(), 0700);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), filePath(QStringLiteral("share")));
    ChildRun const child = runChild(
        QStringLiteral("TokenStoreChild.FallsBackToThePrivateFile"), QStringLiteral("fallback"), environment);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    EXPECT_EQ(child.output.count("no Secret Service"), 1) << child.output.toStdString();
    QDir const share(filePath(QStringLiteral("share")));
    QStringList const stores = share.entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(stores.size(), 1);
    QString const credentials = share.filePath(stores.first() + QStringLiteral("/credentials"));
    EXPECT_EQ(modeOf(credentials), mode_t(0700));
    EXPECT_EQ(modeOf(credentials + QStringLiteral("/tokens.json")), mode_t(0600));
}

TEST(TokenStoreChild, FallsBackToThePrivateFile)
{
    if (childRole() != QLatin1String("fallback"))
        GTEST_SKIP() << "runs inside WithoutASecretServiceTheDataLocationFileIsUsedAndSaidOnce";
    EXPECT_FALSE(Detail::secretServiceAvailable());
    Store store;
    checkRoundTrip(store);
    EXPECT_TRUE(QFileInfo::exists(Detail::defaultFileFolder() + QStringLiteral("/tokens.json")));
}

// The Secret Service client and the libraries it pulls in stay out of a process until the keyring is used.
TEST(TokenStoreKeyring, OpensItsLibraryAtTheFirstUseNotWhenMade)
{
    // In a process of its own: other tests of this one may have used the keyring before.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            bool const atStart = secretLibraryLoaded();
            std::unique_ptr<TokenBackend> keyring = Detail::makeKeyringBackend();
            bool const whenMade = secretLibraryLoaded();
            // There is no session bus here: the read fails, after the library was opened.
            QString value;
            bool const failed = keyring->read(QStringLiteral("key"), value) == TokenBackend::Read::Failed;
            std::fprintf(stderr, "loaded at start %d, when made %d, after a failed read (%d) %d\n", int(atStart),
                int(whenMade), int(failed), int(secretLibraryLoaded()));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "loaded at start 0, when made 0, after a failed read \\(1\\) 1");
}

TEST_F(TokenStore, KeyringHoldsOneEntryPerKeyUnderASessionBus)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    // A private bus with a keyring daemon unlocked with a throw-away password, in a home of its own.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QString const home = filePath(QStringLiteral("home"));
    QString const runtime = filePath(QStringLiteral("keyring-runtime"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("KW_SOCIAL_INI"), filePath(QStringLiteral("product.ini")));
    QStringList const wrapper {QStringLiteral("dbus-run-session"), QStringLiteral("--"), QStringLiteral("sh"),
        QStringLiteral("-c"),
        QStringLiteral("printf throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 "
                       "|| exit 77; exec \"$@\""),
        QStringLiteral("sh")};
    ChildRun const child
        = runChild(QStringLiteral("TokenStoreChild.UsesTheKeyring"), QStringLiteral("keyring"), environment, wrapper);
    if (child.exitCode == 77 || child.output.contains("KW_NO_KEYRING"))
        GTEST_SKIP() << "the keyring daemon could not start: " << child.output.toStdString();
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.local/share/") + QCoreApplication::applicationName()
        + QStringLiteral("/credentials")));
}

TEST(TokenStoreChild, UsesTheKeyring)
{
    if (childRole() != QLatin1String("keyring"))
        GTEST_SKIP() << "runs inside KeyringHoldsOneEntryPerKeyUnderASessionBus";
    if (!Detail::secretServiceAvailable()) {
        std::puts("KW_NO_KEYRING");
        GTEST_SKIP() << "no Secret Service on the private bus";
    }
    Store store;
    checkRoundTrip(store);
    checkLegacyMove(store, qEnvironmentVariable("KW_SOCIAL_INI"));
    EXPECT_FALSE(QFileInfo::exists(Detail::defaultFileFolder())) << "the file store was used beside the keyring";

    // The entry is in the keyring itself, one per key.
    static SecretSchema const schema = {"org.vorlix.Klipwerk.SocialToken", SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}, 0, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr};
    GError* error = nullptr;
    gchar* secret = Detail::secretLibrary().secret_password_lookup_sync(
        &schema, nullptr, &error, "key", kEntries[0].key, nullptr);
    ASSERT_EQ(error, nullptr);
    ASSERT_NE(secret, nullptr);
    EXPECT_STREQ(secret, kEntries[0].value);
    Detail::secretLibrary().secret_password_free(secret);
}

} // namespace
