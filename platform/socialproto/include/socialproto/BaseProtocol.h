#pragma once

#include <QObject>
#include <QString>

class O0AbstractStore;

namespace Vorlix::Social {

// One social network the program talks to.
class BaseProtocol : public QObject
{
    Q_OBJECT
public:
    explicit BaseProtocol(QObject* parent = nullptr);
    ~BaseProtocol() override;

    virtual QString networkName() const = 0;
    // Tokens are read and written only through the store; it is not owned.
    virtual void setStore(O0AbstractStore* store) = 0;
    virtual void setApplicationName(QString const& name) = 0;
};

} // namespace Vorlix::Social
