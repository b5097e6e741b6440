#pragma once

#include <QObject>
#include <QPointer>

namespace Device {

// Watches the full-screen window: when the user closes it or takes it out of full screen, it asks
// the executor (the player view's filter object) once to toggle full screen, which brings the
// device controller back through its leaving steps. Installed on the window it is created for.
class FSWindowController : public QObject
{
    Q_OBJECT

public:
    explicit FSWindowController(QWidget* window);
    ~FSWindowController() override;

    void setExecutor(QObject* executor) { m_executor = executor; }
    bool alreadyDone() const { return m_alreadyDone; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fire();

    QPointer<QWidget> m_window;
    QPointer<QObject> m_executor;
    bool m_alreadyDone = false;
    bool m_sawFullScreen = false;
};

} // namespace Device
