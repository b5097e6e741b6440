#include "gfxdecor/StylingObject.h"

StylingObject::StylingObject(QObject* parent)
    : QObject(parent)
{ }

StylingObject::~StylingObject() = default;
