#pragma once

#include <QString>

#include <memory>

// Where SocialIntegration::Store keeps its entries: the desktop's Secret Service, or, on a desktop that
// has none, an owner-only file. Private to the store and its tests.
namespace SocialIntegration::Detail {

class TokenBackend
{
public:
    enum class Read { Found, Missing, Failed };

    virtual ~TokenBackend() = default;
    virtual Read read(QString const& key, QString& value) = 0;
    // Both report whether the entry now holds the value (is gone).
    virtual bool write(QString const& key, QString const& value) = 0;
    virtual bool remove(QString const& key) = 0;
};

// One entry per key in the Secret Service, through its synchronous calls.
std::unique_ptr<TokenBackend> makeKeyringBackend();
// A JSON file readable by the owner only (0600) in folder, which is created 0700; every write replaces the
// file by an atomic rename, under a lock that other processes respect.
std::unique_ptr<TokenBackend> makeFileBackend(QString const& folder);

// Whether a Secret Service answers (or can be started) on the session bus. A process without a session bus
// has none; nothing is started to find out.
bool secretServiceAvailable();
// The file store's folder for this user: under the application's data location.
QString defaultFileFolder();

// The backend of the process: chosen on first use (the keyring when a Secret Service is there, else the file,
// which is logged once as a warning), or the one installed here (tests; null goes back to choosing).
TokenBackend& backend();
void installBackend(std::unique_ptr<TokenBackend> backend);

} // namespace SocialIntegration::Detail
