#pragma once

class QAbstractButton;
class VLabel;

namespace Vorlix::Tarnwell::UI::Util {

// A click on the label clicks the button, so that a check box's text toggles it as its own text would.
void ConnectLabelToAbstractButton(VLabel* label, QAbstractButton* button);

} // namespace Vorlix::Tarnwell::UI::Util
