#include "gui/SharingWidget.h"

#include "Customization.h"
#include "Filesystem.h"
#include "VComboBox.h"
#include "Workaround.h"
#include "gui/ExportResultDialog.h"
#include "gui/ProgressDialog.h"
#include "gui/WidgetProxy.h"

#include <Social/SocialIntegration.h>
#include <libApplication/AlertBox.h>
#include <libVQtUtil/WidgetTweaks.h>
#include <socialproto/YoutubeProtocol.h>

#include <QAbstractItemModel>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

using Vorlix::Social::RequestId;
using Vorlix::Social::RequestResult;
using Vorlix::Social::YoutubeProtocol;

namespace {

// The level of the program's yes/no questions.
constexpr int kQuestionLevel = 2;

QLabel* makeLabel(QWidget* parent, char const* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

VComboBox* makeCombo(QWidget* parent, char const* name)
{
    auto* box = new VComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox* makeGroup(QWidget* parent, char const* name, QLabel*& label, char const* labelName)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(group);
    label = makeLabel(group, labelName);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return group;
}

// The choices the protocol describes, the preselected one current; none is when no value matches it exactly.
void fillChoices(QComboBox* box, Vorlix::Social::Ability::VideoSharing::Field const& field)
{
    box->clear();
    int current = -1;
    for (auto const& choice : field.choices) {
        if (current < 0 && choice.first == field.defaultValue)
            current = box->count();
        box->addItem(choice.second, choice.first);
    }
    box->setCurrentIndex(current);
}

// Rich text of a successful upload: a link only to an https address, quoted and escaped.
QString uploadedText(QUrl const& video)
{
    if (!video.isValid() || video.scheme() != QLatin1String("https") || video.host().isEmpty())
        return SharingWidget::tr("Your video was successcully uploaded.");
    return SharingWidget::tr("Your video was successcully <a href=\"%1\">uploaded</a>.")
        .arg(video.toString(QUrl::FullyEncoded).toHtmlEscaped());
}

} // namespace

class SharingWidget::Impl
{
public:
    explicit Impl(SharingWidget* owner)
        : q(owner)
    { }

    void buildForm();
    void retranslateForm();
    void signIn();
    void signOut();
    void browse();
    void showUploadResult(QString const& path, bool uploaded, QUrl const& video);
    bool signedIn() const { return protocol && protocol->isLoggedIn(); }

    SharingWidget* q;
    QPointer<YoutubeProtocol> protocol;
    QSet<RequestId> pendingRequests;
    QMap<RequestId, QString> uploads;
    QPixmap noAuthenticatedPixmap;
    // Answers hold it weakly: once the panel is going, they do nothing.
    std::shared_ptr<int> life = std::make_shared<int>(0);

