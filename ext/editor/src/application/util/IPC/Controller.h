#pragma once

#include <QObject>

namespace IPC {

// The editor's end of the link with its companion programs (the screen-recording program, "TW",
// and the video-capture tool, "BL"). Not built yet: no companion is installed, none is started, and
// nothing arrives from the link.
class Controller : public QObject
{
    Q_OBJECT
public:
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
};

} // namespace IPC
