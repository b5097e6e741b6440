#pragma once

#include "Composition/View.h"
#include "Connection/View.h"
#include "Media/Source.h"
#include "Media/View.h"
#include "Preview/Controller.h"
#include "Preview/View.h"

#include <deque>
#include <map>
#include <memory>

namespace Types {
class String;
}

namespace Preview {

// Owns one preview record whose target is itself a media file, and shows that file's own material.
// Import content without a picture is shown over the picture of a sample still.
template <class T>
class FileEngine : public Media::View<Media::File>,
                   public Preview::View<T>,
                   public Composition::View,
                   public Connection::View<Composition::Range, Media::Source<Media::Video>>,
                   public Connection::View<Composition::Range, Media::Source<Media::Audio>>
{
public:
    using PreviewType = Preview::Object<T>;
    using VideoLinks = Connection::View<Composition::Range, Media::Source<Media::Video>>;
    using AudioLinks = Connection::View<Composition::Range, Media::Source<Media::Audio>>;

    explicit FileEngine(Controller<T>& controller);
    ~FileEngine() override;

    void init(PreviewType* record);
    void initComposition(Media::File const* file);
    void flush();

    Composition::Object const* composition() const { return m_composition.get(); }
    Media::File const* currentItemFile() const { return itemFile; }

protected:
    void fileOpened(Media::File const* file) override;
    void fileFailed(Media::File const* file) override;
    void addRequested(PreviewType*) override { }
    void changeRequested(PreviewType* record, PreviewType* edited) override;
    void removeRequested(PreviewType* record) override;

private:

    // Hands the sample files to the media controller, once.
    void openSamples(std::deque<Media::File const*> const& files);
    bool samplesSettled() const;
    void composeWhenSettled();
    void openItem(T const* target, long long duration);
    void addRangeFor(Media::Source<Media::Video>* source, long long length);
    void addRangeFor(Media::Source<Media::Audio>* source, long long length);
    Composition::Range* newRange(long long length);
    void teardown();

    Controller<T>& controller;
    PreviewType* record = nullptr;
    Media::File* itemFile = nullptr;
    std::unique_ptr<Composition::Object> m_composition;
    Media::File const* sampleFile = nullptr;
    bool samplesOpening = false;
    // The record's samples while no one else owns them: deleted with the engine if never opened.
    std::deque<Media::File const*> unopenedSamples;
    std::map<Media::File const*, std::unique_ptr<Media::Source<Media::Video>>> videoSourcesByFile;
    std::map<Media::File const*, std::unique_ptr<Media::Source<Media::Audio>>> audioSourcesByFile;
    std::deque<std::unique_ptr<Composition::Range>> m_ranges;
    // Path texts of the item files; the media controller frees the file records themselves.
    std::deque<std::unique_ptr<Types::String>> m_paths;
};

extern template class FileEngine<Import::Object>;
extern template class FileEngine<Media::FileTarget>;

} // namespace Preview
