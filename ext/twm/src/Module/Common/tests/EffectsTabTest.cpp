#include "PageDialog.h"

#include "Module/Common/UI/Settings/EffectsTabWidget.h"

#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWUiWidgets/ColorButton.h>
#include <libTWUiWidgets/CursorHighlightPreviewWidget.h>
#include <libTWUiWidgets/VLabel.h>
#include <libVQtUi/StandardDialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>
#include <testsupport/Wait.h>

#include <deque>
#include <functional>

using namespace Vorlix;
using Tarnwell::ColorButton;
using Tarnwell::UI::EffectsTabWidget;
using Strings = std::vector<std::string>;

namespace {

constexpr int soundRole = Qt::UserRole + 1;

// Answers the open-file dialog with the files given, in order; records where each one would have opened.
class ScriptedFileDialogs : public Gui::IStandardDialogsBackend
{
public:
    QStringList getOpenFileNames(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getOpenFileName(QWidget*, const QString& caption, const QString& dir, const QString& filter, QString*,
        QFileDialog::Options) override
    {
        captions.push_back(caption);
        folders.push_back(dir);
        filters.push_back(filter);
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString getSaveFileName(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return {}; }

    std::deque<QString> answers;
    QStringList captions, folders, filters;
};

class EffectsTabTest : public ::testing::Test
{
protected:
    EffectsTabTest()
        : cursor(page.host.kit.captureSettings->GetCursorSettings())
        , keyboard(page.host.kit.captureSettings->GetKeyboardSettings())
        , files(std::make_shared<ScriptedFileDialogs>())
    {
        Gui::StandardDialogs::setBackend(files);
    }
    ~EffectsTabTest() override { Gui::StandardDialogs::setBackend(nullptr); }

    template <class T> T* child(const char* name) const { return page.child<T>(name); }
    QComboBox* sounds() const { return child<QComboBox>("mouseClickBox"); }
    QString currentSound() const { return sounds()->currentData(soundRole).toString(); }
    bool deleteShown() const { return !child<QWidget>("deleteCustomAudio")->isHidden(); }
    // Chooses "Add sound..." and waits until the scripted file dialog has answered.
    void addSound(QString answer)
    {
        files->answers.push_back(std::move(answer));
        const int asked = files->folders.size();
        sounds()->setCurrentIndex(sounds()->count() - 1);
        KW_TRY_COMPARE(files->folders.size(), asked + 1);
    }

    CommonTest::PageDialog page;
    std::shared_ptr<Tarnwell::CaptureCursorSettings> cursor;
    std::shared_ptr<Tarnwell::CaptureKeyboardSettings> keyboard;
    std::shared_ptr<ScriptedFileDialogs> files;
};

TEST_F(EffectsTabTest, EveryControlReportsItsOwnOperation)
{
    page.show();
    struct Row
    {
        const char* what;
        std::function<void()> act;
        std::string call;
        std::string key;
    };
    const Row rows[] = {
        {"show cursor", [&] { child<QCheckBox>("enableCursorEffects")->click(); }, "OnCursorEnabledChanged(false)",
            "CaptureCursorSettings::SetCursorEnabled"},
        {"highlight by its label",
            [&] { QTest::mouseClick(child<Tarnwell::VLabel>("highlightCursorLabel"), Qt::LeftButton); },
            "OnCursorHighlightEnabledChanged(true)", "CaptureCursorSettings::SetCursorHighlightEnabled"},
        {"clicks", [&] { child<QCheckBox>("highlightClicksCheckBox")->click(); },
            "OnClicksHighlightEnabledChanged(true)", "CaptureCursorSettings::SetClicksHighlightEnabled"},
        {"sounds", [&] { child<QCheckBox>("mouseClickSoundCheckBox")->click(); }, "OnUseClickSoundsChanged(true)",
            "CaptureCursorSettings::SetUseClickSounds"},
        {"highlight colour", [&] { child<ColorButton>("highligtColorButton")->SetColor(QColor(0, 255, 0, 100)); },
            "OnCursorHighlightColorChanged(#6400ff00)", "CaptureCursorSettings::SetCursorHighlightColor"},
        {"left colour", [&] { child<ColorButton>("highlightClicksLeftButton")->SetColor(Qt::green); },
            "OnLeftClicksHighlightColorChanged(#ff00ff00)", "CaptureCursorSettings::SetLeftClicksHighlightColor"},
        {"right colour", [&] { child<ColorButton>("highlightClicksRightButton")->SetColor(Qt::yellow); },
            "OnRightClicksHighlightColorChanged(#ffffff00)", "CaptureCursorSettings::SetRightClicksHighlightColor"},
        {"size", [&] { child<QSlider>("highlightSizeSlider")->setValue(40); }, "OnCursorHighlightSizeChanged(40)",
            "CaptureCursorSettings::SetCursorHighlightSize"},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        page.watcher->calls.clear();
        row.act();
        EXPECT_EQ(page.watcher->calls, Strings {row.call});
        const Strings keys = page.pending();
        EXPECT_NE(std::find(keys.begin(), keys.end(), row.key), keys.end());
    }
    EXPECT_EQ(page.pending().size(), std::size(rows));

    // The highlight's edits reach the preview; the colour button holds the highlight's alpha to 0.8.
    auto* preview = child<Tarnwell::CursorHighlightPreviewWidget>("cursorHighlighPreview");
    EXPECT_EQ(preview->GetDiameter(), 40);
    EXPECT_EQ(preview->GetColor(), QColor(0, 255, 0, 100));
    child<ColorButton>("highligtColorButton")->SetColor(QColor(0, 0, 0, 255));
    EXPECT_NEAR(child<ColorButton>("highligtColorButton")->GetColor().alphaF(), 0.8, 0.01);
    EXPECT_TRUE(child<QWidget>("highlightSizeSlider")->isEnabled());
    EXPECT_TRUE(child<QWidget>("highlightClicksLeftButton")->isEnabled());
    EXPECT_TRUE(child<QWidget>("mouseClickBox")->isEnabled());
}

TEST_F(EffectsTabTest, SizeStaysBetween6And80)
{
    page.show();
    auto* slider = child<QSlider>("highlightSizeSlider");
    const std::pair<int, int> rows[] = {{2, 6}, {6, 6}, {80, 80}, {200, 80}};
    for (auto [asked, kept] : rows) {
        slider->setValue(asked);
        EXPECT_EQ(slider->value(), kept) << asked;
    }
}

TEST_F(EffectsTabTest, KeystrokeChoiceReportsTheOldTypeThenTheNew)
{
    keyboard->SetTypeRecordKeystrokes(Tarnwell::TypeRecordKeystrokes::All);
    page.show();
    EXPECT_TRUE(child<QRadioButton>("allKeystrokesButton")->isChecked());
    child<QRadioButton>("keystrokesShortcutOnlyButton")->click();
    EXPECT_EQ(page.watcher->calls, (Strings {"OnRecordKeystrokeTypeChanged(1)", "OnRecordKeystrokeTypeChanged(2)"}));
    page.watcher->SaveChanges();
    EXPECT_EQ(keyboard->GetTypeRecordKeystrokes(), Tarnwell::TypeRecordKeystrokes::HotkeysOnly);

    page.watcher->calls.clear();
    QTest::mouseClick(child<Tarnwell::VLabel>("disableCaptureKeystrokesLabel"), Qt::LeftButton);
    EXPECT_EQ(page.watcher->calls, (Strings {"OnRecordKeystrokeTypeChanged(2)", "OnRecordKeystrokeTypeChanged(0)"}));
}

TEST_F(EffectsTabTest, AddingASoundKeepsTheListFreeOfRepeats)
{
    cursor->SetUseClickSounds(true);
    cursor->SetCustomClickDownSoundList({"/sounds/a.wav", "/sounds/b.wav"});
    cursor->SetCustomClickDownSound("/sounds/b.wav");
    page.show();
    ASSERT_EQ(sounds()->count(), 5); // Default, a, b, separator, Add sound...
    EXPECT_EQ(sounds()->currentIndex(), 2);
    EXPECT_EQ(sounds()->itemText(1), "a.wav");
    EXPECT_EQ(sounds()->itemData(4, soundRole).toString(), EffectsTabWidget::FILE_NAME_TO_ADD);
    EXPECT_TRUE(deleteShown());

    struct Row
    {
        const char* what;
        QString answer;
        int count;
        QString selected;
        Strings calls;
    };
    const Row rows[] = {
        {"cancelled", "", 5, "/sounds/b.wav", {"OnCustomClickDownSoundChanged(/sounds/b.wav)"}},
        {"already listed", "/sounds/a.wav", 5, "/sounds/b.wav", {"OnCustomClickDownSoundChanged(/sounds/b.wav)"}},
        {"new", "/sounds/c.wav", 6, "/sounds/c.wav",
            {"OnCustomClickDownSoundListChanged(/sounds/a.wav|/sounds/b.wav|/sounds/c.wav)",
                "OnCustomClickDownSoundChanged(/sounds/c.wav)"}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        page.watcher->calls.clear();
        addSound(row.answer);
        EXPECT_EQ(sounds()->count(), row.count);
        EXPECT_EQ(currentSound(), row.selected);
        EXPECT_EQ(page.watcher->calls, row.calls);
    }
    // The new one sits before the separator; the dialog opened where the current sound is.
    EXPECT_EQ(sounds()->currentIndex(), 3);
    EXPECT_EQ(sounds()->itemData(5, soundRole).toString(), EffectsTabWidget::FILE_NAME_TO_ADD);
    EXPECT_EQ(files->folders.front(), "/sounds/b.wav");
    EXPECT_EQ(files->captions.front(), "Select a click down sound file");
    EXPECT_TRUE(files->filters.front().startsWith("Sounds (*.wav *.wave *.mp3"));
    EXPECT_TRUE(deleteShown());
    page.watcher->SaveChanges();
    EXPECT_EQ(cursor->GetCustomClickDownSound(), "/sounds/c.wav");
    EXPECT_EQ(cursor->GetCustomClickDownSoundList().size(), 3);
}

TEST_F(EffectsTabTest, WithTheDefaultSoundTheFileDialogOpensAtHome)
{
    page.show();
    addSound("");
    EXPECT_EQ(files->folders.front(), QDir::home().absolutePath());
    EXPECT_EQ(sounds()->currentIndex(), 0);
    EXPECT_FALSE(deleteShown());
}

TEST_F(EffectsTabTest, DeletingTheSoundFallsBackToDefault)
{
    cursor->SetUseClickSounds(true);
    cursor->SetCustomClickDownSoundList({"/sounds/a.wav", "/sounds/b.wav"});
    cursor->SetCustomClickDownSound("/sounds/b.wav");
    page.show();
    child<QPushButton>("deleteCustomAudio")->click();
    EXPECT_EQ(sounds()->currentIndex(), 0);
    EXPECT_EQ(sounds()->itemText(0), "Default");
    EXPECT_EQ(sounds()->count(), 4);
    EXPECT_EQ(sounds()->findData("/sounds/b.wav", soundRole), -1);
    EXPECT_FALSE(deleteShown());
    EXPECT_EQ(page.watcher->calls,
        (Strings {"OnCustomClickDownSoundChanged()", "OnCustomClickDownSoundListChanged(/sounds/a.wav)"}));
}

TEST_F(EffectsTabTest, AStoredSoundOutsideTheListSelectsNothingAndStaysStored)
{
    cursor->SetCustomClickDownSoundList({"/sounds/a.wav"});
    cursor->SetCustomClickDownSound("/sounds/gone.wav");
    page.show();
    EXPECT_EQ(sounds()->currentIndex(), -1);
    EXPECT_FALSE(deleteShown());
    EXPECT_TRUE(page.pending().empty()) << testing::PrintToString(page.pending());
}

TEST_F(EffectsTabTest, ResetWritesTheDefaultsEvenWhenTheDialogIsCancelled)
{
    cursor->SetCursorHighlightEnabled(true);
    cursor->SetCursorHighlightSize(40);
    cursor->SetCursorEnabled(false);
    cursor->SetCustomClickDownSoundList({"/sounds/a.wav"});
    cursor->SetCustomClickDownSound("/sounds/a.wav");
    page.show();
    EXPECT_EQ(child<QSlider>("highlightSizeSlider")->value(), 40);
    child<QPushButton>("resetToDefaultButton")->click();
    page.button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Rejected);
    page.watcher->DiscardChanges();

    const Tarnwell::CaptureCursorSettings defaults;
    EXPECT_EQ(cursor->GetCursorHighlightSize(), defaults.GetCursorHighlightSize());
    EXPECT_EQ(cursor->IsCursorHighlightEnabled(), defaults.IsCursorHighlightEnabled());
    EXPECT_EQ(cursor->IsCursorEnabled(), defaults.IsCursorEnabled());
    EXPECT_EQ(cursor->GetCustomClickDownSound(), QString());
    // The user's files are no effect: they stay listed.
    EXPECT_EQ(cursor->GetCustomClickDownSoundList(), QStringList {"/sounds/a.wav"});
    EXPECT_EQ(child<QSlider>("highlightSizeSlider")->value(), defaults.GetCursorHighlightSize());
    EXPECT_FALSE(child<QWidget>("highlightSizeSlider")->isEnabled());
}

TEST_F(EffectsTabTest, ASecondShowingDropsTheEdits)
{
    page.show();
    child<QCheckBox>("highlighCursorCheckBox")->click();
    child<QSlider>("highlightSizeSlider")->setValue(50);
    child<QRadioButton>("allKeystrokesButton")->click();
    ASSERT_EQ(page.pending().size(), 3);
    page.dialog->hide();
    page.show();
    EXPECT_FALSE(child<QCheckBox>("highlighCursorCheckBox")->isChecked());
    EXPECT_EQ(child<QSlider>("highlightSizeSlider")->value(), cursor->GetCursorHighlightSize());
    EXPECT_TRUE(child<QRadioButton>("disableCaptureKeystrokesButton")->isChecked());
    EXPECT_TRUE(page.pending().empty()) << testing::PrintToString(page.pending());
}

TEST_F(EffectsTabTest, PlainShowAndOkApplyNothing)
{
    cursor->SetCustomClickDownSoundList({"/sounds/a.wav"});
    cursor->SetCustomClickDownSound("/sounds/a.wav");
    keyboard->SetTypeRecordKeystrokes(Tarnwell::TypeRecordKeystrokes::HotkeysOnly);
    page.dialog->show();
    EXPECT_TRUE(page.pending().empty()) << testing::PrintToString(page.pending());
    page.button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(page.dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(page.pending().empty());
}

TEST_F(EffectsTabTest, LanguageChangeRelabelsAndKeepsTheSoundAndThePendingSet)
{
    cursor->SetCustomClickDownSoundList({"/sounds/a.wav"});
    page.show();
    child<QCheckBox>("enableCursorEffects")->click();
    addSound("/sounds/b.wav");
    const Strings pending = page.pending();
    ASSERT_EQ(pending.size(), 3);
    {
        CommonTest::MarkingTranslator translator("EffectsTabWidget");
        EXPECT_EQ(child<Tarnwell::VLabel>("highlightCursorLabel")->originalText(), "[Highlight cursor]");
        EXPECT_EQ(child<Tarnwell::VLabel>("keystrokeLabel")->originalText(), "[Keystroke recording opetions]");
        EXPECT_EQ(child<QPushButton>("resetToDefaultButton")->text(), "[Reset]");
        EXPECT_EQ(sounds()->itemText(0), "[Default]");
        EXPECT_EQ(sounds()->itemText(sounds()->count() - 1), "[Add sound...]");
        EXPECT_EQ(currentSound(), "/sounds/b.wav");
        EXPECT_EQ(page.pending(), pending);
    }
    EXPECT_EQ(child<Tarnwell::VLabel>("highlightCursorLabel")->originalText(), "Highlight cursor");
    EXPECT_EQ(page.pending(), pending);
}

} // namespace
