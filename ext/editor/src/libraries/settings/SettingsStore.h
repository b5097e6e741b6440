#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <boost/rational.hpp>

#include <string>

// The store layer of the editor's preferences: one overload per kind of value. product selects the
// product-scope store, otherwise the application-scope store is used. A missing entry reads as the
// default; with no store installed, reads give the default and writes are dropped.
namespace SettingsStore {

// Joins and splits the items of a list value.
extern const QString listSeparator;

void write(const std::string& key, bool value, bool product);
void write(const std::string& key, int value, bool product);
void write(const std::string& key, const std::string& value, bool product);
void write(const std::string& key, const QString& value, bool product);
void write(const std::string& key, const QByteArray& value, bool product);
void write(const std::string& key, const boost::rational<long long>& value, bool product);
void write(const std::string& key, const QStringList& value, bool product);

bool read(const std::string& key, bool defaultValue, bool product);
int read(const std::string& key, int defaultValue, bool product);
std::string read(const std::string& key, const std::string& defaultValue, bool product);
QString read(const std::string& key, const QString& defaultValue, bool product);
// A byte array that was never written reads as empty: the default is not used.
QByteArray read(const std::string& key, const QByteArray& defaultValue, bool product);
boost::rational<long long> read(const std::string& key, const boost::rational<long long>& defaultValue, bool product);
QStringList read(const std::string& key, const QStringList& defaultValue, bool product);

} // namespace SettingsStore
