#pragma once

#include <QObject>

namespace Timeline {
class Object;
}

// Reports the media files of a timeline that fail to open. Not built yet: it keeps the timeline.
class FileOpenHandler : public QObject
{
    Q_OBJECT
public:
    explicit FileOpenHandler(QObject* parent);
    ~FileOpenHandler() override;

    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    Timeline::Object const* timeline() const { return m_timeline; }

private:
    Timeline::Object const* m_timeline = nullptr;
};
