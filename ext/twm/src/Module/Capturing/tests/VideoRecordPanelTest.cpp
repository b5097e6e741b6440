#include "Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <libTWUiWidgets/VideoPreviewWidget.h>
#include <libVQtUtil/WidgetTweaks.h>
#include <testsupport/Wait.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <thread>

using Vorlix::TW::Module::Capturing::UI::VideoRecordPanel;
namespace Proc = Vorlix::Proc;

namespace {

Vorlix::RefPtr<Proc::IDataVideo> ColouredFrame(Proc::Color color)
{
    Vorlix::RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA, Vorlix::Conf::FrameInfo(32, 24));
    frame->Fill(color);
    return frame;
}

// Frames come from the engine's thread in real use.
void ReadOnOtherThread(VideoRecordPanel& panel, Vorlix::RefPtr<Proc::IDataVideo> const& frame)
{
    std::thread engine([&] { panel.OnRead("WEBCAMERA", frame); });
    engine.join();
}

class RecordPanelTest : public ::testing::Test
{
protected:
    template <class T = QWidget> T* child(const char* name) const
    {
        return panel.findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }
    QString subStyle(const char* name) const { return Vorlix::Util::GetWidgetStyle(child(name), "SubStyle"); }
    QColor previewCentre() const
    {
        const QImage image = child<Vorlix::Tarnwell::UI::VideoPreviewWidget>("webCameraPreview")->CurrentImage();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }

    std::shared_ptr<Vorlix::App::CustomizationManager> customization =
        std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"ApplicationTitle", "Recording \xc3\xa9"}});
    std::shared_ptr<Vorlix::App::LookAndFeelManager> lookAndFeel = std::make_shared<Vorlix::App::LookAndFeelManager>();
    VideoRecordPanel panel {customization, lookAndFeel, nullptr};
};

TEST_F(RecordPanelTest, WidgetTreeWindowAndRefusedNullCustomization)
{
    struct Row
    {
        const char* name;
        const char* type;
    };
    const Row rows[] = {
        {"centralWidget", "QFrame"}, {"recordInfoFrame", "QFrame"}, {"durationFrame", "QFrame"},
        {"recordSizeFrame", "QFrame"}, {"spaceLeftFrame", "QFrame"}, {"durationTextLabel", "QLabel"},
        {"durationLabel", "QLabel"}, {"recordSizeTextLabel", "QLabel"}, {"recordSizeLabel", "QLabel"},
        {"spaceLeftTextLabel", "QLabel"}, {"spaceLeftLabel", "QLabel"}, {"horizontalLine1", "QFrame"},
        {"verticalLine1", "QFrame"}, {"verticalLine2", "QFrame"}, {"prewiewFrame", "QFrame"},
        {"webCameraPreview", "Vorlix::Tarnwell::UI::VideoPreviewWidget"}, {"systemAudioStatusLabel", "QLabel"},
        {"micStatusLabel", "QLabel"}, {"cameraStatusLabel", "QLabel"}, {"buttonsFrame", "QFrame"},
        {"cancelButton", "QPushButton"}, {"pauseResumeButton", "QPushButton"}, {"stopButton", "QPushButton"},
        {"cancelLabel", "QLabel"}, {"pauseResumeLabel", "QLabel"}, {"stopLabel", "QLabel"},
    };
    for (const Row& row : rows) {
        QWidget* widget = child(row.name);
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_STREQ(widget->metaObject()->className(), row.type) << row.name;
    }
    EXPECT_EQ(child("previewFrame"), nullptr);
    EXPECT_EQ(panel.centralWidget(), child("centralWidget"));
    EXPECT_EQ(child<QFrame>("horizontalLine1")->frameShape(), QFrame::HLine);
    EXPECT_EQ(child<QFrame>("verticalLine2")->frameShape(), QFrame::VLine);

    QStringList order;
    QLayout* central = child("centralWidget")->layout();
    for (int i = 0; i < central->count(); ++i)
        order << central->itemAt(i)->widget()->objectName();
    EXPECT_EQ(order,
        QStringList({"recordInfoFrame", "verticalLine1", "prewiewFrame", "verticalLine2", "buttonsFrame"}));

    EXPECT_EQ(panel.objectName(), "VideoRecordPanel");
    EXPECT_EQ(panel.windowTitle(), QString::fromUtf8("Recording \xc3\xa9"));
    // Qt adds the system menu hint itself to a customized window with buttons.
    EXPECT_EQ(panel.windowFlags() & ~Qt::WindowSystemMenuHint,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    EXPECT_EQ(text("durationTextLabel"), "Duration:");
    EXPECT_EQ(child("stopButton")->toolTip(), "End capture and proceed to saving your video");

    try {
        VideoRecordPanel refused(nullptr, lookAndFeel, nullptr);
        ADD_FAILURE() << "a panel without customization was built";
    } catch (std::logic_error const& error) {
        EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u) << error.what();
    }
}

