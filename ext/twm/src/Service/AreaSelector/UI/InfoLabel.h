#pragma once

#include "Service/AreaSelector/IPositioningStrategy.h"

#include <QLabel>
#include <QSize>

namespace Vorlix::TW::Service::AreaSelector {

// Shows the size of the area; placed next to it by a positioning strategy that forwards the context.
class InfoLabel : public QLabel, public IPositioningStrategy
{
    Q_OBJECT
public:
    explicit InfoLabel(QWidget* parent = nullptr);

    void UpdatePositions(Context const& context) override;
    void Retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    QSize size_ {-1, -1};
};

} // namespace Vorlix::TW::Service::AreaSelector
