// The yardstick of the whole-process benchmarks: the least a Qt Widgets
// program does to map one frameless window of the player's size. With
// --timers it also runs three timers at the player's intervals, each doing
// as little as a tick can.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Reference"));
    window.resize(238, 206);
    int ticks = 0;
    QTimer timers[3];
    if (QCoreApplication::arguments().contains(QStringLiteral("--timers"))) {
        const int intervals[3] = {35, 200, 650};
        for (int i = 0; i < 3; ++i) {
            QObject::connect(&timers[i], &QTimer::timeout, [&ticks] { ++ticks; });
            timers[i].start(intervals[i]);
        }
    }
    window.show();
    return QApplication::exec() + (ticks < 0);
}
