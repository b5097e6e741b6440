#include <DefaultProtocol/DefaultProtocol.h>

#include <ipctest/LogCapture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vorlix::App::DefaultProtocol;
using Vorlix::App::DefaultProtocolEvents;

namespace {

// Records every call as "Operation(value)".
class Recorder : public DefaultProtocolEvents
{
public:
    void OnRequestAvailability(const QString& who) override { Add("OnRequestAvailability", who); }
    void OnAvailableState(const QString& who) override { Add("OnAvailableState", who); }
    void OnNewApplication(const QString& member) override { Add("OnNewApplication", member); }
    void OnApplicationQuit(const QString& member) override { Add("OnApplicationQuit", member); }
    void OnOpenProject(const QString& path) override { Add("OnOpenProject", path); }
    void OnAddFiles(const QStringList& paths) override
    {
        addedFiles.push_back(paths);
        Add("OnAddFiles", paths.join('|'));
    }
    void OnChangedLocale(const QString& locale) override { Add("OnChangedLocale", locale); }
    void OnStartFrom(const QString& who) override { Add("OnStartFrom", who); }
    void OnErrorMessage(const QByteArray& message) override { Add("OnErrorMessage", QString::fromUtf8(message)); }
    void OnPrepareToCapture(const QString& who) override { Add("OnPrepareToCapture", who); }
    void OnSwitchPresetsTab(const QString& tab) override { Add("OnSwitchPresetsTab", tab); }

    void Add(const char* operation, const QString& value)
    {
        calls.push_back(std::string(operation) + "(" + value.toStdString() + ")");
    }

    std::vector<std::string> calls;
    std::vector<QStringList> addedFiles;
};

std::vector<std::string> Calls(std::initializer_list<const char*> calls)
{
    return std::vector<std::string>(calls.begin(), calls.end());
}

} // namespace

TEST(DefaultProtocolTest, Builders)
{
    EXPECT_EQ(DefaultProtocol::OpenProject("/a/b.mkv"), QByteArray("<OPEN_PROJECT:/a/b.mkv>"));
    EXPECT_EQ(DefaultProtocol::AddFiles({"a", "", "b"}), QByteArray("<ADD_FILES:a;b>"));
    EXPECT_EQ(DefaultProtocol::AddFiles({}), QByteArray("<ADD_FILES:>"));
    EXPECT_EQ(DefaultProtocol::ChangeLocale("de_DE"), QByteArray("<LOCALES_CHANGED:de_DE>"));
    EXPECT_EQ(DefaultProtocol::StartFrom("me"), QByteArray("<START_FROM:me>"));
    EXPECT_EQ(DefaultProtocol::RequestAvailability("me"), QByteArray("<REQUEST_AVAILABILITY:me>"));
    EXPECT_EQ(DefaultProtocol::AvailableState("me"), QByteArray("<AVAILABLE_STATE:me>"));
    EXPECT_EQ(DefaultProtocol::PrepareToStartCapture("me"), QByteArray("<PREPARE_TO_CAPTURE:me>"));
    EXPECT_EQ(DefaultProtocol::SwitchPresetTab("tab"), QByteArray("<SWITCH_PRESET_TAB:tab>"));
    const QString accents = QString::fromUtf8("/home/\xc3\xa9t\xc3\xa9/\xe6\x98\xa0\xe5\x83\x8f.mkv");
    EXPECT_EQ(DefaultProtocol::OpenProject(accents), QByteArray("<OPEN_PROJECT:") + accents.toUtf8() + ">");
}

TEST(DefaultProtocolTest, EveryBuiltCommandReachesItsObserverCall)
{
    DefaultProtocol protocol;
    Recorder recorder;
    protocol.RegisterEventHandler(&recorder);
    const QString accents = QString::fromUtf8("/tmp/\xc3\xa9t\xc3\xa9.mkv");
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::OpenProject(accents));
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::ChangeLocale("ja_JP"));
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::StartFrom("s"));
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::RequestAvailability("r"));
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::AvailableState("a"));
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::PrepareToStartCapture("p"));
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::SwitchPresetTab("t"));
    protocol.NewApplication("n");
    protocol.ApplicationQuit("q");
    EXPECT_EQ(recorder.calls,
        Calls({"OnOpenProject(/tmp/\xc3\xa9t\xc3\xa9.mkv)", "OnChangedLocale(ja_JP)", "OnStartFrom(s)",
            "OnRequestAvailability(r)", "OnAvailableState(a)", "OnPrepareToCapture(p)", "OnSwitchPresetsTab(t)",
            "OnNewApplication(n)", "OnApplicationQuit(q)"}));
}

