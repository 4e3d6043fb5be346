// The desktop application.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("NORVAK");
    QMainWindow window;
    window.setWindowTitle("NORVAK");
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
