#include "Module/Common/UI/Settings/FilesTabWidget.h"

#include "Module/Common/UI/Settings/LayoutCreator.h"

#include <SettingsController/SettingsController.h>
#include <UI/UtilUI/ConnectLabelToAbstractButton.h>
#include <Util/FS/PathTools.h>
#include <libApplication/ISettingsManager.h>
#include <libTWUiWidgets/VLabel.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libTWUtilCommon/FileFormats.h>
#include <libTWUtilCommon/SaveDialog.h>
#include <libVQtUtil/FileIcons.h>

#include <corebase/NotNull.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QVBoxLayout>

#include <tuple>

namespace Vorlix::Tarnwell::UI {

namespace {

template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

QString translated(const char* text)
{
    return QCoreApplication::translate("FilesTabWidget", text);
}

using VerticalCreator = Util::LayoutCreator<QVBoxLayout, Util::ZeroContentsMarginPolicy, Util::ZeroSpacingPolicy,
    Util::FixedSizeConstraintPolicy>;
using HorizontalCreator = Util::LayoutCreator<QHBoxLayout, Util::ZeroContentsMarginPolicy, Util::ZeroSpacingPolicy,
    Util::FixedSizeConstraintPolicy>;

const char* const formats[] = {QT_TRANSLATE_NOOP("FilesTabWidget", "PNG"), QT_TRANSLATE_NOOP("FilesTabWidget", "BMP"),
    QT_TRANSLATE_NOOP("FilesTabWidget", "JPG")};

void addFolder(QComboBox* box, QString const& path)
{
    // A failed creation shows on OK, where the folder is checked.
    if (!path.isEmpty() && !QFileInfo::exists(path))
        QDir().mkpath(path);
    box->addItem(Vorlix::Util::IconForFile(path), path, path);
}

// The default folder first; a different current one after a separator, selected.
void prepareFolderBox(QComboBox* box, QString const& defaultPath, QString const& currentPath)
{
    box->clear();
    addFolder(box, defaultPath);
    if (currentPath != defaultPath) {
        box->insertSeparator(1);
        addFolder(box, currentPath);
        box->setCurrentIndex(2);
    }
}

} // namespace

struct FilesTabWidget::UI
{
    QFrame* videoSaveGroup = nullptr;
    QFrame* screenshotSaveGroup = nullptr;
    QFrame* openFastCaptureFileGroup = nullptr;
    QWidget* videoSaveFrame = nullptr;
    QWidget* screenshotSaveFrame = nullptr;
    VLabel* directoryVideoSaveLabel = nullptr;
    QComboBox* directoryVideoSave = nullptr;
    QPushButton* selectDirectoryVideoSave = nullptr;
    QCheckBox* deleteTemporaryFiles = nullptr;
    VLabel* deleteTemporaryFilesLabel = nullptr;
    VLabel* directoryScreenshotSaveLabel = nullptr;
    QComboBox* directoryScreenshotSave = nullptr;
    QPushButton* selectDirectoryScreenshot = nullptr;
    VLabel* screenshotFormatLabel = nullptr;
    QComboBox* screenshotFormat = nullptr;
    VLabel* openFileAfterFastCaptureLabel = nullptr;
    QRadioButton* openEditorAfterFastCapture = nullptr;
    QRadioButton* openFileAfterFastCapture = nullptr;

    template <class T> static T* make(QWidget* parent, const char* name)
    {
        auto* widget = new T(parent);
        widget->setObjectName(name);
        return widget;
    }

