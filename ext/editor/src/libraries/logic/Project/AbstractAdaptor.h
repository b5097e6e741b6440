#pragma once

class QDomDocument;

namespace Project {

// One upgrade step: rewrites a parsed object archive in place, from one project version's layout to
// the next. A step never fails a load; one that finds nothing to do leaves the document alone.
class AbstractAdaptor
{
public:
    virtual ~AbstractAdaptor();
    virtual void adapt(QDomDocument& document) = 0;
};

} // namespace Project
