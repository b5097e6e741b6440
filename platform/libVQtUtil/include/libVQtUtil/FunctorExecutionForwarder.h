#pragma once

#include <functional>

#include <QObject>

namespace Vorlix::Util {

// Runs functions on the thread that created the forwarder. Forward may be called from any thread and
// never blocks; functions still queued when the forwarder is destroyed are dropped.
class FunctorExecutionForwarder : public QObject
{
public:
    explicit FunctorExecutionForwarder(QObject* parent = nullptr);
    ~FunctorExecutionForwarder() override;

    void Forward(std::function<void()> function) const;
};

} // namespace Vorlix::Util
