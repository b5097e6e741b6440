#include "Timeline/RulerProvider.h"

RulerProvider::RulerProvider(QObject* parent)
    : PubSub::Agent("RulerProvider")
    , QObject(parent)
    , m_ruler(std::make_unique<Ruler::Object>())
{
    doAdd(m_ruler.get(), true);
}

RulerProvider::~RulerProvider()
{
    doRemove(m_ruler.get());
}
