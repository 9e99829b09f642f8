// The floor any Qt 6 Widgets program pays to show a window: one empty window of Project1's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.move(181, 142);
    window.resize(929, 606);
    window.show();
    return QApplication::exec();
}
