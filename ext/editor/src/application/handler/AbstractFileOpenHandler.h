#pragma once

#include "Media/View.h"

#include <QObject>

#include <set>

// Watches media files while they open. Once none of them is opening any more it waits a little, so that a
// batch of files is reported together, and hands the analysis to makeProcessErrors.
class AbstractFileOpenHandler : public QObject, public Media::View<Media::File>
{
    Q_OBJECT
public:
    // What keeps a file from being used.
    enum Resolution : int {
        Usable = 0,
        NoVideoTrack = 1, // a video clip uses the opened file, which has no picture
        NoAudioTrack = 2, // an audio clip uses the opened file, which has no sound
        OpenFailed = 3
    };

    explicit AbstractFileOpenHandler(QObject* parent = nullptr);
    ~AbstractFileOpenHandler() override;

    void watchFile(Media::File const* file);
    bool watches(Media::File const* file) const { return fileIsObserved(file); }
    // The watched files that do not resolve to Usable.
    std::set<Media::File const*> makeFilesAnalyze() const;
    virtual int resolve(Media::File const* file) const;

    // How long the handler waits after the last watched file has finished opening.
    static constexpr int kSettleMs = 500;

public slots:
    // Runs makeProcessErrors, unless it is running already (its questions are modal).
    void processErrors();

protected:
    using Media::View<Media::File>::fileChanged;
    void fileChanged(Media::File const* file, Media::File const* before) override;
    virtual void makeProcessErrors() = 0;

private:
    bool m_processing = false;
    // The file last seen opening: the next look starts there, as files finish about in the order they began.
    // Only a place in the table; never read.
    Media::File const* m_opening = nullptr;
};
