#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace FilmMaker {

// Accepts drags of supported files (or folders) on the watched widgets and reports every drop with
// the supported files it carried, possibly none.
class DndFilter : public QObject
{
    Q_OBJECT
public:
    // extensions: patterns "*.<lower-case suffix>".
    DndFilter(QSet<QString> const& extensions, QObject* parent = nullptr);
    ~DndFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void dropped(QStringList const& files);

private:
    QSet<QString> const extensions;
};

} // namespace FilmMaker
