#pragma once

#include <QString>
#include <QWidget>

// A tutorial overlay page: it covers its parent and shows what the tutorial is about. The pages'
// full content (highlighted controls, arrows, texts) is not built yet: each draws its caption and
// offers a button that closes it.
class TutorialWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TutorialWidget(QWidget* parent, QString const& caption = QString());

    // The name reported when the page closes; empty unless a page gives one.
    virtual QString tutorialName() const { return QString(); }
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

class TutorialEditorStart : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialEditorStart(QWidget* parent);
};

class TutorialClipsAvailable : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialClipsAvailable(QWidget* parent);
};

class TutorialEffectsPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialEffectsPage(QWidget* parent);
};

class TutorialTransitionsPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialTransitionsPage(QWidget* parent);
};

class TutorialTitlesPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialTitlesPage(QWidget* parent);
};

class TutorialCalloutsPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialCalloutsPage(QWidget* parent);
};

class TutorialStickersPage : public TutorialWidget
{
    Q_OBJECT
public:
    explicit TutorialStickersPage(QWidget* parent);
};
