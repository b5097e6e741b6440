#pragma once

#include <QPixmap>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QComboBox;
class QItemSelectionModel;
class QLineEdit;

// The export dialog's online page: sign-in to the video network, the video's title, description, tags, category
// and privacy, the export preset and folder (bound to the dialog's own controls), the export summary and the
// Export button. After the export the dialog hands the written file to upload(). Everything it knows of the
// network comes from the program's protocol object; a request answer that comes after the panel is gone is
// dropped, and the panel cancels what it still waits for when it is destroyed.
class SharingWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap noAuthenticatedPixmap READ noAuthenticatedPixmap WRITE setNoAuthenticatedPixmap)
public:
    explicit SharingWidget(QWidget* parent);
    ~SharingWidget() override;

    // From then on the panel's title and the dialog's output name are one text.
    void provideFilenameLineEdit(QLineEdit* edit);
    // The preset box shows model and follows selection's current row, and the other way round.
    void providePresetModel(QAbstractItemModel* model, QItemSelectionModel* selection);
    // From then on the panel's folder box and the dialog's are one.
    void providePathCombobox(QComboBox* box);

    void displaySettings(QString const& text);
    void displayFileSize(QString const& text);
    void displayDuration(QString const& text);
    void displayError(QString const& text);

    // The sign-in state, the user row and the category and privacy choices as the protocol has them now.
    void refresh();
    // Shows picture cut to the user picture's frame.
    void setUserPic(QPixmap const& picture);

    // Whether the export may go on: signed in, or the user chose to save to disk only; false when the user
    // closed the question.
    bool accepted();
    bool loggedIn() const;
    // Uploads the file with the form's values under a progress window and reports the outcome; returns when the
    // result has been seen.
    void upload(QString const& filePath);

    QPixmap noAuthenticatedPixmap() const;
    void setNoAuthenticatedPixmap(QPixmap const& picture);

public slots:
    void retranslate();

signals:
    void exportClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
