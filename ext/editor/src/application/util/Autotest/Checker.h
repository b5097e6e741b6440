#pragma once

#include <QString>

class EffectPreviewProvider;
class TransitionPreviewProvider;

// Renders the previews of every video effect or transition into a folder, for automated checks.
// Not built yet: it only makes the folder.
namespace Checker {

void checkVideoEffects(int frameCount, QString saveCheckPath, EffectPreviewProvider* provider);
void checkTransitions(int frameCount, QString saveCheckPath, TransitionPreviewProvider* provider);

} // namespace Checker
