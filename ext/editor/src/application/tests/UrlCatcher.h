#pragma once
// Takes the addresses the program hands to the desktop, so that tests see what a click would open.

#include <QList>
#include <QObject>
#include <QUrl>

// Install with QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(QUrl const& url) { urls.append(url); }
};
