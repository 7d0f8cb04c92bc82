#include <QApplication>
#include <QMainWindow>

#include <cstring>
#include <iostream>

#include "engine/library_version.h"
#include "platform/core/message_box.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "zv " << zvcommon_version() << "\n";
        return 0;
    }
    QApplication app(argc, argv);
    platform::setMessageBoxPresenter(platform::qtMessageBoxPresenter());
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Statements"));
    frame.resize(1000, 700);
    frame.show();
    return app.exec();
}
