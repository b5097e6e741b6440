#pragma once

#include <QList>
#include <QString>

namespace EditorCollection {
template <class T> class PersistentItem;
}

// Preset bundle folders: "version.xml" (descriptor, version 2), "images/preview.png" and
// "config.xml" (the archive whose root object is the persistent item).
namespace Bundle {

// The bundle folders at or below `path`: `path` alone when it is one; otherwise its sub-folders
// (hidden ones and symbolic links skipped) in iterator order, searching those that are not bundles.
QList<QString> findBundles(QString const& path);

// Reads the bundle at `path`. On success `item` is a new object the caller deletes, with a preview
// of its own. Failures are logged and give false.
template <class T> bool load(QString const& path, EditorCollection::PersistentItem<T>*& item);

// Writes `item` as a bundle at `path`, creating the folder. Failures are logged and give false.
template <class T> bool store(QString const& path, EditorCollection::PersistentItem<T> const* item);

// The names of the files a preset bundle holds, relative to its folder.
QList<QString> presetBundleFiles();

} // namespace Bundle
