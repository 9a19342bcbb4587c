// The least an editor must do to start: a Qt application with one empty main window of the
// editor's size. With --text the window also shows one line of Japanese text in the editor's
// face, which starts the font database and opens a face when it is painted, after the window is
// mapped; with --edit that text is in a line edit, which lays its text out (and so opens the
// face) when it is made, before the window is mapped, as the editor's boxes do. bench/ratios
// measures qxe's start and idle memory against these.
//
// usage: floor_qt [--text | --edit] [--seconds S]   (ends after S seconds; default: when closed)
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("floor");
    window.setFixedSize(671, 471);  // the editor's window
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--text") == 0) {
            QFont face("IPAGothic");
            face.setPixelSize(12);
            auto* label = new QLabel(QString::fromUtf8("ファイル名 BPM 120"), &window);
            label->setFont(face);
            label->setGeometry(8, 8, 300, 20);
        } else if (std::strcmp(argv[i], "--edit") == 0) {
            auto* edit = new QLineEdit(&window);
            QFont face("IPAGothic");
            face.setPixelSize(12);
            edit->setFont(face);
            edit->setText(QString::fromUtf8("ファイル名 BPM 120"));
            edit->setGeometry(8, 8, 300, 20);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            const double seconds = std::strtod(argv[++i], nullptr);
            if (seconds > 0.0 && seconds < 3600.0) {
                QTimer::singleShot(static_cast<int>(seconds * 1000.0), &application,
                                   &QApplication::quit);
            }
        }
    }
    window.show();
    return application.exec();
}
