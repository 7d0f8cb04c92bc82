#include "tests/support/qt_application.h"

#include <QApplication>

namespace testsupport {

void ensureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    static int argc = 1;
    static char name[] = "zv-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's font and widget machinery must not be torn down by exit handlers after
    // its own globals are gone. The pointer keeps it reachable.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

} // namespace testsupport