    void setup(QWidget* page)
    {
        videoSaveGroup = make<QFrame>(page, "videoSaveGroup");
        screenshotSaveGroup = make<QFrame>(page, "screenshotSaveGroup");
        openFastCaptureFileGroup = make<QFrame>(page, "openFastCaptureFileGroup");
        videoSaveFrame = make<QWidget>(videoSaveGroup, "videoSaveFrame");
        screenshotSaveFrame = make<QWidget>(screenshotSaveGroup, "screenshotSaveFrame");
        directoryVideoSaveLabel = make<VLabel>(videoSaveGroup, "directoryVideoSaveLabel");
        directoryVideoSave = make<QComboBox>(videoSaveFrame, "directoryVideoSave");
        selectDirectoryVideoSave = make<QPushButton>(videoSaveFrame, "selectDirectoryVideoSave");
        deleteTemporaryFiles = make<QCheckBox>(videoSaveGroup, "deleteTemporaryFiles");
        deleteTemporaryFilesLabel = make<VLabel>(videoSaveGroup, "deleteTemporaryFilesLabel");
        directoryScreenshotSaveLabel = make<VLabel>(screenshotSaveGroup, "directoryScreenshotSaveLabel");
        directoryScreenshotSave = make<QComboBox>(screenshotSaveFrame, "directoryScreenshotSave");
        selectDirectoryScreenshot = make<QPushButton>(screenshotSaveFrame, "selectDirectoryScreenshot");
        screenshotFormatLabel = make<VLabel>(screenshotSaveGroup, "screenshotFormatLabel");
        screenshotFormat = make<QComboBox>(screenshotSaveGroup, "screenshotFormat");
        openFileAfterFastCaptureLabel = make<VLabel>(openFastCaptureFileGroup, "openFileAfterFastCaptureLabel");
        openEditorAfterFastCapture = make<QRadioButton>(openFastCaptureFileGroup, "openEditorAfterFastCapture");
        openFileAfterFastCapture = make<QRadioButton>(openFastCaptureFileGroup, "openFileAfterFastCapture");
        Util::ConnectLabelToAbstractButton(deleteTemporaryFilesLabel, deleteTemporaryFiles);

        QVBoxLayout* pageLayout = VerticalCreator()(page);
        pageLayout->addWidget(videoSaveGroup);
        pageLayout->addWidget(screenshotSaveGroup);
        pageLayout->addWidget(openFastCaptureFileGroup);

        for (auto [frame, box, button] : {std::tuple {videoSaveFrame, directoryVideoSave, selectDirectoryVideoSave},
                 std::tuple {screenshotSaveFrame, directoryScreenshotSave, selectDirectoryScreenshot}}) {
            QHBoxLayout* row = HorizontalCreator()(frame);
            row->addWidget(box, 1);
            row->addWidget(button, 1);
            // The theme draws the button; without one it would show nothing at all.
            button->setIcon(button->style()->standardIcon(QStyle::SP_DirOpenIcon));
        }

        auto* videoGrid = new QGridLayout(videoSaveGroup);
        videoGrid->addWidget(directoryVideoSaveLabel, 0, 0, 1, 2, Qt::AlignLeft);
        videoGrid->addWidget(videoSaveFrame, 1, 0, 1, 2);
        videoGrid->addWidget(deleteTemporaryFiles, 2, 0, Qt::AlignLeft);
        videoGrid->addWidget(deleteTemporaryFilesLabel, 2, 1, Qt::AlignLeft);
        // The box's column is as narrow as the box, so that its label sits next to it.
        videoGrid->setColumnStretch(1, 1);

        auto* screenshotLayout = new QVBoxLayout(screenshotSaveGroup);
        screenshotLayout->addWidget(directoryScreenshotSaveLabel);
        screenshotLayout->addWidget(screenshotSaveFrame);
        screenshotLayout->addWidget(screenshotFormatLabel);
        screenshotLayout->addWidget(screenshotFormat);

        auto* fastLayout = new QVBoxLayout(openFastCaptureFileGroup);
        fastLayout->addWidget(openFileAfterFastCaptureLabel);
        fastLayout->addWidget(openEditorAfterFastCapture);
        fastLayout->addWidget(openFileAfterFastCapture);

        retranslate();
    }

