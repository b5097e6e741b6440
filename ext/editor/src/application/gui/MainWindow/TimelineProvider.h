#pragma once

#include "gui/MainWindow.h"

#include <QObject>
#include <QString>

#include <set>

namespace State {
template <class T> class Object;
}
namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// The main window's one access to the project: it owns the project timeline (adopted by the timeline
// controller) and the project-state record, takes part in every load (missing files, failures,
// adapted projects) and keeps the window's title, information and save state current.
class MainWindow::TimelineProvider : public QObject
{
    Q_OBJECT
public:
    class Impl;

    explicit TimelineProvider(MainWindow* window);
    ~TimelineProvider() override;

    // Null when no timeline controller adopted the project timeline.
    Timeline::Object const* timeline() const;
    State::Object<Timeline::Object> const* stateRecord() const;
    std::set<Timeline::Clip const*> selectedItems() const;
    void selectItem(Timeline::Clip const* clip);
    long long markerPosition() const;
    QString projectPath() const;
    QString projectName() const;
    bool isModified() const;
    bool hasAutoSave() const;
    void loadAutoSave();
    void prepare();
    void ready();
    void flush();
    // Whether the project is saved afterwards; an empty path is refused.
    bool save(QString const& path);
    // Returns when the load has ended.
    void load(QString const& path);
    void startTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void executeUndo();
    void executeRedo();
    bool isBusy() const;
    void disableMainWindowUpdates();

    // The file name of a project path without its last suffix.
    static QString projectNameOf(QString const& path);

private:
    Impl* m_impl;
};
