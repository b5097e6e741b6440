#include "gui/ReportHelper.h"

#include <QWidget>

ReportHelper::ReportHelper(QWidget* parent)
    : QObject(parent)
{ }

ReportHelper::~ReportHelper() = default;
