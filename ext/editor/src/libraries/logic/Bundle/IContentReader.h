#pragma once

class QByteArray;
class QString;

namespace Bundle {

// Read side of a bundle: named entries, read whole. Readers never throw.
class IContentReader
{
public:
    virtual ~IContentReader();
    // Fills bytes and returns true, or returns false and leaves bytes as they were.
    virtual bool GetContent(QString const& name, QByteArray& bytes) const = 0;
};

} // namespace Bundle
