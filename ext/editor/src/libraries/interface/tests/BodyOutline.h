#pragma once

// Outlines of single record bodies in a written archive, for checking archive order and defaults.

#include "Serialize/ISerializable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace BodyOutline {

// The lines of the top-level body of record (its header line excluded), indented relative to it:
// "name type=... value=...", nested parts two spaces deeper. Empty when the record was not written.
QStringList body(QByteArray const& bytes, Serialize::ISerializable const& record);

// Writes record as the root of an archive and returns the outline of its own body.
QStringList bodyOf(Serialize::ISerializable const& record);

// The header line of record's body: "RootObject type=<name> objectId=<id>", or empty.
QString header(QByteArray const& bytes, Serialize::ISerializable const& record);

QString objectId(Serialize::ISerializable const& record);

} // namespace BodyOutline
