#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace Serialize {
class ISerializable;
}

namespace Bundle {
class DescriptionParseRules;

// Throws Vorlix::Exception when the file at path does not open as a zip archive.
void ValidateBundle(QString const& path);
} // namespace Bundle

namespace State {

// The names of the project bundle's descriptor and manifest: "versions.xml" and "project.xml".
Bundle::DescriptionParseRules createParseRules();

// Writes the project bundle of root's object graph to path and checks that it opens again.
// False after a logged failure, with why in `failure` when given (the system's reason, such as a full
// disk, or else what failed); the file at path is replaced only by a complete archive.
bool WriteBundle(QString const& path, Serialize::ISerializable const* root, QString* failure = nullptr);

// Writes the archive of root's graph into bytes and its images and blobs into blobs (copy and
// paste, undo snapshots). Failures propagate as exceptions.
void WriteBundle(QByteArray& bytes, QMap<QString, QByteArray>& blobs, Serialize::ISerializable const* root);

// The version in the descriptor of the zip file at path; 0 when there is none to read.
int GetBundleVersion(QString const& path);

int GetSupportedMinVersion();
int GetSupportedMaxVersion();

} // namespace State
