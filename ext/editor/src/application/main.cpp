#include <QApplication>
#include <QTextStream>

#include <glog/logging.h>

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Klipwerk");

    QTextStream out(stdout);
    out << "Klipwerk " << KLIPWERK_VERSION << "\n"
        << "The editor's window is not built yet. Built so far: the object model libraries,\n"
        << "the player engine and the support libraries; run scripts/test to exercise them.\n";
    return 0;
}
