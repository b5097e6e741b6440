#include "Analysis/AbstractAnalyzeHelper.h"

AbstractAnalyzeHelper::AbstractAnalyzeHelper(QObject* parent)
    : QObject(parent)
{
    // Queued connections carry the state by this name.
    qRegisterMetaType<Progress::State>("Progress::State");
}

AbstractAnalyzeHelper::~AbstractAnalyzeHelper() = default;
