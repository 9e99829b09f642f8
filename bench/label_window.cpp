// The floor of a window that shows any text at all: the bare window plus one label. Text costs fontconfig,
// FreeType and HarfBuzz, which the bare window never loads.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Label window"));
    window.move(181, 142);
    window.resize(929, 606);
    QLabel label(QStringLiteral("Configuration Utility for Trovix"), &window);
    label.move(152, 40);
    window.show();
    return QApplication::exec();
}
