#pragma once

#include "PubSub/Publisher.h"
#include "State/NewProject.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

class QShowEvent;

namespace Ui {
class StartDialog;
}

// The frameless window with which a new project begins: full feature mode, easy mode, or an existing project.
// Its outcome is published once, when it is destroyed, whether it was shown or not.
class StartDialog : public QDialog, public PubSub::Publisher<State::NewProjectDoneNotification>
{
    Q_OBJECT
    // Set from the style sheet; the logo label shows the picture at half its size.
    Q_PROPERTY(QPixmap logoPixmap READ logoPixmap WRITE setLogoPixmap)

public:
    explicit StartDialog(QWidget* parent);
    ~StartDialog() override;

    // Empty unless a project was chosen through openProject().
    QString selectedProjectPath() const { return m_path; }
    // 0 full feature mode (also before any choice), 1 easy mode.
    int chosenMode() const { return m_mode; }

    void setLogoPixmap(QPixmap const& pixmap);

public slots:
    void openProject();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The property is write-only in spirit: the picture itself is not kept.
    QPixmap logoPixmap() const { return QPixmap(); }
    void chooseMode(int mode);

    std::unique_ptr<Ui::StartDialog> m_ui;
    QString m_path;
    int m_mode = 0;
    State::NewProject m_outcome;
};
