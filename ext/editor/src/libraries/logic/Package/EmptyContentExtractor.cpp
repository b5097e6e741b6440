#include "Package/EmptyContentExtractor.h"

EmptyContentExtractor::~EmptyContentExtractor() = default;

Types::Image* EmptyContentExtractor::GetImage(QString const&)
{
    return nullptr;
}

Types::Blob* EmptyContentExtractor::GetBlob(QString const&)
{
    return nullptr;
}
