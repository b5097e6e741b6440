#include "util/Autotest/Checker.h"

#include <QDir>

#include <glog/logging.h>

namespace Checker {

namespace {

void prepare(QString const& saveCheckPath)
{
    if (saveCheckPath.isEmpty() || !QDir().mkpath(saveCheckPath))
        LOG(ERROR) << "Cannot use the check folder " << saveCheckPath.toStdString();
}

} // namespace

void checkVideoEffects(int, QString saveCheckPath, EffectPreviewProvider*)
{
    prepare(saveCheckPath);
}

void checkTransitions(int, QString saveCheckPath, TransitionPreviewProvider*)
{
    prepare(saveCheckPath);
}

} // namespace Checker
