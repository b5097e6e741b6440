#pragma once

#include "Media/File.h"
#include "Types/String.h"

#include <QFileInfo>

namespace Slideshow::Details {

// What the slide and audio engines do alike with the item they own and its media file.

// The holder takes a copy of what `pointer` shows (empty for none); a set pointer then shows the holder.
template <class T> void fixHolder(T& holder, T const*& pointer)
{
    holder = pointer ? T(*pointer) : T();
    if (pointer)
        pointer = &holder;
}

// A new item for the file at `path`, named after the file in `name`, with a new media file that opens.
template <class Item> Item* newFileItem(Types::String const* path, Types::String& name)
{
    auto* file = new Media::File;
    file->path = path;
    file->isOpening = true;
    name = path ? QFileInfo(*path).fileName() : QString();
    auto* item = new Item;
    item->name = &name;
    item->file = file;
    return item;
}

// The item's file, marked as opening (again, for an item taken over from a requested value); null for none.
template <class Item> Media::File* openingFile(Item const* item)
{
    auto* file = const_cast<Media::File*>(item->file);
    if (file)
        file->isOpening = true;
    return file;
}

// Takes the item, then its file, out of the views and deletes the item.
template <class Item, class RemoveItem, class RemoveFile>
void deleteFileItem(Item*& item, RemoveItem removeItem, RemoveFile removeFile)
{
    Media::File const* file = item->file;
    removeItem(item);
    if (file)
        removeFile(file);
    delete item;
    item = nullptr;
}

} // namespace Slideshow::Details
