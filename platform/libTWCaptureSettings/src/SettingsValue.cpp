#include "libTWCaptureSettings/SettingsValue.h"

#include <libApplication/ISettingsManager.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace Vorlix::Tarnwell::Detail {

namespace {

bool Has(const App::ISettingsManager* manager, const std::string& key)
{
    return manager && manager->HasKey(key);
}

std::string Text(const App::ISettingsManager* manager, const std::string& key)
{
    return manager->GetString(key, std::string());
}

} // namespace

bool Codec<bool>::Read(const App::ISettingsManager* manager, const std::string& key, const bool& fallback)
{
    return Has(manager, key) ? manager->GetBool(key, fallback) : fallback;
}

void Codec<bool>::Write(App::ISettingsManager* manager, const std::string& key, const bool& value)
{
    if (manager)
        manager->SetBool(key, value);
}

int Codec<int>::Read(const App::ISettingsManager* manager, const std::string& key, const int& fallback)
{
    return Has(manager, key) ? manager->GetInt(key, fallback) : fallback;
}

void Codec<int>::Write(App::ISettingsManager* manager, const std::string& key, const int& value)
{
    if (manager)
        manager->SetInt(key, value);
}

double Codec<double>::Read(const App::ISettingsManager* manager, const std::string& key, const double& fallback)
{
    if (!Has(manager, key))
        return fallback;
    const QString text = QString::fromStdString(Text(manager, key));
    if (text == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : fallback;
}

void Codec<double>::Write(App::ISettingsManager* manager, const std::string& key, const double& value)
{
    if (manager)
        manager->SetString(key, std::isnan(value) ? std::string("nan") : QString::number(value, 'g', 17).toStdString());
}

std::string Codec<std::string>::Read(
    const App::ISettingsManager* manager, const std::string& key, const std::string& fallback)
{
    return Has(manager, key) ? manager->GetString(key, fallback) : fallback;
}

void Codec<std::string>::Write(App::ISettingsManager* manager, const std::string& key, const std::string& value)
{
    if (manager)
        manager->SetString(key, value);
}

QString Codec<QString>::Read(const App::ISettingsManager* manager, const std::string& key, const QString& fallback)
{
    return Has(manager, key) ? QString::fromStdString(Text(manager, key)) : fallback;
}

void Codec<QString>::Write(App::ISettingsManager* manager, const std::string& key, const QString& value)
{
    if (manager)
        manager->SetString(key, value.toStdString());
}

QStringList Codec<QStringList>::Read(
    const App::ISettingsManager* manager, const std::string& key, const QStringList& fallback)
{
    if (!Has(manager, key))
        return fallback;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(Text(manager, key)));
    if (!document.isArray())
        return fallback;
    QStringList list;
    for (const QJsonValue& item : document.array())
        list << item.toString();
    return list;
}

void Codec<QStringList>::Write(App::ISettingsManager* manager, const std::string& key, const QStringList& value)
{
    if (manager)
        manager->SetString(key, QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact).toStdString());
}

QColor Codec<QColor>::Read(const App::ISettingsManager* manager, const std::string& key, const QColor& fallback)
{
    if (!Has(manager, key))
        return fallback;
    const QString text = QString::fromStdString(Text(manager, key));
    return text.isEmpty() ? QColor() : QColor(text);
}

void Codec<QColor>::Write(App::ISettingsManager* manager, const std::string& key, const QColor& value)
{
    if (manager)
        manager->SetString(key, value.isValid() ? value.name(QColor::HexArgb).toStdString() : std::string());
}

QSize Codec<QSize>::Read(const App::ISettingsManager* manager, const std::string& key, const QSize& fallback)
{
    if (!Has(manager, key))
        return fallback;
    const QStringList parts = QString::fromStdString(Text(manager, key)).split(QLatin1Char(','));
    bool okWidth = false;
    bool okHeight = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&okWidth), parts[1].toInt(&okHeight)) : QSize();
    return okWidth && okHeight ? size : fallback;
}

void Codec<QSize>::Write(App::ISettingsManager* manager, const std::string& key, const QSize& value)
{
    if (manager)
        manager->SetString(key, std::to_string(value.width()) + "," + std::to_string(value.height()));
}

QRect Codec<QRect>::Read(const App::ISettingsManager* manager, const std::string& key, const QRect& fallback)
{
    if (!Has(manager, key))
        return fallback;
    const QString text = QString::fromStdString(Text(manager, key));
    // An empty text is the null rectangle ("no area chosen yet").
    if (text.isEmpty())
        return QRect();
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return fallback;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return fallback;
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

void Codec<QRect>::Write(App::ISettingsManager* manager, const std::string& key, const QRect& value)
{
    if (!manager)
        return;
    manager->SetString(key,
        value.isNull() ? std::string()
                       : QStringLiteral("%1,%2,%3,%4")
                             .arg(value.x())
                             .arg(value.y())
                             .arg(value.width())
                             .arg(value.height())
                             .toStdString());
}

QByteArray Codec<QByteArray>::Read(
    const App::ISettingsManager* manager, const std::string& key, const QByteArray& fallback)
{
    return Has(manager, key) ? QByteArray::fromBase64(QByteArray::fromStdString(Text(manager, key))) : fallback;
}

void Codec<QByteArray>::Write(App::ISettingsManager* manager, const std::string& key, const QByteArray& value)
{
    // Window geometry and state are binary: base64 keeps them safe in a text store.
    if (manager)
        manager->SetString(key, value.toBase64().toStdString());
}

std::chrono::microseconds Codec<std::chrono::microseconds>::Read(
    const App::ISettingsManager* manager, const std::string& key, const std::chrono::microseconds& fallback)
{
    if (!Has(manager, key))
        return fallback;
    bool ok = false;
    const qlonglong count = QString::fromStdString(Text(manager, key)).toLongLong(&ok);
    return ok ? std::chrono::microseconds(count) : fallback;
}

void Codec<std::chrono::microseconds>::Write(
    App::ISettingsManager* manager, const std::string& key, const std::chrono::microseconds& value)
{
    if (manager)
        manager->SetString(key, std::to_string(value.count()));
}

} // namespace Vorlix::Tarnwell::Detail
