#pragma once

#include "gui/MainWindow.h"

#include <QObject>

// The main window's end of the command messages: creating it announces that the window is ready;
// from then on each command becomes a window operation.
class MainWindow::CommandProvider : public QObject
{
    Q_OBJECT
public:
    class Impl;

    explicit CommandProvider(MainWindow* window);
    ~CommandProvider() override;

    // Set by the first added file and never cleared.
    bool filesAdded() const;

private:
    Impl* m_impl;
};
