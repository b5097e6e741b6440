#include "SelectionScreenPromptWidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Vorlix::TW::Service::ScreenPrompt {

class SelectionScreenPromptWidget::Impl
{
public:
    explicit Impl(SelectionScreenPromptWidget* owner)
        : owner(owner)
        , title(new QLabel(owner))
        , movieLabel(new QLabel(owner))
        , controls(new QFrame(owner))
        , dontShow(new QCheckBox(controls))
        , close(new QPushButton(controls))
    {
        title->setObjectName(QStringLiteral("titleLabel"));
        movieLabel->setObjectName(QStringLiteral("movieLabel"));
        controls->setObjectName(QStringLiteral("controlsFrame"));
        dontShow->setObjectName(QStringLiteral("dontShowCheckBox"));
        close->setObjectName(QStringLiteral("closeButton"));
        dontShow->setFocusPolicy(Qt::NoFocus);
        close->setFocusPolicy(Qt::NoFocus);
        movieLabel->setMovie(&movie);

        auto* buttonRow = new QHBoxLayout;
        buttonRow->setContentsMargins(0, 0, 0, 0);
        buttonRow->setSpacing(0);
        buttonRow->addStretch();
        buttonRow->addWidget(close);
        buttonRow->addStretch();

        auto* controlsBox = new QVBoxLayout(controls);
        controlsBox->setContentsMargins(0, 0, 0, 0);
        controlsBox->setSpacing(0);
        controlsBox->addWidget(dontShow);
        controlsBox->addLayout(buttonRow);

        auto* box = new QVBoxLayout(owner);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        box->addWidget(title, 0, Qt::AlignCenter);
        box->addWidget(movieLabel, 0, Qt::AlignCenter);
        box->addWidget(controls, 0, Qt::AlignCenter);

        Retranslate();
    }

    void Retranslate()
    {
        title->setText(SelectionScreenPromptWidget::tr("Hold down the left mouse button and draw the capture area"));
        dontShow->setText(SelectionScreenPromptWidget::tr("Don't show anymore"));
        close->setText(SelectionScreenPromptWidget::tr("Close"));
    }

    void Restart()
    {
        movie.stop();
        movie.start();
    }

    SelectionScreenPromptWidget* owner;
    QMovie movie;
    QColor backgroundColor;
    QLabel* title;
    QLabel* movieLabel;
    QFrame* controls;
    QCheckBox* dontShow;
    QPushButton* close;
};

SelectionScreenPromptWidget::SelectionScreenPromptWidget(QWidget* parent)
    : QFrame(parent)
    , m_impl(std::make_unique<Impl>(this))
{
    setObjectName(QStringLiteral("SelectionScreenPromptWidget"));
    ensurePolished();
    adjustSize();
    setFixedSize(minimumSizeHint());
    connect(m_impl->dontShow, &QCheckBox::stateChanged, this, &SelectionScreenPromptWidget::DontShowStateChanged);
    connect(m_impl->close, &QPushButton::clicked, this, &SelectionScreenPromptWidget::CloseRequested);
}

SelectionScreenPromptWidget::~SelectionScreenPromptWidget()
{
    // The label shows the movie: it must not paint it while the movie goes.
    m_impl->movieLabel->setMovie(nullptr);
}

QString SelectionScreenPromptWidget::GetMoviePath() const
{
    return m_impl->movie.fileName();
}

void SelectionScreenPromptWidget::SetMoviePath(const QString& path)
{
    m_impl->movie.setFileName(path);
    m_impl->movie.stop();
    if (isVisible())
        m_impl->movie.start();
}

QColor SelectionScreenPromptWidget::GetBackgroundColor() const
{
    return m_impl->backgroundColor;
}

void SelectionScreenPromptWidget::SetBackgroundColor(const QColor& color)
{
    m_impl->backgroundColor = color;
}

void SelectionScreenPromptWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Plays from the start at every showing.
    m_impl->Restart();
}

void SelectionScreenPromptWidget::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    m_impl->movie.stop();
}

void SelectionScreenPromptWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_impl->Retranslate();
    QFrame::changeEvent(event);
}

} // namespace Vorlix::TW::Service::ScreenPrompt
