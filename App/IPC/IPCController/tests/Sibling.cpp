// Plays the capture program in the inter-process controller tests. Built under the capture program's name
// beside the test executable, where the controller looks for it.
//   KW_SIBLING_LOG: file to append what happened to
//   KW_SIBLING_MODE: "normal" (a full controller), "silent" (joins, never answers), "answer-on=N" (answers the
//                    Nth availability request and later ones)
//   KW_SIBLING_JOIN_DELAY_MS: wait before joining the bus
//   KW_SIBLING_SEND: with mode "send", lines "open:PATH" or "files:PATH|PATH|..." said to the editor in order
//   Modes "editor-take" and "editor-refuse" play the editor instead (for links of the editor's name to this
//   program): it records what arrives; "editor-refuse" never answers availability, which is all an editor can
//   do to refuse, as the bus reports a delivered message as taken.
//   KW_SIBLING_PREPARE: in the editor modes, ask the capture program once to get ready when it is on the bus
#include <DefaultProtocol/DefaultProtocol.h>
#include <Dizovi/Context.h>
#include <IPCController/IPCController.h>
#include <ipctest/TestCustomization.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <glog/logging.h>

#include <memory>

using namespace Vorlix::App;

namespace {

void Record(const QString& line)
{
    QFile file(QString::fromLocal8Bit(qgetenv("KW_SIBLING_LOG")));
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + "\n");
}

QString EditorIdentity()
{
    return AppManager::GetCurrentConnectId(std::make_shared<Klipwerk::Test::TestCustomization>());
}

// Records the commands a controller receives and leaves when the editor does.
class Observer : public DefaultProtocolEvents
{
public:
    void OnPrepareToCapture(const QString& who) override { Record("prepare " + who); }
    void OnOpenProject(const QString& path) override { Record("open " + path); }
    void OnStartFrom(const QString& who) override { Record("startfrom " + who); }
    void OnRequestAvailability(const QString& who) override { Record("request " + who); }
    void OnApplicationQuit(const QString& member) override
    {
        if (member == EditorIdentity())
            QCoreApplication::quit();
    }
};

// A bare member that answers availability requests only from the Nth on.
class Answerer : public Vorlix::Dizovi::Listener, public DefaultProtocolEvents
{
public:
    Answerer(int answerFrom, QString ownId)
        : m_answerFrom(answerFrom)
        , m_ownId(std::move(ownId))
    {
        m_protocol.RegisterEventHandler(this);
    }
    void OnMessage(QString const&, QByteArray const& what) override { m_protocol.ParseMessageAndExecCallBack(what); }
    void OnResult(Vorlix::Dizovi::MessageId, Vorlix::Dizovi::ErrorCode, QString const&) override { }
    void OnNewMember(QString const&) override { }
    void OnMemberQuit(QString const& who) override
    {
        if (who == EditorIdentity())
            QCoreApplication::quit();
    }
    void OnRequestAvailability(const QString& who) override
    {
        ++m_requests;
        Record(QStringLiteral("request %1 %2").arg(m_requests).arg(who));
        if (m_answerFrom > 0 && m_requests >= m_answerFrom && context)
            context->Say(who, DefaultProtocol::AvailableState(m_ownId));
    }

    Vorlix::Dizovi::Context* context = nullptr;

private:
    DefaultProtocol m_protocol;
    const int m_answerFrom;
    const QString m_ownId;
    int m_requests = 0;
};

