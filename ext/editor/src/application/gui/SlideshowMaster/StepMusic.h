#pragma once

#include "EditorCollection/Messages.h"
#include "Import/Object.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Slideshow/View.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class AudioListModel;
class QAbstractButton;
class QButtonGroup;
class QEvent;
class QModelIndex;
class QTime;
class QTimer;

namespace Ui {
class StepMusic;
}

// The music page of the slideshow wizard: adds tracks from files or from the built-in samples, lists
// them for preview and trimming, and asks whether slides follow the beats. It keeps no slideshow data:
// tracks go out as add requests and the settings as edits of the observed slideshow.
class StepMusic : public QWidget,
                  public Slideshow::View,
                  public PubSub::Subscriber<EditorCollection::GetCollectionNotification<Import::Object>>,
                  public PubSub::Publisher<EditorCollection::GetCollectionRequest<Import::Object>>
{
    Q_OBJECT
public:
    // How long a sample whose file is missing waits before the samples are looked for again.
    static constexpr int SAMPLE_RECHECK_MS = 10000;

    StepMusic(Slideshow::Object* slideshow, QWidget* parent);
    ~StepMusic() override;

    void notify(EditorCollection::GetCollectionNotification<Import::Object> const& notification) override;

public slots:
    void addFiles();
    void addFiles(QStringList const& files);
    void selectVorlixSample(int index);
    void updateAudioSamples();
    void setMinSlideDuration(QTime const& duration);
    void adjustSlidesToBeats(QAbstractButton* button);
    void openAudioEditors(QModelIndex const& parent, int start, int end);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    using Slideshow::View::slideshowChanged;
    void slideshowChanged() override;

private:
    using CollectionRequests = PubSub::Publisher<EditorCollection::GetCollectionRequest<Import::Object>>;

    Slideshow::Object const* slideshow() const;
    void updateMinSlideDuration();
    void updateAdjustingSlidesToBeats();

    Ui::StepMusic* ui;
    QButtonGroup* m_answers;
    AudioListModel* m_model = nullptr;
    QTimer* m_sampleRecheck;
    // Sample items by the base name of their file; a later item of a name replaces the earlier one.
    QMap<QString, Import::Object const*> m_samples;
};
