#include "X11KeyGrabber.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QX11Info>

#include <glog/logging.h>

#include <cstdlib>
#include <map>
#include <vector>

// The desktop's key table, shared with the desktop event listener.
#include <KeyMap.h>

// After Qt: the X headers define macros that clash with Qt names.
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace Vorlix::Tarnwell::Detail {

namespace {

// The modifiers a hotkey may carry, as X masks; Caps Lock and Num Lock are never part of one.
constexpr uint16_t kHotkeyMasks[] = {XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_1, XCB_MOD_MASK_4};

bool IsKeypadSymbol(xcb_keysym_t keysym)
{
    return keysym >= XK_KP_Space && keysym <= XK_KP_Equal;
}

struct Key
{
    xcb_keycode_t keycode = 0;
    uint16_t modifiers = 0;
    // The Num Lock modifier when the key was grabbed; a later keyboard change may move it.
    uint16_t numLockMask = XCB_MOD_MASK_2;
};

} // namespace

class X11KeyGrabber::Impl final : public QAbstractNativeEventFilter
{
public:
    explicit Impl(std::function<void(int)> pressed)
        : m_pressed(std::move(pressed))
    {
        if (!QX11Info::isPlatformX11() || !QX11Info::connection())
            return;
        m_connection = QX11Info::connection();
        m_root = QX11Info::appRootWindow();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Impl() override
    {
        // With the application gone, so are its connection and everything grabbed on it.
        if (!IsActive())
            return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        for (const auto& grab : m_grabs)
            SendUngrab(grab.second.key);
        xcb_flush(m_connection);
    }

    bool IsActive() const { return m_connection && QCoreApplication::instance(); }

    Outcome Grab(int combination)
    {
        if (!IsActive())
            return Outcome::Inactive;
        auto held = m_grabs.find(combination);
        if (held != m_grabs.end()) {
            ++held->second.count;
            return Outcome::Grabbed;
        }
        Key key;
        if (!KeyOf(combination, key))
            return Outcome::NoKey;
        const Outcome outcome = GrabEveryLockState(key);
        if (outcome == Outcome::Grabbed)
            m_grabs[combination] = {key, 1};
        return outcome;
    }

    void Ungrab(int combination)
    {
        auto held = m_grabs.find(combination);
        if (held == m_grabs.end() || --held->second.count > 0 || !IsActive())
            return;
        SendUngrab(held->second.key);
        m_grabs.erase(held);
        xcb_flush(m_connection);
    }

    Outcome Probe(int combination)
    {
        if (!IsActive())
            return Outcome::Inactive;
        if (m_grabs.count(combination))
            return Outcome::Grabbed;
        Key key;
        if (!KeyOf(combination, key))
            return Outcome::NoKey;
        const Outcome outcome = GrabEveryLockState(key);
        if (outcome == Outcome::Grabbed) {
            SendUngrab(key);
            xcb_flush(m_connection);
        }
        return outcome;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & ~0x80;
        if (type == XCB_MAPPING_NOTIFY) {
            m_keyboard.clear();
            return false;
        }
        if (type != XCB_KEY_PRESS)
            return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        if (press->event != m_root)
            return false;
        uint16_t held = 0;
        for (uint16_t mask : kHotkeyMasks)
            held |= press->state & mask;
        for (const auto& grab : m_grabs) {
            if (grab.second.key.keycode == press->detail && grab.second.key.modifiers == held) {
                // A copy: the receiver may change the grabs.
                const int combination = grab.first;
                m_pressed(combination);
                return true;
            }
        }
        return false;
    }

private:
    struct Grabbed
    {
        Key key;
        int count = 0;
    };

    // The X key and modifiers of a Qt key combination, read back through the desktop's key table.
    bool KeyOf(int combination, Key& key)
    {
        const int qtModifiers = combination & int(Qt::KeyboardModifierMask);
        const int qtKey = combination & ~int(Qt::KeyboardModifierMask);
        int covered = Qt::KeypadModifier;
        key.modifiers = 0;
        for (uint16_t mask : kHotkeyMasks) {
            const int qt = Util::X11Keys::QtModifiersOf(mask);
            if (qtModifiers & qt) {
                key.modifiers |= mask;
                covered |= qt;
            }
        }
        if (qtKey == 0 || (qtModifiers & ~covered) != 0) {
            LOG(WARNING) << "GlobalHotkeyManager: no X key for the combination " << combination;
            return false;
        }
        LoadKeyboard();
        key.numLockMask = m_numLockMask;
        // The plain key before the keypad's (unless the keypad is asked for), the unshifted level first.
        const bool keypad = qtModifiers & Qt::KeypadModifier;
        int best = -1;
        for (size_t keycode = 0; keycode < m_keyboard.size(); ++keycode) {
            const auto& symbols = m_keyboard[keycode];
            for (size_t level = 0; level < symbols.size(); ++level) {
                if (symbols[level] == 0 || Util::X11Keys::QtKeyOf(symbols[level]) != qtKey)
                    continue;
                const int rank = (IsKeypadSymbol(symbols[level]) != keypad ? 1000 : 0) + int(level);
                if (best < 0 || rank < best) {
                    best = rank;
                    key.keycode = xcb_keycode_t(keycode);
                }
            }
        }
        if (best < 0) {
            LOG(WARNING) << "GlobalHotkeyManager: no key of the keyboard makes the key " << qtKey;
            return false;
        }
        return true;
    }

    void LoadKeyboard()
    {
        if (!m_keyboard.empty())
            return;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
        m_keyboard.assign(size_t(setup->max_keycode) + 1, {});
        m_numLockMask = XCB_MOD_MASK_2;
        if (!reply)
            return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int perKey = reply->keysyms_per_keycode;
        std::vector<xcb_keycode_t> numLockKeys;
        for (int i = 0; i < count; ++i) {
            auto& row = m_keyboard[size_t(setup->min_keycode + i)];
            row.assign(symbols + i * perKey, symbols + (i + 1) * perKey);
            for (xcb_keysym_t symbol : row) {
                if (symbol == XK_Num_Lock)
                    numLockKeys.push_back(xcb_keycode_t(setup->min_keycode + i));
            }
        }
        std::free(reply);
        FindNumLockMask(numLockKeys);
    }

    // Num Lock sits on whichever modifier the keyboard puts it; usually Mod2.
    void FindNumLockMask(const std::vector<xcb_keycode_t>& numLockKeys)
    {
        xcb_get_modifier_mapping_reply_t* reply
            = xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        if (!reply)
            return;
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
                for (xcb_keycode_t numLock : numLockKeys) {
                    if (keycode != 0 && keycode == numLock)
                        m_numLockMask = uint16_t(1u << modifier);
                }
            }
        }
        std::free(reply);
    }

    static std::vector<uint16_t> LockStates(const Key& key)
    {
        return {0, XCB_MOD_MASK_LOCK, key.numLockMask, uint16_t(XCB_MOD_MASK_LOCK | key.numLockMask)};
    }

    // Checked requests: an error comes back here, never to a handler that could end the program.
    Outcome GrabEveryLockState(const Key& key)
    {
        std::vector<xcb_void_cookie_t> cookies;
        for (uint16_t lock : LockStates(key))
            cookies.push_back(xcb_grab_key_checked(
                m_connection, 0, m_root, key.modifiers | lock, key.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool taken = false;
        bool failed = false;
        for (const auto& cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                (error->error_code == XCB_ACCESS ? taken : failed) = true;
                if (error->error_code != XCB_ACCESS)
                    LOG(WARNING) << "GlobalHotkeyManager: the X server refused a key grab, error "
                                 << int(error->error_code);
                std::free(error);
            }
        }
        if (!taken && !failed)
            return Outcome::Grabbed;
        // Half a grab would answer in some lock states only.
        SendUngrab(key);
        xcb_flush(m_connection);
        return taken ? Outcome::Taken : Outcome::NoKey;
    }

    void SendUngrab(const Key& key)
    {
        // Ungrabbing a state another client holds is harmless; checked so no error goes astray.
        for (uint16_t lock : LockStates(key))
            xcb_discard_reply(
                m_connection, xcb_ungrab_key_checked(m_connection, key.keycode, m_root, key.modifiers | lock).sequence);
    }

    std::function<void(int)> m_pressed;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    uint16_t m_numLockMask = XCB_MOD_MASK_2;
    // Key symbols by keycode, read once and again after a keyboard change.
    std::vector<std::vector<xcb_keysym_t>> m_keyboard;
    std::map<int, Grabbed> m_grabs;
};

X11KeyGrabber::X11KeyGrabber(std::function<void(int)> pressed)
    : d(std::make_unique<Impl>(std::move(pressed)))
{ }

X11KeyGrabber::~X11KeyGrabber() = default;

bool X11KeyGrabber::IsActive() const
{
    return d->IsActive();
}

X11KeyGrabber::Outcome X11KeyGrabber::Grab(int combination)
{
    return d->Grab(combination);
}

void X11KeyGrabber::Ungrab(int combination)
{
    d->Ungrab(combination);
}

X11KeyGrabber::Outcome X11KeyGrabber::Probe(int combination)
{
    return d->Probe(combination);
}

} // namespace Vorlix::Tarnwell::Detail
