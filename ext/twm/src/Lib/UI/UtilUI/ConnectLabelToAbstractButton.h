#pragma once

class QAbstractButton;
class VLabel;

namespace Vorlix::Tarnwell::UI::Util {

// A click on the label clicks the button (while it is enabled), so a check box's text can live in a label. Like a
// check box's own text, the label is shown whole and names the button for a screen reader.
void ConnectLabelToAbstractButton(VLabel* label, QAbstractButton* button);

} // namespace Vorlix::Tarnwell::UI::Util
