#pragma once
// X key symbols and modifier states in Qt's terms (private to the library).

namespace Vorlix::Util::X11Keys {

// Qt::Key of a key symbol; 0 for a symbol without one.
int QtKeyOf(unsigned long keysym);
// Qt::KeyboardModifiers of an X modifier state.
int QtModifiersOf(unsigned state);
// Qt::MouseButton of an X button; 0 for the wheel and buttons Qt has no name for.
int QtButtonOf(unsigned button);

} // namespace Vorlix::Util::X11Keys
