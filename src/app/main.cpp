#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevolandime"));
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Trevolandime"));
    frame.resize(1024, 700);
    frame.show();
    return QApplication::exec();
}
