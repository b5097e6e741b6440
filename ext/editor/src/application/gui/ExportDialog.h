#pragma once

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <string>

#include "Export/Transcoder.h"
#include "Media/View.h"
#include "State/StateViews.h"
#include "Timeline/Details/ObjectViewBase.h"

class QButtonGroup;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QWidget;
class SharingWidget;
class VComboBox;

namespace Autotest {
class View;
}

namespace Export {

class DestinationProvider;
class PresetProvider;

// The tabs of the export dialog; each but NoTab stands for a preset group tag. NoTab keeps the tab shown.
enum ExportTab : int { NoTab = 0, VideoTab = 1, AudioTab = 2, TvTab = 3, DevicesTab = 4, OnlineTab = 5 };

// The preset group tag of each tab.
extern std::map<ExportTab, std::string> const exportTabs;
extern std::string const AUDIO_TAG;
extern std::string const SHARING_TAG;

} // namespace Export

// The controls of the export dialog, built in code; the names are the widgets' object names.
struct Ui_ExportDialog
{
    QFrame* globalFrame = nullptr;
    QToolButton* saveAsVideoButton = nullptr;
    QToolButton* saveOnlyAudioButton = nullptr;
    QToolButton* saveForMobileDevicesButton = nullptr;
    QToolButton* saveForTVsButton = nullptr;
    QToolButton* uploadOnlineButton = nullptr;
    QFrame* vLine0 = nullptr;
    QFrame* vLine1 = nullptr;
    QFrame* vLine2 = nullptr;
    QFrame* vLine3 = nullptr;
    QFrame* vLine4 = nullptr;
    QFrame* hLine0 = nullptr;
    QFrame* hLine1 = nullptr;
    QFrame* hLine2 = nullptr;
    QFrame* hLine3 = nullptr;
    QStackedWidget* contentWidget = nullptr;
    QWidget* generalPage = nullptr;
    QWidget* sharingPage = nullptr;
    QListView* presetList = nullptr;
    QFrame* vLine6 = nullptr;
    QFrame* infoFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* labelTitle = nullptr;
    QLineEdit* titleLineEdit = nullptr;
    QLabel* labelSaveTo = nullptr;
    VComboBox* destination = nullptr;
    QPushButton* browseButton = nullptr;
    QLabel* labelQuality = nullptr;
    QWidget* qualityWidget = nullptr;
    QRadioButton* qualityGood = nullptr;
    QRadioButton* qualityBetter = nullptr;
    QRadioButton* qualityBest = nullptr;
    QLabel* labelResolution = nullptr;
    QLabel* labelSettingsValue = nullptr;
    QLabel* labelEstimatedSize = nullptr;
    QLabel* labelEstimatedSizeValue = nullptr;
    QFrame* vLine5 = nullptr;
    QLabel* labelDuration = nullptr;
    QLabel* labelDurationValue = nullptr;
    QPushButton* settingsButton = nullptr;
    QFrame* errorFrame = nullptr;
    QLabel* error = nullptr;
    QPushButton* exportButton = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// The dialog every export starts from: five tabs of preset groups, then either the general page (presets, output
// name and folder, quality, summary, error line, Export) or, on the online tab, the sharing panel. Accepting it
// checks the choices, publishes the export's state while the export runs under the progress dialog, and reports
// the outcome or hands the file to the sharing panel. Its current timeline and settings are the first ones its
// views were given to observe; it never owns them.
class ExportDialog : public QDialog,
                     public State::ExportStateView<Timeline::Object>,
                     public Timeline::Details::ObjectViewBase,
                     public Media::View<Media::Video>,
                     public Media::View<Media::Audio>
{
    Q_OBJECT
public:
    using ExportState = State::ExportState<Timeline::Object>;
    class Autotester;
    class StatisticsHelper;

    explicit ExportDialog(QWidget* parent);
    ~ExportDialog() override;

    int exec() override;

    // Makes the timeline and its video and audio settings the dialog's current ones.
    void timelineObserve(Timeline::Object const* timeline) override;
    void videoObserve(Media::Video const* video) override;
    void audioObserve(Media::Audio const* audio) override;

    Timeline::Object const* currentTimeline() const { return m_timeline; }
    Media::Video const* currentVideo() const { return m_video; }
    Media::Audio const* currentAudio() const { return m_audio; }
    ExportState const& exportState() const { return m_exportState; }
    // The tab whose button is checked; NoTab while none is.
    Export::ExportTab checkedTab() const;
    // While the autotest driver observes a test run, no question and no result dialog are shown.
    bool isAutotestRunning() const;

    // Fills the job record from the choices after checking them; false with the message in the error line.
    bool prepareTranscoderData(Export::Transcoder::Data* data);
    // Fills the export state and adds it to the bus, owned by the dialog's view.
    void createExportState();
    void showResultDialog(bool success, QString const& outputFile, QString const& errorText);

    Ui_ExportDialog* ui() const { return m_ui.get(); }
    Export::PresetProvider* presetProvider() const { return m_presetProvider; }
    Export::DestinationProvider* destinationProvider() const { return m_destinationProvider; }
    SharingWidget* sharingWidget() const { return m_sharingWidget; }

public slots:
    void accept() override;
    void setProjectName(QString name);
    void openTab(Export::ExportTab tab);
    void displaySettings();
    void displayTab(int id);
    void rescale();
    void retranslate();
    void showExportSettings();
    void showError(QString text);
    void showError();
    void updateQuality();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void videoChanged() override;
    void audioChanged() override;
    void timelineChanged(Timeline::Object const* timeline, Timeline::Changes const& changes) override;

private:
    void tabToggled(int id, bool checked);
    // The output path the choices give; empty without a preset.
    QString outputPath() const;
    long long durationSeconds() const;
    void removeExportState();

    std::unique_ptr<Ui_ExportDialog> m_ui;
    Export::PresetProvider* m_presetProvider = nullptr;
    Export::DestinationProvider* m_destinationProvider = nullptr;
    ExportState m_exportState;
    std::unique_ptr<Autotest::View> m_autotester;
    QButtonGroup* m_tabs = nullptr;
    SharingWidget* m_sharingWidget = nullptr;
    Timeline::Object const* m_timeline = nullptr;
    Media::Video const* m_video = nullptr;
    Media::Audio const* m_audio = nullptr;
};
