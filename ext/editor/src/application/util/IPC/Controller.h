#pragma once

#include <QObject>

#include <memory>

namespace IPC {

// The editor's end of the link with its companion programs (the screen-recording program, "TW",
// and the video-capture tool, "BL"): it starts them, and turns what they send into commands of the
// main window, held back until the window is ready.
class Controller : public QObject
{
    Q_OBJECT
public:
    class Engine;

    // The process-wide controller, made on the first call.
    static Controller* instance();
    static void destroy();

    bool isAvailableTW() const;
    bool isAvailableBL() const;
    void runTW();
    void runBL();
    bool canStartTW() const;
    bool canStartBL() const;
    bool isAlone() const;

signals:
    void startStateChanged();
    void childProcessTerminated();

private:
    Controller();
    ~Controller() override;

    std::unique_ptr<Engine> m_engine;
};

} // namespace IPC
