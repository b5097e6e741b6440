#pragma once

class QByteArray;
class QString;

namespace Bundle {

// Write side of a bundle. Writers report failures by throwing Vorlix::Exception, never by false.
class IContentWriter
{
public:
    virtual ~IContentWriter();
    virtual bool AddContent(QString const& name, QByteArray const& bytes) = 0;
};

} // namespace Bundle
