#include "libTWUiWidgets/CustomTabWidget.h"

namespace Vorlix::Tarnwell {

CustomTabWidget::CustomTabWidget(QWidget* parent)
    : QTabWidget(parent)
{ }

CustomTabWidget::~CustomTabWidget() = default;

} // namespace Vorlix::Tarnwell
