// The least an editor must do to start: a Qt application with one empty main window of the
// editor's size. bench/ratios measures qxe's start and idle memory against it.
//
// usage: floor_qt [--seconds S]   (ends after S seconds; default: when the window is closed)
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("floor");
    window.setFixedSize(671, 471);  // the editor's window
    window.show();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) {
            const double seconds = std::strtod(argv[i + 1], nullptr);
            if (seconds > 0.0 && seconds < 3600.0) {
                QTimer::singleShot(static_cast<int>(seconds * 1000.0), &application,
                                   &QApplication::quit);
            }
        }
    }
    return application.exec();
}
