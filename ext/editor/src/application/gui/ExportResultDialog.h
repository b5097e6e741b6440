#pragma once

#include <QDialog>

#include <functional>
#include <memory>

// Tells how an export ended: on success the saved file's name and the choice to open its folder (kept in the
// settings), on failure the failure text and whom to contact. Callers construct it, call setResult, then the texts,
// run it with exec() and, when it was accepted and openDirectorySelected() is true, reveal the file.
class ExportResultDialog : public QDialog
{
    Q_OBJECT
public:
    enum Result { Failure = 0, Success = 1 };

    // Plays a notification sound file without blocking.
    using SoundPlayer = std::function<void(QString const& file)>;
    // Replaces the player of every dialog; a null player restores QSound.
    static void setSoundPlayer(SoundPlayer player);

    explicit ExportResultDialog(QWidget* parent);
    ~ExportResultDialog() override;

    // Shows the page of the result and, when sound notifications are on, plays its sound.
    void setResult(Result result);
    // The name is shown as it is, never as markup.
    void setOutputFileName(QString name);
    // Rich text: links in it can be followed.
    void setErrorDescription(QString text);
    // A line above both pages; hidden while empty.
    void setAdditionalInfo(QString const& text);
    bool openDirectorySelected() const;

public slots:
    // Keeps the open-folder choice in the settings, whichever page is shown, then closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Form;
    std::unique_ptr<Form> m_form;
    Result m_result = Failure;
};
