// Runs every widget test class of the editor in one application.
#include <QApplication>

int RunEditorWindowTest(int argc, char** argv);
int RunDialogTest(int argc, char** argv);
int RunChartingTest(int argc, char** argv);
int RunGridCommandsTest(int argc, char** argv);
int RunSelectionWindowTest(int argc, char** argv);
int RunMusicPanelTest(int argc, char** argv);

// One QApplication serves every class in turn, and each class gets the same arguments. The results
// are ORed, so any failing class makes the exit code nonzero, though it is no count: 2 | 1 gives 3
// and 2 | 2 gives 2. Every class runs even after an earlier one fails.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    failed |= RunEditorWindowTest(argc, argv);
    failed |= RunDialogTest(argc, argv);
    failed |= RunChartingTest(argc, argv);
    failed |= RunGridCommandsTest(argc, argv);
    failed |= RunSelectionWindowTest(argc, argv);
    failed |= RunMusicPanelTest(argc, argv);
    return failed;
}
