#pragma once

#include <QAbstractListModel>
#include <QMetaType>
#include <QString>

#include <deque>
#include <functional>

namespace Timeline {
class Clip;
}

namespace FilmMaker {

// The rows of a film-maker music list. The item widgets write play and stop requests and seeks into it;
// the page that owns it answers with the real playing state and position.
class SimpleAudioListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    struct Description
    {
        enum PlayingState : int { Playing = 0, Stopped = 1, PlayRequested = 2, StopRequested = 3 };

        PlayingState playingState = Stopped;
        Timeline::Clip const* clip = nullptr;
        QString title;
        QString path;
        qlonglong duration = 0;
        qlonglong position = 0;
        bool hasAudio = false;
        QString category;

        bool operator!=(Description const& other) const;
    };

    enum Roles : int {
        TitleRole = Qt::UserRole + 1,
        DurationRole,
        PositionRole,
        PlayingStateRole,
        // Carried by the theme category model, never stored here.
        ExpandedRole,
        HasAudioRole,
        CategoryRole,
        // Only ever announced through dataChanged: the item asks to be added to the film.
        ThrowOverRole
    };

    explicit SimpleAudioListModel(QObject* parent = nullptr);
    ~SimpleAudioListModel() override;

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    int visibleRowCount() const;
    QVariant data(QModelIndex const& index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const& index, QVariant const& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, QModelIndex const& parent = QModelIndex()) override;

    void addItem(Description const& item);
    void changeItem(Description const& item, int row);
    // Sorts the rows in place; only rows whose contents changed report it, the rows themselves stay.
    void arrangeItems(std::function<bool(Description const&, Description const&)> const& less);

    std::deque<Description> items;

private:
    bool isValidIndex(QModelIndex const& index) const;
};

} // namespace FilmMaker

Q_DECLARE_METATYPE(FilmMaker::SimpleAudioListModel::Description::PlayingState)
