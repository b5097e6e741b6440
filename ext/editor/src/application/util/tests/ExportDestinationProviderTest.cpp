#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <Filesystem.h>
#include <Settings.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <libVQtUi/StandardDialogs.h>
#include <testsupport/TempDir.h>

#include "Export/DestinationProvider.h"

namespace {

// "@" stands for the test's folder in every path of the table.
struct DestinationCase
{
    const char* what;
    QStringList dirsBefore; // folders and
    QStringList filesBefore; // files made before the provider loads
    QStringList history;
    QString lastTarget;
    QString typed; // the box's text after load; empty keeps the selected entry
    enum Action { Load, Commit, CreatePath } action;
    QString path; // path() before the action
    QString error; // of createPath
    QStringList box; // entries after the action
    int current;
    QStringList storedHistory {};
    QStringList existAfter {};
    QStringList goneAfter {};
};

QStringList folders(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QStringLiteral("@/f%1").arg(i);
    return list;
}

const QString tooLong = QString(300, QLatin1Char('n'));

class ExportDestinationProvider : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("settings.ini")));
        Settings::setExportPath(at("@/default"));
    }

    QString at(QString text) const { return text.replace(QLatin1Char('@'), path()); }
    QStringList at(QStringList list) const
    {
        for (QString& entry : list)
            entry = at(entry);
        return list;
    }
};

TEST_F(ExportDestinationProvider, ListsLoadsCommitsAndCreatesFolders)
{
    using C = DestinationCase;
    const QString deflt = "@/default";
    const QString unmakeable = "@/kept/new/" + tooLong;
    const DestinationCase cases[] = {
        {"an eleventh folder drops the oldest", {}, {}, folders(1, 10), "@/f1", "@/f11", C::Commit, "@/f11", "",
            QStringList {deflt} + QStringList {"@/f11"} + folders(1, 9), 1, QStringList {"@/f11"} + folders(1, 9)},
        {"a folder of the history moves to the front", {}, {}, folders(1, 3), "", "@/f3", C::Commit, "@/f3", "",
            {deflt, "@/f3", "@/f1", "@/f2"}, 1, {"@/f3", "@/f1", "@/f2"}},
        {"the default folder stays first and never enters the history", {}, {}, folders(1, 2), "@/f2", deflt, C::Commit,
            deflt, "", {deflt, "@/f1", "@/f2"}, 0, folders(1, 2)},
        {"a default folder stored in the history is dropped on commit", {}, {}, {"@/f1", deflt}, "", "@/f2", C::Commit,
            "@/f2", "", {deflt, "@/f2", "@/f1"}, 1, {"@/f2", "@/f1"}},
        {"the last target is selected", {}, {}, folders(1, 3), "@/f2", "", C::Load, "@/f2", "",
            {deflt, "@/f1", "@/f2", "@/f3"}, 2, folders(1, 3)},
        {"an unknown last target selects the default folder", {}, {}, folders(1, 2), "@/gone", "", C::Load, deflt, "",
            {deflt, "@/f1", "@/f2"}, 0, folders(1, 2)},
        {"path trims and normalises what was typed", {}, {}, {}, "", "  @//a/./b/../c/  ", C::Commit, "@/a/c", "",
            {deflt, "@/a/c"}, 1, {"@/a/c"}},
        {"a missing folder is made with its parents", {}, {}, {}, "", "@/made/deep", C::CreatePath, "@/made/deep", "",
            {deflt}, 0, {}, {"@/made/deep"}},
        {"a folder that cannot be made leaves no empty folder behind", {"@/kept"}, {}, {}, "", unmakeable,
            C::CreatePath, unmakeable, "Can not create directory " + unmakeable, {deflt}, 0, {}, {"@/kept"},
            {"@/kept/new"}},
        {"a file in the way is an error and stays", {}, {"@/plain"}, {}, "", "@/plain/sub", C::CreatePath,
            "@/plain/sub", "Can not create directory @/plain/sub", {deflt}, 0, {}, {"@/plain"}},
        {"a path with forbidden symbols makes nothing", {}, {}, {}, "", "@/a*b/c", C::CreatePath, "@/a*b/c",
            "Unsupported symbols", {deflt}, 0, {}, {}, {"@/a*b"}},
    };
    for (const DestinationCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& dir : at(c.dirsBefore))
            ASSERT_TRUE(QDir().mkpath(dir));
        for (const QString& file : at(c.filesBefore)) {
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        Filesystem::saveLastUsedOutputDirectories(at(c.history));
        Settings::setLastTarget(at(c.lastTarget));

        QComboBox box;
        box.setEditable(true);
        Export::DestinationProvider provider;
        provider.setComboBox(&box);
        provider.setComboBox(nullptr);
        provider.load();
        if (!c.typed.isEmpty())
            box.setEditText(at(c.typed));
        EXPECT_EQ(provider.path(), at(c.path));

        QString error;
        if (c.action == C::Commit)
            provider.commit();
        else if (c.action == C::CreatePath)
            error = provider.createPath();
        EXPECT_EQ(error, at(c.error));

        QStringList shown;
        for (int i = 0; i < box.count(); ++i)
            shown << box.itemText(i);
        EXPECT_EQ(shown, at(c.box));
        EXPECT_EQ(box.currentIndex(), c.current);
        EXPECT_EQ(Filesystem::lastUsedOutputDirectories(), at(c.storedHistory));
        for (const QString& kept : at(c.existAfter))
            EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
        for (const QString& gone : at(c.goneAfter))
            EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    }
    Export::DestinationProvider unset;
    EXPECT_EQ(unset.path(), QString());
}

// Answers the folder dialog with a given folder and remembers where it started.
class FolderAnswer : public Vorlix::Gui::IStandardDialogsBackend
{
public:
    explicit FolderAnswer(QString answer)
        : m_answer(std::move(answer))
    { }
    QStringList getOpenFileNames(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getOpenFileName(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getSaveFileName(
        QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options) override
    {
        return {};
    }
    QString getExistingDirectory(QWidget*, const QString& caption, const QString& dir, QFileDialog::Options) override
    {
        started = dir;
        this->caption = caption;
        return m_answer;
    }

    QString started;
    QString caption;

private:
    QString m_answer;
};

TEST_F(ExportDestinationProvider, BrowseStartsAtTheClosestFolderAndACancelKeepsTheText)
{
    struct Case
    {
        const char* what;
        QString answer;
        QString text;
    };
    const Case cases[] = {
        {"a chosen folder replaces the text, cleaned", "@/picked//there/", "@/picked/there"},
        {"a cancelled dialog keeps the text", "", "@/kept/missing/deeper"},
    };
    ASSERT_TRUE(QDir().mkpath(at("@/kept")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = std::make_shared<FolderAnswer>(at(c.answer));
        Vorlix::Gui::StandardDialogs::setBackend(answer);
        QComboBox box;
        box.setEditable(true);
        Export::DestinationProvider provider;
        provider.setComboBox(&box);
        provider.load();
        box.setEditText(at("@/kept/missing/deeper"));
        provider.browse();
        EXPECT_EQ(answer->started, at("@/kept"));
        EXPECT_EQ(answer->caption, "Select Folder");
        EXPECT_EQ(box.currentText(), at(c.text));
    }
    Vorlix::Gui::StandardDialogs::setBackend(nullptr);
}

} // namespace
