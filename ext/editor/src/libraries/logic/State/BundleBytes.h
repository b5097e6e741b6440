#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace Serialize {
class ISerializable;
}

namespace State {

// The entries of a project bundle in their order: the version description, images and blobs, the
// archive. Building them is the whole serialization; packing them needs nothing of the model.
using BundleEntries = std::vector<std::pair<QString, QByteArray>>;

// Serializes root's graph into bundle entries. Throws Vorlix::Exception when it cannot.
BundleEntries BundleContent(Serialize::ISerializable const* root);

// Packs entries into a zip bundle in memory; safe on any thread. Throws Vorlix::Exception.
QByteArray ZipEntries(BundleEntries const& entries);

// The complete bundle of root's graph in memory.
QByteArray BundleBytes(Serialize::ISerializable const* root);

} // namespace State
