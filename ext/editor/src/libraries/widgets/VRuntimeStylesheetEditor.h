#pragma once

#include <QDialog>

#include <memory>

class CodeEditor;
namespace Ui {
class VRuntimeStylesheetEditor;
}

// Developer tool: shows the application's style sheet, applies edits to the running application and loads or
// saves it; a protective rule keeps the tool itself readable.
class VRuntimeStylesheetEditor : public QDialog
{
    Q_OBJECT

public:
    explicit VRuntimeStylesheetEditor(QWidget* parent = nullptr);
    ~VRuntimeStylesheetEditor() override;

    QString getAntiStyle() const;
    CodeEditor* editor() const;

private slots:
    void browseFile();
    void loadFromFile();
    void saveToFile();
    void applyStyle();
    void readStyle();
    void setAutoApplyStyle(bool enable);

private:
    std::unique_ptr<Ui::VRuntimeStylesheetEditor> m_form;
    CodeEditor* m_editor;
};
