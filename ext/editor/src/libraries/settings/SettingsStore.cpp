#include "SettingsStore.h"

#include <libApplication/Application.h>
#include <libApplication/ISettingsManager.h>
#include <libVQtUtil/StringConversion.h>

#include <glog/logging.h>

#include <cstdint>
#include <memory>

namespace SettingsStore {

const QString listSeparator = QStringLiteral("|#|");

namespace {

// Asked anew for every operation and released when it ends.
std::shared_ptr<Vorlix::App::ISettingsManager> store(bool product)
{
    auto manager = product ? Vorlix::App::Application::GetProductSettingsManager()
                           : Vorlix::App::Application::GetSettingsManager();
    if (!manager) {
        LOG_FIRST_N(WARNING, 5) << "No " << (product ? "product" : "application") << " settings store installed";
    }
    return manager;
}

int low32(long long value)
{
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))));
}

} // namespace

void write(const std::string& key, bool value, bool product)
{
    if (auto s = store(product))
        s->SetBool(key, value);
}

void write(const std::string& key, int value, bool product)
{
    if (auto s = store(product))
        s->SetInt(key, value);
}

void write(const std::string& key, const std::string& value, bool product)
{
    if (auto s = store(product))
        s->SetString(key, value);
}

void write(const std::string& key, const QString& value, bool product)
{
    if (auto s = store(product))
        s->SetString(key, Vorlix::Util::QStringToUtf8(value));
}

void write(const std::string& key, const QByteArray& value, bool product)
{
    if (auto s = store(product))
        s->SetVectorByte(key, Vorlix::Util::QByteArrayToVectorByte(value));
}

void write(const std::string& key, const boost::rational<long long>& value, bool product)
{
    if (auto s = store(product)) {
        s->SetInt(key + "_N", low32(value.numerator()));
        s->SetInt(key + "_D", low32(value.denominator()));
    }
}

void write(const std::string& key, const QStringList& value, bool product)
{
    write(key, value.join(listSeparator), product);
}

bool read(const std::string& key, bool defaultValue, bool product)
{
    auto s = store(product);
    return s ? s->GetBool(key, defaultValue) : defaultValue;
}

int read(const std::string& key, int defaultValue, bool product)
{
    auto s = store(product);
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

std::string read(const std::string& key, const std::string& defaultValue, bool product)
{
    auto s = store(product);
    return s ? s->GetString(key, defaultValue) : defaultValue;
}

QString read(const std::string& key, const QString& defaultValue, bool product)
{
    auto s = store(product);
    if (!s)
        return defaultValue;
    return Vorlix::Util::Utf8ToQString(s->GetString(key, Vorlix::Util::QStringToUtf8(defaultValue)));
}

QByteArray read(const std::string& key, const QByteArray&, bool product)
{
    auto s = store(product);
    if (!s)
        return QByteArray();
    return Vorlix::Util::VectorByteToQByteArray(s->GetVectorByte(key, {}));
}

boost::rational<long long> read(const std::string& key, const boost::rational<long long>& defaultValue, bool product)
{
    auto s = store(product);
    if (!s)
        return defaultValue;
    const long long numerator = s->GetInt(key + "_N", low32(defaultValue.numerator()));
    const long long denominator = s->GetInt(key + "_D", low32(defaultValue.denominator()));
    // A zero denominator is no number at all: fall back to the default.
    if (denominator == 0)
        return defaultValue;
    return boost::rational<long long>(numerator, denominator);
}

QStringList read(const std::string& key, const QStringList& defaultValue, bool product)
{
    const QString text = read(key, defaultValue.join(listSeparator), product);
    return text.split(listSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace SettingsStore
