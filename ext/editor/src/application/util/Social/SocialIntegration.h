#pragma once

#include <socialproto/O0AbstractStore.h>

namespace Vorlix::Social {
class YoutubeProtocol;
}

// The program's one video-network protocol object and the store of its sign-in tokens.
namespace SocialIntegration {

// Created on first use, as a child of the application object; the same object on every later call.
Vorlix::Social::YoutubeProtocol* yotubeProtocol();

// Makes protocol the object yotubeProtocol() returns (tests put a fake in); ownership stays with the caller.
void installProtocol(Vorlix::Social::YoutubeProtocol* protocol);

// Keeps tokens in the desktop's protected credential store.
class Store : public O0AbstractStore
{
    Q_OBJECT
public:
    explicit Store(QObject* parent = nullptr);
    ~Store() override;

    QString value(QString const& key, QString const& defaultValue = QString()) override;
    void setValue(QString const& key, QString const& value) override;
};

} // namespace SocialIntegration
