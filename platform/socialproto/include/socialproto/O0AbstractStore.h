#pragma once

#include <QObject>
#include <QString>

// Where a protocol keeps its sign-in tokens between runs; keys are the protocol's, taken as they are.
class O0AbstractStore : public QObject
{
    Q_OBJECT
public:
    explicit O0AbstractStore(QObject* parent = nullptr);
    ~O0AbstractStore() override;

    virtual QString value(QString const& key, QString const& defaultValue = QString()) = 0;
    virtual void setValue(QString const& key, QString const& value) = 0;
};
