#pragma once

// What the recorder hands over and who takes it, for the tests of the hand-over to the editor.

#include <Capture/IProject.h>
#include <DefaultProtocol/DefaultProtocol.h>
#include <Dizovi/Context.h>

#include <corebase/IoPath.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>

namespace Vorlix::Tarnwell::Test {

// A recording project over one path, never removed.
class FakeProject : public IProject
{
public:
    explicit FakeProject(ioPath path)
        : m_path(std::move(path))
    { }
    explicit FakeProject(QString const& path)
        : m_path(path.toStdString())
    { }
    ioPath GetPath() const override { return m_path; }
    ioPath GetOutputPath(OutputKind, std::string const&) const override { return m_path; }
    std::int64_t GetSize() const override { return 0; }
    void Remove(bool) override { }

private:
    ioPath m_path;
};

// Plays the editor on the bus: answers availability requests and keeps every other message.
class EditorPeer : public Dizovi::Listener
{
public:
    void OnMessage(QString const& from, QByteArray const& what) override
    {
        if (what.startsWith("<" + App::DefaultProtocol::REQUEST_AVAILABILITY.toUtf8()) && context)
            context->Say(from, App::DefaultProtocol::AvailableState(identity));
        else
            messages << what;
    }
    void OnResult(Dizovi::MessageId, Dizovi::ErrorCode, QString const&) override { }
    void OnNewMember(QString const&) override { }
    void OnMemberQuit(QString const&) override { }

    QString identity;
    Dizovi::Context* context = nullptr;
    QList<QByteArray> messages;
};

} // namespace Vorlix::Tarnwell::Test
