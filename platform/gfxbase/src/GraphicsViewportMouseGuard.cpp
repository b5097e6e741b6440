#include "gfxbase/GraphicsViewportMouseGuard.h"

GraphicsViewportMouseGuard::GraphicsViewportMouseGuard(QObject* parent)
    : QObject(parent)
{ }

GraphicsViewportMouseGuard::~GraphicsViewportMouseGuard() = default;

bool GraphicsViewportMouseGuard::eventFilter(QObject*, QEvent*)
{
    return false;
}
