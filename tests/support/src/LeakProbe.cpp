// Leaks 1000 bytes on purpose from project code that Qt calls: kw-leak-probe <timer|slot|thread|paint|none>.
// The leak-check test runs it under the suite's suppressions: each leak must still be reported, and a
// run that leaks nothing must end clean, so the suppressions cover Qt's own allocations and no more.
#include <QApplication>
#include <QMetaObject>
#include <QPaintEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

char* volatile sink = nullptr;

// Not inlined, so that the report names it.
__attribute__((noinline)) void leakFromProjectCode()
{
    sink = new char[1000];
    sink[0] = 1;
    sink = nullptr;
}

class PaintingWidget : public QWidget
{
public:
    explicit PaintingWidget(bool leaks)
        : m_leaked(!leaks)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_leaked) {
            m_leaked = true;
            leakFromProjectCode();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_leaked;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kw-leak-probe <timer|slot|thread|paint|none>\n");
        return 2;
    }
    const char* const where = argv[1];
    QApplication app(argc, argv);
    PaintingWidget widget(std::strcmp(where, "paint") == 0);
    QThread* thread = nullptr;
    if (std::strcmp(where, "timer") == 0) {
        QTimer::singleShot(0, [] {
            leakFromProjectCode();
            QCoreApplication::quit();
        });
    } else if (std::strcmp(where, "slot") == 0) {
        QMetaObject::invokeMethod(
            &app,
            [] {
                leakFromProjectCode();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    } else if (std::strcmp(where, "thread") == 0) {
        thread = QThread::create(leakFromProjectCode);
        QObject::connect(thread, &QThread::finished, &app, &QCoreApplication::quit);
        thread->start();
    } else if (std::strcmp(where, "paint") == 0) {
        widget.resize(64, 64);
        widget.show();
    } else if (std::strcmp(where, "none") == 0) {
        widget.resize(64, 64);
        widget.show();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    } else {
        std::fprintf(stderr, "kw-leak-probe: unknown case %s\n", where);
        return 2;
    }
    const int code = app.exec();
    if (thread) {
        thread->wait();
        delete thread;
    }
    return code;
}
