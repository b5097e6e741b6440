#include "SimpleAudioListModel.h"

#include <algorithm>

namespace FilmMaker {

namespace {

using PlayingState = SimpleAudioListModel::Description::PlayingState;

int stateOf(QVariant const& value)
{
    if (value.userType() == qMetaTypeId<PlayingState>())
        return static_cast<int>(value.value<PlayingState>());
    return value.toInt();
}

// Stores value into field when it differs; true when it did.
template <class T> bool store(T& field, T const& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

bool SimpleAudioListModel::Description::operator!=(Description const& other) const
{
    return clip != other.clip || title != other.title || path != other.path || duration != other.duration
        || position != other.position || playingState != other.playingState || hasAudio != other.hasAudio
        || category != other.category;
}

SimpleAudioListModel::SimpleAudioListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    qRegisterMetaType<PlayingState>("FilmMaker::SimpleAudioListModel::Description::PlayingState");
}

SimpleAudioListModel::~SimpleAudioListModel() = default;

int SimpleAudioListModel::rowCount(QModelIndex const&) const
{
    return static_cast<int>(items.size());
}

int SimpleAudioListModel::visibleRowCount() const
{
    return static_cast<int>(items.size());
}

bool SimpleAudioListModel::isValidIndex(QModelIndex const& index) const
{
    return index.isValid() && index.column() == 0 && index.row() >= 0
        && index.row() < static_cast<int>(items.size());
}

QVariant SimpleAudioListModel::data(QModelIndex const& index, int role) const
{
    if (!isValidIndex(index))
        return {};
    Description const& item = items[static_cast<size_t>(index.row())];
    switch (role) {
    case TitleRole:
        return item.title;
    case DurationRole:
        return item.duration;
    case PositionRole:
        return item.position;
    case PlayingStateRole:
        return static_cast<int>(item.playingState);
    case HasAudioRole:
        return item.hasAudio;
    case CategoryRole:
        return item.category;
    default:
        return {};
    }
}

bool SimpleAudioListModel::setData(QModelIndex const& index, QVariant const& value, int role)
{
    if (!isValidIndex(index))
        return false;
    Description& item = items[static_cast<size_t>(index.row())];
    bool stored = false;
    switch (role) {
    case TitleRole:
        stored = store(item.title, value.toString());
        break;
    case DurationRole:
        stored = store(item.duration, value.toLongLong());
        break;
    case PositionRole:
        stored = store(item.position, value.toLongLong());
        break;
    case PlayingStateRole:
        stored = store(item.playingState, static_cast<PlayingState>(stateOf(value)));
        break;
    case HasAudioRole:
        stored = store(item.hasAudio, value.toBool());
        break;
    case CategoryRole:
        stored = store(item.category, value.toString());
        break;
    default:
        break;
    }
    if (stored)
        emit dataChanged(index, index, {role});
    return true;
}

bool SimpleAudioListModel::removeRows(int row, int count, QModelIndex const&)
{
    int const size = static_cast<int>(items.size());
    if (row < 0 || row >= size)
        return false;
    count = std::min(count, size - row);
    if (count <= 0)
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    items.erase(items.begin() + row, items.begin() + row + count);
    endRemoveRows();
    return true;
}

void SimpleAudioListModel::addItem(Description const& item)
{
    int const n = static_cast<int>(items.size());
    beginInsertRows(QModelIndex(), n, n);
    items.push_back(item);
    endInsertRows();
}

void SimpleAudioListModel::changeItem(Description const& item, int row)
{
    if (row < 0 || row >= static_cast<int>(items.size()))
        return;
    Description& stored = items[static_cast<size_t>(row)];
    if (!(stored != item))
        return;
    stored = item;
    emit dataChanged(index(row), index(row));
}

void SimpleAudioListModel::arrangeItems(std::function<bool(Description const&, Description const&)> const& less)
{
    std::deque<Description> const before = items;
    std::sort(items.begin(), items.end(), less);
    for (size_t row = 0; row < items.size(); ++row) {
        if (items[row] != before[row])
            emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)));
    }
}

} // namespace FilmMaker
