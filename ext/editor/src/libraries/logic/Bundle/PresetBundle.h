#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace EditorCollection {
template <class T> class PersistentItem;
}

// Preset bundles: one user item per folder, holding "version.xml" (the descriptor, version 2), the
// preview "images/preview.png" and "config.xml" (the archive whose root object is the item).
namespace Bundle {

class DescriptionParseRules;

// The descriptor and manifest names of preset bundles (and content packages): "version.xml",
// "config.xml".
DescriptionParseRules createParseRules();

// The version in the descriptor of the bundle folder; 0 when there is none to read.
int GetCurrentVersion(QString const& folder);

// The bundle folders at or below `folder`: `folder` alone when it is one; otherwise its sub-folders
// (hidden ones and symbolic links skipped) in iterator order, searching those that are not bundles.
QStringList findBundles(QString const& folder);

// Reads the bundle in `folder`. On success `item` is a new object the caller deletes, with a preview
// of its own. Failures are logged and give false.
template <class T> bool load(QString const& folder, EditorCollection::PersistentItem<T>*& item);

// Writes `item` as a bundle in `folder`, creating it with its parents when missing. A bundle already
// there is replaced only by a complete new one. Failures are logged and give false.
template <class T> bool store(QString const& folder, EditorCollection::PersistentItem<T> const* item);

// Deletes the folder with everything in it, or only the link when `folder` is a symbolic link; false for an
// empty path or when that fails.
bool remove(QString const& folder);

// The names of the files a preset bundle holds, relative to its folder.
QList<QString> presetBundleFiles();

} // namespace Bundle
