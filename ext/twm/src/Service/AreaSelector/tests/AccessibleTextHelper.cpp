// A window of another process for the accessibility tests: a text view much larger than the scroll area that
// holds it. Prints the global rectangles of the text view, the scroll area and its viewport once shown, then runs until
// its standard input closes.
#include <QApplication>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

void Print(const char* what, QWidget* widget)
{
    QRect const r(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    std::printf("%s %d %d %d %d\n", what, r.x(), r.y(), r.width(), r.height());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(60, 50, 320, 240);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    auto* text = new QTextEdit;
    text->setFixedSize(1500, 1500);
    text->setPlainText(QString("Line of text in a long document.\n").repeated(200));
    scroll->setWidget(text);
    layout->addWidget(scroll);
    window.show();

    QTimer::singleShot(300, &window, [&] {
        Print("text", text);
        Print("scroll", scroll);
        Print("viewport", scroll->viewport());
        std::fflush(stdout);
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        if (std::fread(buffer, 1, sizeof buffer, stdin) == 0)
            application.quit();
    });
    return application.exec();
}
