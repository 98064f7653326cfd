#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QMainWindow frame;
  frame.setWindowTitle(QString::fromUtf8("RUZUVIVA knjiženje"));
  frame.resize(640, 400);
  frame.show();
  return qt.exec();
}
