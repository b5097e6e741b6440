#include "UI/UtilUI/ConnectLabelToAbstractButton.h"

#include <libVQtUi/VLabel.h>

#include <QAbstractButton>

namespace Vorlix::Tarnwell::UI::Util {

void ConnectLabelToAbstractButton(VLabel* label, QAbstractButton* button)
{
    if (!label || !button)
        return;
    label->setClickable(true);
    label->setEliding(false);
    label->setBuddy(button);
    QObject::connect(label, &VLabel::clicked, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

} // namespace Vorlix::Tarnwell::UI::Util
