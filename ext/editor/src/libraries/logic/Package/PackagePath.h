#pragma once

#include <QString>

#include <string>

namespace Package {

class Object;

enum class EntryKind { Folder, File };

// The path of an entry that a package names: its `path` followed by `relative`, unchanged. Empty, with
// a warning, when the entry is missing, is not of that kind, or leads out of the package folder (an
// absolute name, "..", or a link): a package must not reach what lies beside it.
QString packageEntryPath(Object const& package, std::string const& relative, EntryKind kind);

} // namespace Package
