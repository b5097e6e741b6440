#include "CompositionProvider.h"

CompositionProvider::CompositionProvider(QObject* parent)
    : QObject(parent)
{ }

CompositionProvider::~CompositionProvider()
{
    emit died();
}

void CompositionProvider::activate()
{
    emit activated();
}

void CompositionProvider::deactivate()
{
    emit deactivated();
}

void CompositionProvider::setComposition(Composition::Object const* composition)
{
    m_composition = composition;
    if (composition)
        emit activated();
    else
        emit deactivated();
}
