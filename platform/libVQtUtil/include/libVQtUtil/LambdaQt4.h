#pragma once

#include <QObject>

#include <functional>

namespace Vorlix::Util {

// A QObject that runs the call it holds from its "execute()" slot, for connections and timers that
// take a receiver and a slot name.
class LambdaQt4 : public QObject
{
    Q_OBJECT

public:
    LambdaQt4(QObject* parent, std::function<void()> call);
    ~LambdaQt4() override;

public slots:
    void execute();

private:
    std::function<void()> m_call;
};

} // namespace Vorlix::Util
