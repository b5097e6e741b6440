#pragma once

#include "Serialize/ObjectId.h"

namespace Serialize {

// Structural items of a record body. Pointers are borrowed for the duration of one call.

struct Name
{
    char const* key;
};

struct BodyStart
{
    char const* typeName;
    ObjectId const* id;
};

// The archived id of the top-level record whose body the reader reads next. A body that carries an id
// belongs to the record of that id, wherever it stands among the others.
struct BodyId
{
    ObjectId id;
};

struct BodyEnd
{
    BodyStart const* start;
};

struct ObjectRef
{
    ObjectId id;
};

struct ArrayStart
{
    int size;
};

struct ArrayEnd
{
    ArrayStart const* start;
};

struct ItemStart
{
    unsigned int index;
};

struct ItemEnd
{
    ItemStart const* start;
};

} // namespace Serialize
