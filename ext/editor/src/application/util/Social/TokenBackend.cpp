// Before any Qt header: the GLib headers use the word Qt defines as "signals".
#include <gio/gio.h>

#include "Social/SecretLibrary.h"

#include "Social/TokenBackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <corebase/PrivateFolder.h>

#include <glog/logging.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace SocialIntegration::Detail {

namespace {

// --- Secret Service -----------------------------------------------------------------------------------------

SecretSchema const* schema()
{
    static SecretSchema const value = {"org.vorlix.Klipwerk.SocialToken", SECRET_SCHEMA_NONE,
        {
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &value;
}

// The error's domain and code only: its message may quote what was asked for.
void logFailure(char const* what, GError* error)
{
    LOG(WARNING) << "Token store: keyring " << what << " failed ("
                 << (error ? g_quark_to_string(error->domain) : "unknown") << " " << (error ? error->code : 0) << ")";
    if (error)
        g_error_free(error);
}

class KeyringBackend : public TokenBackend
{
public:
    Read read(QString const& key, QString& value) override
    {
        QByteArray const name = key.toUtf8();
        GError* error = nullptr;
        gchar* secret
            = secretLibrary().secret_password_lookup_sync(schema(), nullptr, &error, "key", name.constData(), nullptr);
        if (error) {
            logFailure("read", error);
            return Read::Failed;
        }
        if (!secret)
            return Read::Missing;
        value = QString::fromUtf8(secret);
        secretLibrary().secret_password_free(secret);
        return Read::Found;
    }

    bool write(QString const& key, QString const& value) override
    {
        QByteArray const name = key.toUtf8();
        QByteArray const secret = value.toUtf8();
        QByteArray const label = "Klipwerk sign-in: " + name;
        GError* error = nullptr;
        gboolean const ok = secretLibrary().secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT,
            label.constData(), secret.constData(), nullptr, &error, "key", name.constData(), nullptr);
        if (error || !ok) {
            logFailure("write", error);
            return false;
        }
        return true;
    }

    bool remove(QString const& key) override
    {
        QByteArray const name = key.toUtf8();
        GError* error = nullptr;
        secretLibrary().secret_password_clear_sync(schema(), nullptr, &error, "key", name.constData(), nullptr);
        if (error) {
            logFailure("removal", error);
            return false;
        }
        return true;
    }
};

// --- owner-only file ----------------------------------------------------------------------------------------

class FileBackend : public TokenBackend
{
public:
    explicit FileBackend(QString folder)
        : m_folder(std::move(folder))
    { }

    Read read(QString const& key, QString& value) override
    {
        Lock lock(*this);
        if (!lock.held)
            return Read::Failed;
        bool ok = false;
        QJsonObject const entries = load(ok);
        if (!ok)
            return Read::Failed;
        if (!entries.contains(key))
            return Read::Missing;
        value = entries.value(key).toString();
        return Read::Found;
    }

    bool write(QString const& key, QString const& value) override
    {
        return change([&](QJsonObject& entries) { entries.insert(key, value); });
    }

    bool remove(QString const& key) override
    {
        return change([&](QJsonObject& entries) { entries.remove(key); });
    }

private:
    // flock on a lock file beside the store: read-modify-write of two processes does not interleave.
    struct Lock
    {
        explicit Lock(FileBackend& backend)
        {
            if (!backend.prepareFolder())
                return;
            QByteArray const path = QFile::encodeName(backend.m_folder + QStringLiteral("/tokens.lock"));
            fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            held = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
        }
        ~Lock()
        {
            if (fd >= 0)
                ::close(fd);
        }
        int fd = -1;
        bool held = false;
    };

    QString filePath() const { return m_folder + QStringLiteral("/tokens.json"); }

    bool prepareFolder()
    {
        // Created private from the start, not made private afterwards.
        if (!QDir().mkpath(QFileInfo(m_folder).absolutePath()))
            return failed("cannot create its folder");
        switch (Vorlix::Core::MakePrivateFolder(QFile::encodeName(m_folder).toStdString())) {
        case Vorlix::Core::PrivateFolder::Ready:
            return true;
        case Vorlix::Core::PrivateFolder::CannotCreate:
            return failed("cannot create its folder");
        case Vorlix::Core::PrivateFolder::NotOwn:
            return failed("its folder is not a folder of this user");
        case Vorlix::Core::PrivateFolder::CannotRestrict:
            break;
        }
        return failed("cannot make its folder private");
    }

    QJsonObject load(bool& ok) const
    {
        ok = true;
        QFile file(filePath());
        if (!file.exists())
            return {};
        if (!file.open(QIODevice::ReadOnly)) {
            ok = false;
            return {};
        }
        QJsonParseError error {};
        QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &error);
        // A damaged file is replaced at the next write; its tokens are lost and the user signs in again.
        return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
    }

    template <typename Edit> bool change(Edit edit)
    {
        Lock lock(*this);
        if (!lock.held)
            return false;
        bool ok = false;
        QJsonObject entries = load(ok);
        if (!ok)
            return failed("cannot read the file");
        edit(entries);
        QByteArray const bytes = QJsonDocument(entries).toJson(QJsonDocument::Compact);
        QByteArray const target = QFile::encodeName(filePath());
        QByteArray temporary = QFile::encodeName(m_folder + QStringLiteral("/.tokens.XXXXXX"));
        int const fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return failed("cannot create a file");
        bool written = ::fchmod(fd, 0600) == 0;
        qint64 done = 0;
        while (written && done < bytes.size()) {
            ssize_t const n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            done += n > 0 ? n : 0;
        }
        written = written && ::fsync(fd) == 0;
        written = ::close(fd) == 0 && written;
        if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
            ::unlink(temporary.constData());
            return failed("cannot write the file");
        }
        return true;
    }

