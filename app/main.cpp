#include <QApplication>
#include <QMainWindow>

#include <cstring>
#include <iostream>

#include "model/library_entry.h"
#include "model/library_version.h"
#include "platform/core/message_box.h"
#include "platform/ui/message_box_qt.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "zv " << zvcommon_version() << "\n";
        return 0;
    }
    QApplication app(argc, argv);
    platform::setMessageBoxPresenter(platform::qtMessageBoxPresenter());
    if (!zvcommon_library_init()) {
        return 1;
    }
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Statements"));
    frame.resize(1000, 700);
    frame.show();
    const int status = app.exec();
    zvcommon_library_shutdown();
    return status;
}
