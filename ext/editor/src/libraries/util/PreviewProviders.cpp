#include "PreviewProviders.h"

TransitionPreviewProvider::TransitionPreviewProvider(QObject* parent)
    : PreviewProvider(parent)
{ }

void TransitionPreviewProvider::setTarget(Transition::Object const*)
{ }

TitlePreviewProvider::TitlePreviewProvider(QObject* parent)
    : PreviewProvider(parent)
{ }

CalloutPreviewProvider::CalloutPreviewProvider(QObject* parent)
    : PreviewProvider(parent)
{ }

EffectPreviewProvider::EffectPreviewProvider(QObject* parent)
    : PreviewProvider(parent)
{ }

void EffectPreviewProvider::setTarget(Effect::Object const*)
{ }

ImportPreviewProvider::ImportPreviewProvider(QObject* parent)
    : PreviewProvider(parent)
{ }
