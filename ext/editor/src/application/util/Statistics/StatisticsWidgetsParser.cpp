#include "util/Statistics/StatisticsWidgetsParser.h"

void StatisticsWidgetsParser::parseWidgets(QWidget*)
{ }
