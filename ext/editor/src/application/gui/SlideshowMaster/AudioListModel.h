#pragma once

#include "Composition/CompositionView.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Connection/View.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "Media/Source.h"
#include "Media/View.h"
#include "Playback/Object.h"
#include "Playback/View.h"
#include "Slideshow/View.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

namespace Composition {
class Marker;
}
namespace Slideshow {
class Audio;
class Object;
} // namespace Slideshow

// The rows of the slideshow wizard's music list: one per track of the observed slideshow, in the
// slideshow's order. Plays a preview of one track at a time through a playback chain of its own.
class AudioListModel : public QAbstractListModel,
                       public Slideshow::View,
                       public Playback::View,
                       public Media::View<Media::Audio>,
                       public Composition::RangeView,
                       public Connection::View<Composition::Range, Media::Source<Media::Audio>>,
                       public Composition::CompositionView,
                       public Device::View<Device::Output<Media::Audio>>
{
    Q_OBJECT
public:
    enum Roles : int {
        NameRole = Qt::UserRole + 1,
        DurationRole,
        PositionRole,
        // A quarter of the track's volume percent.
        VolumeRole,
        PlayingRole,
        CurrentRole,
        ReadyRole,
        StartRole,
        EndRole
    };

    struct AudioDescription
    {
        Slideshow::Audio const* track = nullptr;
        QString name;
        long long duration = 0; // ms, the file's length
        long long position = 0; // ms, where this row's preview stands
        long long start = 0; // ms, trim at the beginning
        long long end = 0; // ms, trim at the end
        int volume = 100; // percent
        bool playing = false;
        bool ready = false;
        bool current = false;

        // Start and end are left out: a trim sent by the row stays shown until something else changes.
        bool operator==(AudioDescription const& other) const;
        bool operator!=(AudioDescription const& other) const { return !(*this == other); }
    };

    explicit AudioListModel(QObject* parent = nullptr);
    ~AudioListModel() override;

    void setSlideshow(Slideshow::Object const* slideshow);

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, QModelIndex const& parent = QModelIndex()) override;
    virtual int visibleRowCount() const;

public slots:
    void changeItem(QModelIndex const& index, int role, QVariant value);
    void removeItem(QModelIndex const& index);
    void stop();

signals:
    void hasVisibleItems(bool visible);

protected:
    using Slideshow::View::audioAdded;
    using Slideshow::View::audioChanged;
    using Slideshow::View::audioRemoved;
    void audioAdded(Slideshow::Audio const* track) override;
    void audioRemoved(Slideshow::Audio const* track) override;
    void audioChanged(Slideshow::Audio const* track, Slideshow::Audio const* before) override;
    using Slideshow::View::slideshowRemoved;
    void slideshowRemoved(Slideshow::Object const* slideshow) override;

    using Playback::View::markerChanged;
    void playbackChanged() override;
    void markerChanged(Composition::Marker const* marker) override;

private:
    using AudioLinks = Connection::View<Composition::Range, Media::Source<Media::Audio>>;
    using OutputView = Device::View<Device::Output<Media::Audio>>;
    using PlaybackBase = Playback::Details::ObjectViewBase;

    void startPlaying(Slideshow::Audio const* track);
    void stopPlaying();
    void reconnect(Slideshow::Audio const* track);
    void updatePlayingStatus();
    void setPlayingPosition(long long position);
    void updatePlayingPosition(long long position);
    void setItemLeftBorder(Slideshow::Audio const* track, long long value);
    void setItemRightBorder(Slideshow::Audio const* track, long long value);
    void arrangeItems();
    int itemPosition(Slideshow::Audio const* track) const;
    int playingItemPosition() const;
    bool isValidIndex(QModelIndex const& index) const;
    void emitRowChanged(int row);

    QList<AudioDescription> m_items;
    Slideshow::Object const* m_slideshow = nullptr;

    Composition::Range m_range;
    Composition::Object m_composition;
    Media::Source<Media::Audio> m_source;
    Playback::Object m_playback;
    Device::Output<Media::Audio> m_output;
};
