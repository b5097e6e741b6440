#pragma once

#include <functional>
#include <utility>

#include <QObject>
#include <QTimer>

namespace Vorlix::Util {

// Runs a function once, later, on the event loop of `parent`'s thread; dropped unrun when the
// parent is destroyed first.
class OneTimeExecutor
{
public:
    static void run(QObject* parent, int delayMs, std::function<void()> function)
    {
        QTimer::singleShot(delayMs, parent, std::move(function));
    }
};

} // namespace Vorlix::Util
