#pragma once

#include <QTabWidget>

namespace Vorlix::Tarnwell {

// A tab widget whose tab bar can be named, so that the style sheet can reach it.
class CustomTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit CustomTabWidget(QWidget* parent = nullptr);
    ~CustomTabWidget() override;

    using QTabWidget::tabBar;
};

} // namespace Vorlix::Tarnwell