TEST_F(RecordPanelTest, EveryRecordingStartsAtZeroInThePauseLook)
{
    struct Row
    {
        bool endedPaused, systemAudio, microphone, webCamera;
        long long freeSpace;
        const char* spaceText;
    };
    const Row rows[] = {
        {false, true, false, true, 5'000'000, "5.0 MB"},
        {true, false, true, false, 1'250'000'000, "1.3 GB"},
        // An unknown free space (below zero) must not wrap around to a huge size.
        {true, true, true, true, -1, "0 B"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.spaceText);
        panel.BeforeCapture(true, true, true, 1);
        panel.SetCaptureTime("01:02:03");
        panel.SetCaptureSize(777'000);
        if (row.endedPaused)
            panel.SetModePaused();

        panel.BeforeCapture(row.systemAudio, row.microphone, row.webCamera, row.freeSpace);
        EXPECT_EQ(text("durationLabel"), "00:00:00");
        EXPECT_EQ(text("recordSizeLabel"), "0 B");
        EXPECT_EQ(text("spaceLeftLabel"), row.spaceText);
        EXPECT_EQ(subStyle("pauseResumeButton"), "Pause");
        EXPECT_EQ(text("pauseResumeLabel"), "Pause");
        EXPECT_EQ(child("pauseResumeButton")->toolTip(), "Pause recording");
        EXPECT_EQ(subStyle("systemAudioStatusLabel"), row.systemAudio ? "SystemAudioOn" : "");
        EXPECT_EQ(subStyle("micStatusLabel"), row.microphone ? "MicOn" : "");
        EXPECT_EQ(subStyle("cameraStatusLabel"), row.webCamera ? "WebcameraOn" : "");
    }

    panel.SetCaptureTime("12:34:56");
    panel.SetCaptureSize(1'500'000);
    panel.SetSpaceLeft(700'000);
    panel.SetModePaused();
    panel.EnableStopButton(false);
    EXPECT_EQ(text("durationLabel"), "12:34:56");
    EXPECT_EQ(text("recordSizeLabel"), "1.5 MB");
    EXPECT_EQ(text("spaceLeftLabel"), "700.0 KB");
    EXPECT_EQ(subStyle("pauseResumeButton"), "Resume");
    EXPECT_EQ(text("pauseResumeLabel"), "Resume");
    EXPECT_EQ(child("pauseResumeButton")->toolTip(), "Continue capturing");
    EXPECT_FALSE(child("stopButton")->isEnabled());
    panel.EnableStopButton(true);
    EXPECT_TRUE(child("stopButton")->isEnabled());
}

TEST_F(RecordPanelTest, ButtonsReportThemselvesAndClosingOnlyAsks)
{
    QSignalSpy cancel(&panel, &VideoRecordPanel::DeleteCurrentProject);
    QSignalSpy stop(&panel, &VideoRecordPanel::StopCapture);
    QSignalSpy pauseResume(&panel, &VideoRecordPanel::PauseResumeCapture);
    QSignalSpy close(&panel, &VideoRecordPanel::CloseRequest);
    auto counts = [&] { return QList<int>({cancel.count(), stop.count(), pauseResume.count(), close.count()}); };
    panel.BeforeCapture(false, false, false, 0);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    QTest::mouseClick(child("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(counts(), QList<int>({1, 0, 0, 0}));
    QTest::mouseClick(child("stopButton"), Qt::LeftButton);
    EXPECT_EQ(counts(), QList<int>({1, 1, 0, 0}));
    QTest::mouseClick(child("pauseResumeButton"), Qt::LeftButton);
    EXPECT_EQ(counts(), QList<int>({1, 1, 1, 0}));
    // The state switches the look, not the click.
    EXPECT_EQ(subStyle("pauseResumeButton"), "Pause");

    EXPECT_FALSE(panel.close());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(counts(), QList<int>({1, 1, 1, 1}));
}

TEST_F(RecordPanelTest, CameraFramesFromTheEngineThreadAndCameraOff)
{
    panel.BeforeCapture(false, false, true, 0);
    ReadOnOtherThread(panel, ColouredFrame(Proc::Color {255, 0, 0, 255}));
    KW_TRY_COMPARE(previewCentre(), QColor(Qt::red));

    panel.SetWebCameraEnabled(false);
    EXPECT_EQ(subStyle("cameraStatusLabel"), "");
    KW_TRY_VERIFY(!previewCentre().isValid());
    ReadOnOtherThread(panel, ColouredFrame(Proc::Color {0, 255, 0, 255}));
    QTest::qWait(50);
    EXPECT_FALSE(previewCentre().isValid());

    // A frame already on its way when the camera goes off is not shown either.
    panel.SetWebCameraEnabled(true);
    ReadOnOtherThread(panel, ColouredFrame(Proc::Color {0, 255, 0, 255}));
    panel.SetWebCameraEnabled(false);
    QTest::qWait(50);
    EXPECT_FALSE(previewCentre().isValid());

    panel.SetWebCameraEnabled(true);
    EXPECT_EQ(subStyle("cameraStatusLabel"), "WebcameraOn");
    ReadOnOtherThread(panel, ColouredFrame(Proc::Color {0, 0, 255, 255}));
    KW_TRY_COMPARE(previewCentre(), QColor(Qt::blue));

    // A new recording starts with the default picture, whatever the last one showed.
    panel.BeforeCapture(false, false, true, 0);
    EXPECT_FALSE(previewCentre().isValid());
}

// Answers the texts of the table, by context and source text.
class TableTranslator : public QTranslator
{
public:
    explicit TableTranslator(QMap<QString, QString> table)
        : m_table(std::move(table))
    { }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return m_table.value(QString::fromLatin1(context) + '|' + QString::fromUtf8(source));
    }

private:
    QMap<QString, QString> m_table;
};

TEST_F(RecordPanelTest, LanguageChangeKeepsThePausedCaption)
{
    const QString modeContext = "Vorlix::TW::Module::Capturing::UI::VideoRecordPanel|";
    TableTranslator german({
        {"VideoRecordPanel|Duration:", "Dauer:"},
        {"VideoRecordPanel|Resume", "Weiter"},
        {"VideoRecordPanel|Pause", "Anhalten"},
        {modeContext + "Resume", "Fortsetzen"},
        {modeContext + "Continue capturing", "Aufnahme fortsetzen"},
    });
    panel.BeforeCapture(false, false, false, 0);
    panel.SetModePaused();
    QSignalSpy anything(&panel, &VideoRecordPanel::PauseResumeCapture);

    QCoreApplication::installTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("durationTextLabel"), "Dauer:");
    EXPECT_EQ(text("pauseResumeLabel"), "Weiter");
    // The tool tip follows the language at the next mode change only.
    EXPECT_EQ(child("pauseResumeButton")->toolTip(), "Continue capturing");
    EXPECT_EQ(panel.windowTitle(), QString::fromUtf8("Recording \xc3\xa9"));

    panel.SetModeResumed();
    panel.SetModePaused();
    EXPECT_EQ(text("pauseResumeLabel"), "Fortsetzen");
    EXPECT_EQ(child("pauseResumeButton")->toolTip(), "Aufnahme fortsetzen");

    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("pauseResumeLabel"), "Resume");
    EXPECT_EQ(anything.count(), 0);
}

} // namespace
