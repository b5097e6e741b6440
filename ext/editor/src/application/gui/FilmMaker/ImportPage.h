#pragma once

#include "AbstractPage.h"

#include "Timeline/View.h"

#include <QSet>
#include <QString>

#include <memory>

class Ui_ImportPage;

namespace FilmMaker {

class ClipCollectionWidget;

// The first page of the film-maker wizard: the clip collection with its add-file, add-folder and
// delete buttons, and the running total of the main-track clips' source durations.
class ImportPage : public AbstractPage, public Timeline::View
{
    Q_OBJECT

public:
    explicit ImportPage(QWidget* parent = nullptr);
    ~ImportPage() override;

    void setTimeline(Timeline::Object const* timeline) override;

    // The total of the observed timeline as "hh:mm:ss".
    QString totalText() const;
    QSet<QString> const& acceptedExtensions() const { return m_acceptedExtensions; }
    ClipCollectionWidget* clipCollection() const;

signals:
    void durationTextChangeRequested(QString const& text);

protected:
    void showEvent(QShowEvent* event) override;
    using Timeline::View::timelineChanged;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Object const* before) override;

private:
    void addFiles();
    void addFolder();
    void updateDeleteButton();

    std::unique_ptr<Ui_ImportPage> m_ui;
    QSet<QString> m_acceptedExtensions;
    Timeline::Object const* m_timeline = nullptr;
};

} // namespace FilmMaker
