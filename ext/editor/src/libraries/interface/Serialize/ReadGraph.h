#pragma once

#include <vector>

namespace Serialize {

class ISerializable;

// What a caller of the archive reader checks and frees of a graph it read.

// Whether a sequence or a map of records in root's graph holds a null record as an element or a
// key: what a reference to an object the archive does not declare reads as. The model never holds
// such items, so a graph with them comes from a damaged archive.
bool HoldsNullItems(ISerializable const* root);

// Root and every record it reaches by pointer, each once: what DestroyReadGraph deletes. Taken
// right after a read, it stays the list of what the reader made while its pointers are changed.
std::vector<ISerializable const*> RecordsOfReadGraph(ISerializable const* root);

// Deletes root and every record it reaches by pointer: the whole of a graph the reader created.
// Records held by value go with their holders. Null changes nothing.
void DestroyReadGraph(ISerializable* root);

} // namespace Serialize