    bool failed(char const* why) const
    {
        LOG(WARNING) << "Token store: the private file store " << why;
        return false;
    }

    QString m_folder;
};

std::unique_ptr<TokenBackend>& installed()
{
    static std::unique_ptr<TokenBackend> value;
    return value;
}

std::unique_ptr<TokenBackend>& chosen()
{
    static std::unique_ptr<TokenBackend> value;
    return value;
}

bool nameKnown(GDBusConnection* bus, char const* method, char const* name)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", method, std::strcmp(method, "NameHasOwner") == 0 ? g_variant_new("(s)", name) : nullptr,
        nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!reply) {
        if (error)
            g_error_free(error);
        return false;
    }
    bool found = false;
    if (std::strcmp(method, "NameHasOwner") == 0) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        found = owned;
    } else {
        GVariantIter* names = nullptr;
        g_variant_get(reply, "(as)", &names);
        gchar const* each = nullptr;
        while (!found && g_variant_iter_next(names, "&s", &each))
            found = std::strcmp(each, name) == 0;
        g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    return found;
}

} // namespace

std::unique_ptr<TokenBackend> makeKeyringBackend()
{
    return std::make_unique<KeyringBackend>();
}

std::unique_ptr<TokenBackend> makeFileBackend(QString const& folder)
{
    return std::make_unique<FileBackend>(folder);
}

bool secretServiceAvailable()
{
    // No session bus address and no bus socket in the runtime folder: there is no bus, and none is launched.
    QByteArray const address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    QByteArray const runtime = qgetenv("XDG_RUNTIME_DIR");
    if (address.isEmpty()) {
        struct stat info
        {
        };
        QByteArray const socket = runtime + "/bus";
        if (runtime.isEmpty() || ::stat(socket.constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
            return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error)
            g_error_free(error);
        return false;
    }
    char const* const name = "org.freedesktop.secrets";
    bool const available = nameKnown(bus, "NameHasOwner", name) || nameKnown(bus, "ListActivatableNames", name);
    g_object_unref(bus);
    return available;
}

QString defaultFileFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/credentials");
}

TokenBackend& backend()
{
    if (installed())
        return *installed();
    if (!chosen()) {
        if (secretServiceAvailable()) {
            chosen() = makeKeyringBackend();
        } else {
            QString const folder = defaultFileFolder();
            LOG(WARNING) << "Token store: no Secret Service on this desktop; sign-in tokens are kept in a file "
                            "readable only by this user, in "
                         << folder.toStdString();
            chosen() = makeFileBackend(folder);
        }
    }
    return *chosen();
}

void installBackend(std::unique_ptr<TokenBackend> backend)
{
    installed() = std::move(backend);
}

} // namespace SocialIntegration::Detail
