#pragma once

class QByteArray;

namespace Project {

// Brings the archive text of a project stored under version up to the current layout: every
// upgrade step the version still needs runs, in order, on one DOM tree, which then replaces the
// text indented by 4. Text that does not parse as XML is left as it is.
void adaptOldVersions(int version, QByteArray& document);

// Whether any upgrade step applies to a document stored under version.
bool needsUpgrade(int version);

} // namespace Project
