// The other process of the bus benchmark: joins first, so it hosts the server, and stays until stdin closes.
#include <Dizovi/Context.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <glog/logging.h>

#include <iostream>
#include <unistd.h>

namespace {

class Quiet : public Vorlix::Dizovi::Listener
{
public:
    void OnMessage(QString const&, QByteArray const&) override { }
    void OnResult(Vorlix::Dizovi::MessageId, Vorlix::Dizovi::ErrorCode, QString const&) override { }
    void OnNewMember(QString const& who) override
    {
        if (who == QLatin1String("peer"))
            std::cout << "ready" << std::endl;
    }
    void OnMemberQuit(QString const&) override { }
};

} // namespace

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    FLAGS_minloglevel = google::GLOG_ERROR;
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Vorlix::Dizovi::Context context(QString::fromUtf8(argv[1]), QStringLiteral("peer"), std::make_shared<Quiet>(), 0);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0)
            app.quit();
    });
    QTimer::singleShot(600000, &app, &QCoreApplication::quit);
    return app.exec();
}