TEST(DefaultProtocolTest, ParsingAndDispatchRules)
{
    struct Case
    {
        const char* name;
        QByteArray payload;
        std::vector<std::string> calls;
        int parseErrors;
    };
    const Case cases[] = {
        {"empty value", "<OPEN_PROJECT:>", Calls({"OnOpenProject()"}), 0},
        {"value runs to the last >", "<OPEN_PROJECT:x>y>", Calls({"OnOpenProject(x>y)"}), 0},
        {"value with colons", "<OPEN_PROJECT:a:b>", Calls({"OnOpenProject(a:b)"}), 0},
        {"byte before <", " <OPEN_PROJECT:/p>", Calls({"OnErrorMessage( <OPEN_PROJECT:/p>)"}), 1},
        {"line feed in value", "<OPEN_PROJECT:a\nb>", Calls({"OnErrorMessage(<OPEN_PROJECT:a\nb>)"}), 1},
        {"carriage return in value", "<OPEN_PROJECT:a\rb>", Calls({"OnErrorMessage(<OPEN_PROJECT:a\rb>)"}), 1},
        {"missing >", "<OPEN_PROJECT:/p", Calls({"OnErrorMessage(<OPEN_PROJECT:/p)"}), 1},
        {"an earlier command inside the value", "<OPEN_PROJECT:<START_FROM:x>", Calls({"OnOpenProject(<START_FROM:x)"}),
            1},
        {"zero byte ends the text", QByteArray("<START_FROM:me>\0tail", 20), Calls({"OnStartFrom(me)"}), 0},
        {"lower-case name", "<open_project:/p>", Calls({"OnErrorMessage(<open_project:/p>)"}), 0},
        {"unknown command", "<HELLO:x>", Calls({"OnErrorMessage(<HELLO:x>)"}), 0},
        {"empty payload", "", Calls({"OnErrorMessage()"}), 0},
        {"command without separator", "<OPEN_PROJECT>", Calls({"OnErrorMessage(<OPEN_PROJECT>)"}), 1},
        {"files keep empty parts", "<ADD_FILES:a;;b>", Calls({"OnAddFiles(a||b)"}), 0},
        {"no files is one empty entry", "<ADD_FILES:>", Calls({"OnAddFiles()"}), 0},
    };
    for (const Case& c : cases) {
        Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
        DefaultProtocol protocol;
        Recorder recorder;
        protocol.RegisterEventHandler(&recorder);
        protocol.ParseMessageAndExecCallBack(c.payload);
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
        EXPECT_EQ(log.Count("Cannot parsing command (command, message) "), c.parseErrors) << c.name;
    }
}

TEST(DefaultProtocolTest, ParseErrorNamesTheCommandTried)
{
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    DefaultProtocol protocol;
    protocol.ParseMessageAndExecCallBack("<OPEN_PROJECT:<START_FROM:x>");
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages().front(),
        "bool Vorlix::App::(anonymous namespace)::ParsingMessage(const QString &, const QByteArray &, QString &): "
        "Cannot parsing command (command, message) START_FROM , <OPEN_PROJECT:<START_FROM:x>");
}

TEST(DefaultProtocolTest, AddFilesEntries)
{
    DefaultProtocol protocol;
    Recorder recorder;
    protocol.RegisterEventHandler(&recorder);
    protocol.ParseMessageAndExecCallBack("<ADD_FILES:a;;b>");
    protocol.ParseMessageAndExecCallBack("<ADD_FILES:>");
    protocol.ParseMessageAndExecCallBack(DefaultProtocol::AddFiles({"/x;y.mkv"}));
    ASSERT_EQ(recorder.addedFiles.size(), 3u);
    EXPECT_EQ(recorder.addedFiles[0], QStringList({"a", "", "b"}));
    EXPECT_EQ(recorder.addedFiles[1], QStringList({""}));
    EXPECT_EQ(recorder.addedFiles[2], QStringList({"/x", "y.mkv"}));
}

TEST(DefaultProtocolTest, LongInputIsMatchedWithoutRecursion)
{
    DefaultProtocol protocol;
    Recorder recorder;
    protocol.RegisterEventHandler(&recorder);
    const QByteArray value(8 * 1024 * 1024, 'v');
    protocol.ParseMessageAndExecCallBack("<OPEN_PROJECT:" + value + ">");
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls.front().size(), value.size() + std::string("OnOpenProject()").size());
}

TEST(DefaultProtocolTest, ObserversRegisteringDuringADispatch)
{
    DefaultProtocol protocol;
    Recorder late;
    struct Registrar : Recorder
    {
        DefaultProtocol* protocol = nullptr;
        Recorder* late = nullptr;
        void OnStartFrom(const QString& who) override
        {
            Recorder::OnStartFrom(who);
            protocol->RegisterEventHandler(late);
            protocol->UnregisterEventHandler(this);
        }
    } registrar;
    registrar.protocol = &protocol;
    registrar.late = &late;
    protocol.RegisterEventHandler(&registrar);
    protocol.RegisterEventHandler(&registrar); // once only
    protocol.RegisterEventHandler(nullptr);
    protocol.ParseMessageAndExecCallBack("<START_FROM:1>");
    protocol.ParseMessageAndExecCallBack("<START_FROM:2>");
    EXPECT_EQ(registrar.calls, Calls({"OnStartFrom(1)"}));
    EXPECT_EQ(late.calls, Calls({"OnStartFrom(2)"}));

    DefaultProtocol silent; // no observers: parsed and dropped
    silent.ParseMessageAndExecCallBack("<START_FROM:3>");
    silent.UnregisterEventHandler(nullptr);
}