// Plays the editor on the bus under the editor's identity.
class Editor : public Vorlix::Dizovi::Listener, public DefaultProtocolEvents
{
public:
    Editor(bool takes, QString recorderId)
        : m_takes(takes)
        , m_recorderId(std::move(recorderId))
    {
        m_protocol.RegisterEventHandler(this);
    }
    void OnMessage(QString const&, QByteArray const& what) override { m_protocol.ParseMessageAndExecCallBack(what); }
    void OnResult(Vorlix::Dizovi::MessageId, Vorlix::Dizovi::ErrorCode, QString const&) override { }
    void OnNewMember(QString const&) override { }
    // Without a capture program there is nothing left to take.
    void OnMemberQuit(QString const& who) override
    {
        if (who == m_recorderId)
            QCoreApplication::quit();
    }
    void OnRequestAvailability(const QString& who) override
    {
        Record("request " + who);
        if (m_takes && context)
            context->Say(who, DefaultProtocol::AvailableState(EditorIdentity()));
    }
    void OnAddFiles(const QStringList& paths) override { Record("files " + paths.join('|')); }
    void OnOpenProject(const QString& path) override { Record("open " + path); }
    void OnPrepareToCapture(const QString& who) override { Record("prepare " + who); }
    void OnStartFrom(const QString& who) override { Record("startfrom " + who); }

    Vorlix::Dizovi::Context* context = nullptr;

private:
    DefaultProtocol m_protocol;
    const bool m_takes;
    const QString m_recorderId;
};

} // namespace

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);
    Record(QStringLiteral("pid %1").arg(QCoreApplication::applicationPid()));
    Record(QStringLiteral("argv %1").arg(app.arguments().mid(1).join('|')));
    Record(QStringLiteral("cwd %1").arg(QDir::currentPath()));

    const QString mode = QString::fromLocal8Bit(qgetenv("KW_SIBLING_MODE"));
    QThread::msleep(qEnvironmentVariableIntValue("KW_SIBLING_JOIN_DELAY_MS"));
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);

    auto customization = std::make_shared<Klipwerk::Test::TestCustomization>();
    customization->interactionId = "tarnwell";
    int status = 0;
    if (mode.isEmpty() || mode == "normal") {
        IPCController controller(customization, nullptr, QString());
        Observer observer;
        controller.GetProtocol()->RegisterEventHandler(&observer);
        status = app.exec();
        controller.GetProtocol()->UnregisterEventHandler(&observer);
    } else if (mode == "editor-take" || mode == "editor-refuse") {
        const QString recorderId = AppManager::GetCurrentConnectId(customization);
        auto editor = std::make_shared<Editor>(mode == "editor-take", recorderId);
        Vorlix::Dizovi::Context context(IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT, EditorIdentity(), editor, 0);
        editor->context = &context;
        if (context.WaitMember(recorderId, 20000)) {
            Record("joined");
            if (qEnvironmentVariableIsSet("KW_SIBLING_PREPARE"))
                context.Say(recorderId, DefaultProtocol::PrepareToStartCapture(EditorIdentity()));
        } else {
            Record("no recorder");
        }
        status = app.exec();
        editor->context = nullptr;
    } else if (mode == "send") {
        const QString ownId = AppManager::GetCurrentConnectId(customization);
        auto answerer = std::make_shared<Answerer>(0, ownId);
        Vorlix::Dizovi::Context context(
            IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT, ownId, answerer, Vorlix::Dizovi::WaitForRecipient);
        answerer->context = &context;
        // Said before the editor is a member, the lines would be lost.
        if (!context.WaitMember(EditorIdentity(), 20000))
            Record("no editor");
        const QStringList lines = QString::fromUtf8(qgetenv("KW_SIBLING_SEND")).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            if (line.startsWith("open:"))
                context.Say(EditorIdentity(), DefaultProtocol::OpenProject(line.mid(5)));
            else if (line.startsWith("files:"))
                context.Say(EditorIdentity(), DefaultProtocol::AddFiles(line.mid(6).split('|', Qt::SkipEmptyParts)));
        }
        context.WaitForAllMessagesSentIgnoringResults(20000);
        Record("sent");
        status = app.exec();
        answerer->context = nullptr;
    } else {
        const int answerFrom = mode.startsWith("answer-on=") ? mode.mid(10).toInt() : 0;
        const QString ownId = AppManager::GetCurrentConnectId(customization);
        auto answerer = std::make_shared<Answerer>(answerFrom, ownId);
        Vorlix::Dizovi::Context context(IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT, ownId, answerer, 0);
        answerer->context = &context;
        status = app.exec();
        answerer->context = nullptr;
    }
    Record("bye");
    return status;
}
