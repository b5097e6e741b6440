#pragma once

#include "Serialize/IContentExtractor.h"

// Package archives carry no images or blobs: every reference reads as none.
class EmptyContentExtractor : public Serialize::IContentExtractor
{
public:
    ~EmptyContentExtractor() override;

    Types::Image* GetImage(QString const& name) override;
    Types::Blob* GetBlob(QString const& name) override;
};