    QLabel* userPic = nullptr;
    QFrame* userFrame = nullptr;
    QLabel* login = nullptr;
    QLabel* userName = nullptr;
    QLabel* logout = nullptr;
    QLabel* labelTitle = nullptr;
    QLineEdit* title = nullptr;
    QLabel* labelResolution = nullptr;
    VComboBox* preset = nullptr;
    QLabel* labelTags = nullptr;
    QLineEdit* tags = nullptr;
    QLabel* labelCategory = nullptr;
    VComboBox* category = nullptr;
    QLabel* labelDescription = nullptr;
    QPlainTextEdit* description = nullptr;
    QLabel* labelPrivacy = nullptr;
    VComboBox* privacy = nullptr;
    QLabel* error = nullptr;
    QLabel* labelPath = nullptr;
    VComboBox* path = nullptr;
    QPushButton* browseButton = nullptr;
    QGroupBox* resolutionGroupBox = nullptr;
    QLabel* settings = nullptr;
    QGroupBox* estimatedSizeGroupBox = nullptr;
    QLabel* fileSize = nullptr;
    QGroupBox* durationGroupBox = nullptr;
    QLabel* duration = nullptr;
    QPushButton* exportButton = nullptr;
};

void SharingWidget::Impl::buildForm()
{
    q->setObjectName(QStringLiteral("SharingWidget"));
    q->resize(871, 471);
    auto* outer = new QVBoxLayout(q);
    outer->setSpacing(24);
    outer->setContentsMargins(32, 24, 24, 24);

    // The user row.
    auto* userRow = new QHBoxLayout;
    userPic = makeLabel(q, "userPic");
    userPic->setAutoFillBackground(false);
    userPic->setFixedSize(48, 48);
    userRow->addWidget(userPic);
    userFrame = new QFrame(q);
    userFrame->setObjectName(QStringLiteral("userFrame"));
    auto* frameLayout = new QVBoxLayout(userFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* names = new QHBoxLayout;
    login = makeLabel(userFrame, "login");
    userName = makeLabel(userFrame, "userName");
    userName->setTextFormat(Qt::PlainText); // the account's name comes from the network
    logout = makeLabel(userFrame, "logout");
    for (QLabel* link : {login, logout}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setOpenExternalLinks(false);
    }
    names->addWidget(login);
    names->addWidget(userName);
    names->addWidget(logout);
    names->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    frameLayout->addLayout(names);
    frameLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    userRow->addWidget(userFrame, 1);
    outer->addLayout(userRow);

    // The video's values, the preset and the folder.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(24);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    labelTitle = makeLabel(q, "labelTitle");
    title = new QLineEdit(q);
    title->setObjectName(QStringLiteral("title"));
    labelResolution = makeLabel(q, "labelResolution");
    preset = makeCombo(q, "preset");
    grid->addWidget(labelTitle, 0, 0);
    grid->addWidget(title, 0, 1);
    grid->addWidget(labelResolution, 0, 2);
    grid->addWidget(preset, 0, 3);

    labelTags = makeLabel(q, "labelTags");
    tags = new QLineEdit(q);
    tags->setObjectName(QStringLiteral("tags"));
    labelCategory = makeLabel(q, "labelCategory");
    category = makeCombo(q, "category");
    grid->addWidget(labelTags, 1, 0);
    grid->addWidget(tags, 1, 1);
    grid->addWidget(labelCategory, 1, 2);
    grid->addWidget(category, 1, 3);

    labelDescription = makeLabel(q, "labelDescription");
    description = new QPlainTextEdit(q);
    description->setObjectName(QStringLiteral("description"));
    description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    description->setMaximumHeight(88);
    labelPrivacy = makeLabel(q, "labelPrivacy");
    privacy = makeCombo(q, "privacy");
    auto* privacyColumn = new QVBoxLayout;
    privacyColumn->addWidget(privacy);
    privacyColumn->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addWidget(labelDescription, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(description, 2, 1);
    grid->addWidget(labelPrivacy, 2, 2, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(privacyColumn, 2, 3);

    error = makeLabel(q, "error");
    error->setIndent(0);
    grid->addWidget(error, 3, 0, 1, 4);

    labelPath = makeLabel(q, "labelPath");
    path = makeCombo(q, "path");
    path->setEditable(true);
    path->setMinimumWidth(140);
    path->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    path->setMinimumContentsLength(120);
    path->setWidePopupEnabled(true);
    browseButton = new QPushButton(q);
    browseButton->setObjectName(QStringLiteral("browse"));
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(16);
    pathRow->addWidget(path, 1);
    pathRow->addWidget(browseButton);
    grid->addWidget(labelPath, 4, 0);
    grid->addLayout(pathRow, 4, 1, 1, 3);
    outer->addLayout(grid);

    outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The export's summary and the button.
    auto* bottom = new QHBoxLayout;
    resolutionGroupBox = makeGroup(q, "resolutionGroupBox", settings, "settings");
    estimatedSizeGroupBox = makeGroup(q, "estimatedSizeGroupBox", fileSize, "fileSize");
    durationGroupBox = makeGroup(q, "durationGroupBox", duration, "duration");
    bottom->addWidget(resolutionGroupBox);
    bottom->addWidget(estimatedSizeGroupBox);
    bottom->addWidget(durationGroupBox);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    exportButton = new QPushButton(q);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setAutoDefault(true);
    exportButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttonColumn->addWidget(exportButton);
    bottom->addLayout(buttonColumn);
    outer->addLayout(bottom);

    // Each label names its field for a reader.
    std::pair<QLabel*, QWidget*> const named[] = {{labelTitle, title}, {labelResolution, preset}, {labelTags, tags},
        {labelCategory, category}, {labelDescription, description}, {labelPrivacy, privacy}, {labelPath, path}};
    for (auto const& [label, field] : named)
        label->setBuddy(field);

    retranslateForm();
    Workaround::Ui::apply(q);
}

void SharingWidget::Impl::retranslateForm()
{
    login->setText(SharingWidget::tr("<a href=\"#\">Sign In</a>"));
    logout->setText(SharingWidget::tr("<a href=\"#\"> Sign Out</a>"));
    labelTitle->setText(SharingWidget::tr("Title:"));
    labelResolution->setText(SharingWidget::tr("Resolution:"));
    labelTags->setText(SharingWidget::tr("Tags:"));
    labelCategory->setText(SharingWidget::tr("Category:"));
    labelDescription->setText(SharingWidget::tr("Description:"));
    labelPrivacy->setText(SharingWidget::tr("Privacy:"));
    labelPath->setText(SharingWidget::tr("Save to:"));
    browseButton->setText(SharingWidget::tr("Browse"));
    resolutionGroupBox->setTitle(SharingWidget::tr("Resolution"));
    estimatedSizeGroupBox->setTitle(SharingWidget::tr("Estimated size"));
    durationGroupBox->setTitle(SharingWidget::tr("Duration"));
}

void SharingWidget::Impl::signIn()
{
    if (!protocol || protocol->isLoggedIn())
        return;
    std::weak_ptr<int> alive = life;
    RequestId const id = protocol->login({}, [this, alive](RequestId id, RequestResult) {
        if (alive.expired())
            return;
        pendingRequests.remove(id);
        q->refresh();
    });
    if (id != Vorlix::Social::kNoRequest)
        pendingRequests.insert(id);
}

void SharingWidget::Impl::signOut()
{
    if (!signedIn())
        return;
    protocol->logout();
    q->refresh();
}

void SharingWidget::Impl::browse()
{
    QString const folder = Filesystem::browseDirectory(path->currentText());
    if (!folder.isEmpty())
        path->setEditText(folder);
}

void SharingWidget::Impl::showUploadResult(QString const& file, bool uploaded, QUrl const& video)
{
    // The export itself has succeeded either way.
    ExportResultDialog dialog(q->parentWidget());
    dialog.setResult(ExportResultDialog::Success);
    dialog.setOutputFileName(QFileInfo(file).fileName());
    dialog.setAdditionalInfo(uploaded
            ? uploadedText(video)
            : SharingWidget::tr("Your video was successcully exported, but uploading failed."));
    if (dialog.exec() == QDialog::Accepted && dialog.openDirectorySelected())
        Filesystem::showFile(file);
}

SharingWidget::SharingWidget(QWidget* parent)
    : QWidget(parent)
    , m_impl(std::make_unique<Impl>(this))
{
    Impl& d = *m_impl;
    d.protocol = SocialIntegration::yotubeProtocol();
    d.buildForm();

    d.description->setPlainText(tr("Created with %1").arg(Customization::productFullNameLocalized())
        + QStringLiteral("\n") + Customization::homepageYoutubeLocalized());
    d.tags->setText(
        tr("%1, %2").arg(Customization::organizationName().toLower(), Customization::productFullName().toLower()));

    connect(d.browseButton, &QPushButton::clicked, this, [this] { m_impl->browse(); });
    connect(d.logout, &QLabel::linkActivated, this, [this] { m_impl->signOut(); });
    connect(d.login, &QLabel::linkActivated, this, [this] { m_impl->signIn(); });
    connect(d.exportButton, &QPushButton::clicked, this, &SharingWidget::exportClicked);

    Vorlix::Util::ApplyWidgetStyle(d.exportButton, QStringLiteral("activeButton"), "styleHint");
    retranslate();
    refresh();
}

SharingWidget::~SharingWidget()
{
    Impl& d = *m_impl;
    d.life.reset();
    if (d.protocol) {
        for (RequestId const id : std::as_const(d.pendingRequests))
            d.protocol->cancelRequest(id);
    }
}

void SharingWidget::provideFilenameLineEdit(QLineEdit* edit)
{
    if (!edit)
        return;
    (new WidgetProxy<QLineEdit>(edit, m_impl->title))->makeProxy();
}

void SharingWidget::providePresetModel(QAbstractItemModel* model, QItemSelectionModel* selection)
{
    if (!model || !selection)
        return;
    VComboBox* preset = m_impl->preset;
    preset->setModel(model);
    preset->setCurrentIndex(selection->currentIndex().row());
    QPointer<QAbstractItemModel> shown(model);
    QPointer<QItemSelectionModel> follows(selection);
    connect(selection, &QItemSelectionModel::currentRowChanged, preset, [preset](QModelIndex const& current) {
        if (preset->currentIndex() != current.row())
            preset->setCurrentIndex(current.row());
    });
    connect(preset, QOverload<int>::of(&QComboBox::currentIndexChanged), selection, [shown, follows](int row) {
        if (!shown || !follows || follows->currentIndex().row() == row)
            return;
        follows->setCurrentIndex(shown->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Current);
    });
}

void SharingWidget::providePathCombobox(QComboBox* box)
{
    if (!box)
        return;
    (new WidgetProxy<QComboBox>(box, m_impl->path))->makeProxy();
}

void SharingWidget::displaySettings(QString const& text)
{
    m_impl->settings->setText(text);
}

void SharingWidget::displayFileSize(QString const& text)
{
    m_impl->fileSize->setText(text);
}

void SharingWidget::displayDuration(QString const& text)
{
    m_impl->duration->setText(text);
}

void SharingWidget::displayError(QString const& text)
{
    m_impl->error->setText(text);
}

void SharingWidget::refresh()
{
    Impl& d = *m_impl;
    bool const signedIn = d.signedIn();
    d.login->setVisible(!signedIn);
    d.logout->setVisible(signedIn);
    if (signedIn) {
        std::weak_ptr<int> alive = d.life;
        // An answer to an earlier refresh that comes after a sign-out changes nothing.
        RequestId const picture
            = d.protocol->requestUserPicture([this, alive](RequestId id, RequestResult result, QPixmap const& pixmap) {
                  if (alive.expired())
                      return;
                  m_impl->pendingRequests.remove(id);
                  if (result == Vorlix::Social::RequestSucceeded && m_impl->signedIn())
                      setUserPic(pixmap);
              });
        if (picture != Vorlix::Social::kNoRequest)
            d.pendingRequests.insert(picture);
        RequestId const name
            = d.protocol->requestUserName([this, alive](RequestId id, RequestResult result, QString const& text) {
                  if (alive.expired())
                      return;
                  m_impl->pendingRequests.remove(id);
                  if (result == Vorlix::Social::RequestSucceeded && m_impl->signedIn())
                      m_impl->userName->setText(text);
              });
        if (name != Vorlix::Social::kNoRequest)
            d.pendingRequests.insert(name);
    } else {
        setUserPic(d.noAuthenticatedPixmap);
        d.userName->setText(tr("- sign in to upload videos"));
    }

    auto const fields = d.protocol ? d.protocol->uploadFields() : YoutubeProtocol::Fields();
    fillChoices(d.category, fields.value(YoutubeProtocol::FIELD_CATEGORY_ID));
    fillChoices(d.privacy, fields.value(YoutubeProtocol::FIELD_PRIVACY));
}

void SharingWidget::setUserPic(QPixmap const& picture)
{
    QLabel* label = m_impl->userPic;
    QSize const size = label->size();
    if (size.isEmpty()) {
        label->setPixmap(QPixmap());
        return;
    }
    QPixmap shown(size);
    shown.fill(Qt::transparent);
    if (!picture.isNull()) {
        QPixmap const scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(scaled));
        painter.drawRect(shown.rect());
    }
    label->setPixmap(shown);
}

bool SharingWidget::accepted()
{
    Impl& d = *m_impl;
    if (d.signedIn())
        return true;

    Vorlix::App::AlertBox box(kQuestionLevel, tr("Authorization"),
        tr("Would you like to upload your video to %1?\nIf not your video will be saved to disk only.")
            .arg(d.protocol ? d.protocol->networkName() : QString()),
        QMessageBox::Ok | QMessageBox::No | QMessageBox::Close, this, Vorlix::App::AlertBox::DefaultFlags);
    box.button(QMessageBox::Ok)->setText(tr("Yes, authorize"));
    box.button(QMessageBox::No)->setText(tr("Continue without authorization"));
    box.button(QMessageBox::Close)->hide();
    box.setEscapeButton(box.button(QMessageBox::Close));
    box.setProperty("styleHint", QStringLiteral("sharing-login-dialog"));

    // What the sign-in answers of this prompt see; they may come after the prompt has returned.
    struct Prompt
    {
        QPointer<Vorlix::App::AlertBox> box;
        bool running = false;
        bool succeeded = false;
        QSet<RequestId> started;
    };
    auto prompt = std::make_shared<Prompt>();
    prompt->box = &box;
    std::weak_ptr<int> alive = d.life;

    for (;;) {
        prompt->running = true;
        QMessageBox::StandardButton const button = box.Exec();
        prompt->running = false;
        if (button != QMessageBox::Ok && d.protocol) {
            for (RequestId const id : std::as_const(prompt->started))
                d.protocol->cancelRequest(id);
        }
        if (button == QMessageBox::No)
            return true;
        if (button != QMessageBox::Ok)
            return false;
        if (d.signedIn())
            return true;
        if (!d.protocol)
            continue;
        RequestId const id = d.protocol->login({}, [this, alive, prompt](RequestId id, RequestResult result) {
            if (alive.expired())
                return;
            prompt->started.remove(id);
            if (result == Vorlix::Social::RequestSucceeded) {
                prompt->succeeded = true;
                if (prompt->box && prompt->running)
                    prompt->box->button(QMessageBox::Ok)->click();
            }
            m_impl->pendingRequests.remove(id);
            refresh();
        });
        if (id != Vorlix::Social::kNoRequest) {
            d.pendingRequests.insert(id);
            prompt->started.insert(id);
        }
        if (prompt->succeeded)
            return true;
    }
}

bool SharingWidget::loggedIn() const
{
    return m_impl->signedIn();
}

void SharingWidget::upload(QString const& filePath)
{
    Impl& d = *m_impl;
    if (!d.signedIn())
        return;

    // Passed as the user left them; the protocol builds its request from them.
    QMap<QString, QString> values;
    values.insert(YoutubeProtocol::FIELD_TITLE, d.title->text());
    values.insert(YoutubeProtocol::FIELD_DESCRIPTION, d.description->toPlainText());
    values.insert(YoutubeProtocol::FIELD_TAGS, d.tags->text());
    values.insert(YoutubeProtocol::FIELD_CATEGORY_ID, d.category->currentData(Qt::UserRole).toString());
    values.insert(YoutubeProtocol::FIELD_PRIVACY, d.privacy->currentData(Qt::UserRole).toString());

    QEventLoop loop;
    ProgressDialog progress(this);
    progress.setMinimum(0);
    progress.setMaximum(100);
    progress.setValue(0);
    progress.setModal(true);
    progress.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    progress.setProperty("blockSpontaneousActivityFlag", QVariant(true));
    progress.setWindowTitle(tr("Uploading video"));

    struct Run
    {
        QPointer<ProgressDialog> progress;
        QPointer<QEventLoop> loop;
        QMetaObject::Connection cancel;
        bool over = false;
    };
    auto run = std::make_shared<Run>();
    run->progress = &progress;
    run->loop = &loop;
    std::weak_ptr<int> alive = d.life;

    RequestId const id = d.protocol->uploadVideo(
        filePath, values,
        [this, alive, run](RequestId id, RequestResult result, QUrl const& video) {
            if (alive.expired())
                return;
            if (run->progress) {
                // Closing would count as a cancel of the request that has just finished.
                QObject::disconnect(run->cancel);
                run->progress->hide();
            }
            QTimer::singleShot(0, this, [this, run, id, result, video] {
                m_impl->pendingRequests.remove(id);
                QString const file = m_impl->uploads.value(id);
                m_impl->showUploadResult(file, result == Vorlix::Social::RequestSucceeded, video);
                m_impl->uploads.remove(id);
                run->over = true;
                if (run->loop)
                    run->loop->quit();
            });
        },
        [alive, run](RequestId, int percent) {
            if (alive.expired() || !run->progress)
                return;
            run->progress->setValue(percent);
            run->progress->setLabelText(tr("Uploading video: %1 percents").arg(percent));
        });
    if (id == Vorlix::Social::kNoRequest) {
        // The file is exported; the user learns that it went no further.
        d.showUploadResult(filePath, false, QUrl());
        return;
    }

    progress.show();
    QPointer<YoutubeProtocol> protocol = d.protocol;
    run->cancel = connect(&progress, &ProgressDialog::canceled, this, [protocol, id] {
        if (protocol)
            protocol->cancelRequest(id);
    });
    d.uploads.insert(id, filePath);
    d.pendingRequests.insert(id);
    if (!run->over)
        loop.exec();
}

QPixmap SharingWidget::noAuthenticatedPixmap() const
{
    return m_impl->noAuthenticatedPixmap;
}

void SharingWidget::setNoAuthenticatedPixmap(QPixmap const& picture)
{
    m_impl->noAuthenticatedPixmap = picture;
}

void SharingWidget::retranslate()
{
    m_impl->exportButton->setToolTip(tr("Start saving the project"));
    m_impl->exportButton->setText(tr("Export"));
}

void SharingWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_impl->retranslateForm();
        refresh();
        retranslate();
    }
    QWidget::changeEvent(event);
}