    void retranslate()
    {
        directoryVideoSaveLabel->setOriginalText(
            translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Directory for saving output videos:")));
        selectDirectoryVideoSave->setToolTip(translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Browse")));
        deleteTemporaryFilesLabel->setOriginalText(
            translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Delete temporary files after saving captured video")));
        directoryScreenshotSaveLabel->setOriginalText(
            translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Directory for screenshots:")));
        selectDirectoryScreenshot->setToolTip(translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Browse")));
        screenshotFormatLabel->setOriginalText(
            translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Default screenshot format:")));
        openFileAfterFastCaptureLabel->setOriginalText(
            translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Open fast capture recorded video:")));
        openEditorAfterFastCapture->setText(
            translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Open captured file in editor")));
        openFileAfterFastCapture->setText(
            translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Show captured file in folder")));
    }
};

FilesTabWidget::FilesTabWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<UI>())
{
    m_ui->setup(this);
    for (const char* format : formats)
        m_ui->screenshotFormat->addItem(translated(format));
    Connect();
}

FilesTabWidget::~FilesTabWidget() = default;

void FilesTabWidget::Connect()
{
    UI& ui = *m_ui;
    connect(ui.directoryVideoSave, &QComboBox::currentTextChanged, this, [this](QString const& text) {
        if (m_watcher && CheckPathAndAnnoyUserIfInvalid(text, this))
            m_watcher->ResultFolderPathChanged(text);
    });
    connect(ui.directoryScreenshotSave, &QComboBox::currentTextChanged, this, [this](QString const& text) {
        if (m_watcher && CheckPathAndAnnoyUserIfInvalid(text, this))
            m_watcher->ScreenshotFolderPathChanged(text);
    });
    connect(ui.screenshotFormat, &QComboBox::currentTextChanged, this, [this](QString const& text) {
        if (m_watcher)
            m_watcher->OnScreenshotFileExtChanged(text.toLower());
    });
    connect(ui.deleteTemporaryFiles, &QCheckBox::stateChanged, this, [this](int state) {
        if (m_watcher)
            m_watcher->OnDeleteProjectAfterConversionChanged(state == Qt::Checked);
    });
    // The watcher's values: 0 opens the file in the editor, 1 shows it in its folder.
    connect(ui.openEditorAfterFastCapture, &QRadioButton::clicked, this, [this] {
        if (m_watcher)
            m_watcher->OnOpenActionOnVideoFastCaptureFinishChanged(OpenActionForFastCapture(0));
    });
    connect(ui.openFileAfterFastCapture, &QRadioButton::clicked, this, [this] {
        if (m_watcher)
            m_watcher->OnOpenActionOnVideoFastCaptureFinishChanged(OpenActionForFastCapture(1));
    });
    connect(ui.selectDirectoryVideoSave, &QPushButton::clicked, this,
        [this] { SelectDirectoryFromOpenDialog(m_ui->directoryVideoSave); });
    connect(ui.selectDirectoryScreenshot, &QPushButton::clicked, this,
        [this] { SelectDirectoryFromOpenDialog(m_ui->directoryScreenshotSave); });
}

void FilesTabWidget::SetPathSettings(std::shared_ptr<PathsSettings> const& settings)
{
    m_paths = checked(settings);
}

void FilesTabWidget::SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings)
{
    m_convertation = checked(settings);
}

void FilesTabWidget::SetUiSettings(std::shared_ptr<IUiSettings> const& settings)
{
    m_uiSettings = checked(settings);
}

void FilesTabWidget::SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager)
{
    m_settingsManager = checked(manager);
}

void FilesTabWidget::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = watcher;
}

void FilesTabWidget::SelectDirectoryFromOpenDialog(QComboBox* box)
{
    QString path = box->currentData(Qt::UserRole).toString();
    if (!GetExisitingDirectory(
            this, translated(QT_TRANSLATE_NOOP("FilesTabWidget", "Select capture folder")), m_closeFolderDialog, path)
        || path.isEmpty())
        return;
    path += QLatin1Char('/');
    int index = box->findData(path, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        box->addItem(Vorlix::Util::IconForFile(path), path, path);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void FilesTabWidget::RestoreSettings()
{
    UI& ui = *m_ui;
    if (m_paths) {
        prepareFolderBox(
            ui.directoryVideoSave, m_paths->GetDefaultResultsFolderPath(), m_paths->GetResultsFolderPath());
        prepareFolderBox(ui.directoryScreenshotSave, m_paths->GetDefaultScreenshotsFolderPath(),
            m_paths->GetScreenshotsFolderPath());
        const QString stored = m_paths->GetScreenshotsFileExt();
        int format = 0;
        for (int i = 0; i < ui.screenshotFormat->count(); ++i) {
            if (GetFileExtesionByFormatString(ui.screenshotFormat->itemText(i)).compare(stored, Qt::CaseInsensitive)
                == 0) {
                format = i;
                break;
            }
        }
        ui.screenshotFormat->setCurrentIndex(format);
    }
    if (m_convertation)
        ui.deleteTemporaryFiles->setChecked(m_convertation->IsDeleteProjectAfterConversion());
    if (m_uiSettings) {
        // 2 asks for the editor too.
        switch (int(m_uiSettings->GetOpenActionOnVideoFastCaptureFinish())) {
        case 0:
        case 2:
            ui.openEditorAfterFastCapture->setChecked(true);
            break;
        case 1:
            ui.openFileAfterFastCapture->setChecked(true);
            break;
        default:
            break;
        }
    }
}

bool FilesTabWidget::ValidateSettings()
{
    return CheckPathAndAnnoyUserIfInvalid(m_ui->directoryVideoSave->currentData(Qt::UserRole).toString(), this)
        && CheckPathAndAnnoyUserIfInvalid(m_ui->directoryScreenshotSave->currentData(Qt::UserRole).toString(), this);
}

void FilesTabWidget::hideEvent(QHideEvent* event)
{
    if (m_closeFolderDialog)
        m_closeFolderDialog();
    QWidget::hideEvent(event);
}

void FilesTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslate();
    QWidget::changeEvent(event);
}

} // namespace Vorlix::Tarnwell::UI
