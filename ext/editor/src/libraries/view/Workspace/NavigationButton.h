#pragma once

#include <QPixmap>
#include <QString>
#include <QToolButton>

// A tab of the navigation panel. It shows no text of its own: the style sheet gives its look (by its
// "id"), and the panel's "more" popup lists it by its name and thumbnail.
class NavigationButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QPixmap thumbnail READ thumbnail WRITE setThumbnail)

public:
    explicit NavigationButton(QWidget* parent = nullptr);

    QString id() const { return m_id; }
    void setId(QString const& id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(QString const& name) { m_name = name; }
    QPixmap thumbnail() const { return m_thumbnail; }
    void setThumbnail(QPixmap const& thumbnail) { m_thumbnail = thumbnail; }

private:
    QString m_id;
    QString m_name;
    QPixmap m_thumbnail;
};
