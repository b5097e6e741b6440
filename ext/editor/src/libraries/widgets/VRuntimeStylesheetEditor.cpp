#include "VRuntimeStylesheetEditor.h"

#include "CodeEditor.h"
#include "ui_VRuntimeStylesheetEditor.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStyle>

VRuntimeStylesheetEditor::VRuntimeStylesheetEditor(QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<Ui::VRuntimeStylesheetEditor>())
{
    m_form->setupUi(this);
    setWindowFlags(Qt::Window);

    m_editor = new CodeEditor(m_form->styleTextFrame);
    m_form->styleTextFrameLayout->addWidget(m_editor);

    connect(m_form->browseFile, &QPushButton::clicked, this, &VRuntimeStylesheetEditor::browseFile);
    connect(m_form->loadFromFile, &QPushButton::clicked, this, &VRuntimeStylesheetEditor::loadFromFile);
    connect(m_form->saveToFile, &QPushButton::clicked, this, &VRuntimeStylesheetEditor::saveToFile);
    connect(m_form->applyStyle, &QPushButton::clicked, this, &VRuntimeStylesheetEditor::applyStyle);
    connect(m_form->readAppStyle, &QPushButton::clicked, this, &VRuntimeStylesheetEditor::readStyle);
    connect(m_form->autoApplyStyle, &QCheckBox::toggled, this, &VRuntimeStylesheetEditor::setAutoApplyStyle);

    readStyle();
}

VRuntimeStylesheetEditor::~VRuntimeStylesheetEditor() = default;

CodeEditor* VRuntimeStylesheetEditor::editor() const
{
    return m_editor;
}

QString VRuntimeStylesheetEditor::getAntiStyle() const
{
    if (!m_form->protectStyleEditor->isChecked())
        return QString();
    return QStringLiteral("/*BEGIN_ANTISTYLE*/"
                          "VRuntimeStylesheetEditor * {color: black;/*background: white;*/font-family: "
                          "\"Courier\"; font-size: 12pt;}"
                          "/*END_ANTISTYLE*/");
}

void VRuntimeStylesheetEditor::readStyle()
{
    m_editor->setPlainText(qApp->styleSheet());
}

void VRuntimeStylesheetEditor::applyStyle()
{
    qApp->setStyleSheet(m_editor->toPlainText());
    QStyle* style = qApp->style();
    style->unpolish(qApp);
    style->polish(qApp);
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        widget->update();
        widget->repaint();
    }
    setStyleSheet(getAntiStyle());
}

void VRuntimeStylesheetEditor::setAutoApplyStyle(bool enable)
{
    if (enable)
        connect(
            m_editor, &QPlainTextEdit::textChanged, this, &VRuntimeStylesheetEditor::applyStyle, Qt::UniqueConnection);
    else
        disconnect(m_editor, &QPlainTextEdit::textChanged, this, &VRuntimeStylesheetEditor::applyStyle);
}

void VRuntimeStylesheetEditor::browseFile()
{
    const QString path = QFileDialog::getSaveFileName(nullptr, QString(), QString(), QString());
    if (!path.isEmpty())
        m_form->filenameLineEdit->setText(path);
}

void VRuntimeStylesheetEditor::loadFromFile()
{
    const QString path = m_form->filenameLineEdit->text();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray content = file.readAll();
    const int nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);
    m_editor->setPlainText(QString::fromUtf8(content));
}

void VRuntimeStylesheetEditor::saveToFile()
{
    const QString path = m_form->filenameLineEdit->text();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(m_editor->toPlainText().toUtf8());
}
