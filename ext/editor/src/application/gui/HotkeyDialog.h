#pragma once

#include <appactions/HotkeyHandler.h>

#include <QDialog>

class Ui_HotkeyDialog;

namespace Vorlix::App {
class ActionParser;
}

// The read-only overview of the keyboard shortcuts of the main commands.
class HotkeyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HotkeyDialog(QWidget* parent);
    // The bindings of the given parser; null shows no key at all.
    HotkeyDialog(QWidget* parent, Vorlix::App::ActionParser const* parser);
    ~HotkeyDialog() override;

    // Every hotkey handler's table, merged: a tag bound by several handlers keeps the last one's list.
    static Vorlix::App::HotkeyTable bindingsOf(Vorlix::App::ActionParser const* parser);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Widens the key boxes, and the dialog, so that every key text shows whole.
    void fitKeys();

    Ui_HotkeyDialog* m_ui;
};
