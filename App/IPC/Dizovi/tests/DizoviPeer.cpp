// A bus member in a process of its own, driven through stdin and reporting on stdout:
//   dizovi_peer <context> <client>
//   stdin:  "say <recipient|*> <text>", "quit"
//   stdout: "joined <name>", "left <name>", "message <from> <text>", "result <id> <code>"
#include <Dizovi/Context.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <glog/logging.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

class Printer : public Vorlix::Dizovi::Listener
{
public:
    void OnMessage(QString const& from, QByteArray const& what) override
    {
        std::cout << "message " << from.toStdString() << " " << what.toStdString() << std::endl;
    }
    void OnResult(Vorlix::Dizovi::MessageId id, Vorlix::Dizovi::ErrorCode code, QString const&) override
    {
        std::cout << "result " << id << " " << code << std::endl;
    }
    void OnNewMember(QString const& who) override { std::cout << "joined " << who.toStdString() << std::endl; }
    void OnMemberQuit(QString const& who) override { std::cout << "left " << who.toStdString() << std::endl; }
};

} // namespace

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    auto printer = std::make_shared<Printer>();
    Vorlix::Dizovi::Context context(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]), printer, 0);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "quit") {
                app.quit();
            } else if (line.rfind("say ", 0) == 0) {
                const std::size_t space = line.find(' ', 4);
                const std::string to = line.substr(4, space - 4);
                const QByteArray text
                    = QByteArray::fromStdString(space == std::string::npos ? "" : line.substr(space + 1));
                const auto id = to == "*" ? context.Say(text) : context.Say(QString::fromStdString(to), text);
                std::cout << "posted " << id << std::endl;
            }
        }
    });
    return app.exec();
}
