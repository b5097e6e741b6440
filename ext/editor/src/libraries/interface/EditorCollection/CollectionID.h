#pragma once

#include <string>

namespace EditorCollection {

// The ids of the editor's catalogues.
struct CollectionID
{
    static std::string const EFFECTS_VIDEO;
    static std::string const EFFECTS_AUDIO;
    static std::string const TRANSITIONS;
    static std::string const TITLES;
    static std::string const CALLOUTS;
    static std::string const STICKERS;
    static std::string const IMPORTS;
};

// Status flags of a listed item. The container stores them; the registrars and browsers give them meaning.
enum ItemStatus : int {
    Downloading = 0x01,
    ClickPreviews = 0x02,
    Draggable = 0x04,
    DownloadFailed = 0x08,
    FavouriteEnabled = 0x10,
    NewBadge = 0x20,
    RemoveEnabled = 0x40
};

} // namespace EditorCollection
