#pragma once

class QAbstractButton;
class VLabel;

namespace Vorlix::Tarnwell::UI::Util {

// A click on the label clicks the button (while it is enabled), so a check box's text can live in a label.
void ConnectLabelToAbstractButton(VLabel* label, QAbstractButton* button);

} // namespace Vorlix::Tarnwell::UI::Util
