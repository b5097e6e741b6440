#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace Vorlix::Tarnwell::UI::Util {

// Keeps two windows that take turns on screen together: when the visible one is moved, a hidden partner
// moves by the same distance, so it comes back where the user left the other. Made with new and left
// alone: it goes with the first window and deletes itself when the second one is destroyed.
class WindowStickHelper : public QObject
{
    Q_OBJECT
public:
    WindowStickHelper(QWidget* first, QWidget* second);
    ~WindowStickHelper() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    bool m_moving = false;
};

} // namespace Vorlix::Tarnwell::UI::Util
