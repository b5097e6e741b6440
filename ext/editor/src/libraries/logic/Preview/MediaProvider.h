#pragma once

#include "Composition/View.h"
#include "Connection/View.h"
#include "Media/Source.h"
#include "Media/View.h"
#include "Preview/AbstractConnector.h"

#include <QList>

#include <deque>
#include <map>
#include <memory>

namespace Media {
class File;
class Video;
class Audio;
} // namespace Media
namespace Composition {
class Object;
class Range;
} // namespace Composition

namespace Preview {

// The small composition of one preview: one range per kind of track of every sample file that
// opens, each linked to a media source kept here. The engine maps the files onto the preview.
class MediaProvider : public Media::View<Media::File>,
                      public Connection::View<Composition::Range, Media::Source<Media::Video>>,
                      public Connection::View<Composition::Range, Media::Source<Media::Audio>>,
                      public Composition::View
{
public:
    using VideoLinks = Connection::View<Composition::Range, Media::Source<Media::Video>>;
    using AudioLinks = Connection::View<Composition::Range, Media::Source<Media::Audio>>;

    MediaProvider();
    ~MediaProvider() override;

    // Makes the composition; the files, held until then, open with openFiles().
    void init(std::deque<Media::File const*> const& files);
    // Hands the files to the media controller, once; it owns them from then on.
    void openFiles(std::deque<Media::File const*> const& files);
    bool filesOpening() const { return m_filesOpening; }
    QList<Composition::Range const*> fileRanges(Media::File const* file) const;
    void reconnect();

    Composition::Object const* composition() const;

protected:
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;

    virtual void mapSourceRange(Media::File const* file, long long& from, long long& to) const = 0;
    virtual void mapDestRange(Media::File const* file, long long& from, long long& to) const = 0;
    virtual long long duration() const = 0;

    // Takes the composition, ranges, files and connector away; safe to call twice.
    void teardown();

    Media::Source<Media::Video>* videoSourceOf(Composition::Range const* range);
    Media::Source<Media::Audio>* audioSourceOf(Composition::Range const* range);
    void setConnector(std::unique_ptr<AbstractConnector> connector);

    std::map<Composition::Range const*, Media::Source<Media::Video>> videoSources;
    std::map<Composition::Range const*, Media::Source<Media::Audio>> audioSources;
    std::map<Media::File const*, QList<Composition::Range const*>> rangesByFile;

private:
    Composition::Range* addRange(long long from, long long to);

    std::unique_ptr<Composition::Object> m_composition;
    std::deque<std::unique_ptr<Composition::Range>> m_ranges;
    std::unique_ptr<AbstractConnector> connector;
    bool m_filesOpening = false;
    // The record's files while no one else owns them: deleted with the engine if never opened.
    std::deque<Media::File const*> m_unopened;
};

} // namespace Preview
