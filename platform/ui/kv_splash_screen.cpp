#include "platform/ui/kv_splash_screen.h"

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/qt_text.h"

namespace {

QPointer<kvSplashScreen> g_splash;

constexpr int kWidth = 360;
constexpr int kHeight = 160;

QPixmap drawSplash(const std::string& text) {
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(QColor(0xF4, 0xF4, 0xF0));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(0, 0, kWidth - 1, kHeight - 1);
    QFont font = painter.font();
    font.setPointSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, kWidth, kHeight), Qt::AlignCenter, platform::toQt(text));
    return pixmap;
}

} // namespace

kvSplashScreen::kvSplashScreen(std::string text) : QSplashScreen(drawSplash(text)), m_text(std::move(text)) {
    if (qApp != nullptr) {
        qApp->installEventFilter(this);
    }
}

kvSplashScreen::~kvSplashScreen() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

kvSplashScreen* kvSplashScreen::Show() {
    if (g_splash.isNull()) {
        const kvApplication* app = KVGetApp();
        auto splash = std::make_unique<kvSplashScreen>(app->Name() + "\nVersion " + app->Version());
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { Dismiss(); });
        g_splash = splash.release();
    }
    g_splash->show();
    return g_splash.data();
}

kvSplashScreen* kvSplashScreen::Current() {
    return g_splash.data();
}

void kvSplashScreen::Dismiss() {
    const std::unique_ptr<kvSplashScreen> splash(g_splash.data());
    g_splash.clear();
}

bool kvSplashScreen::eventFilter(QObject* watched, QEvent* event) {
    // A box or chooser of the start (the Open Company chooser) must not open under the splash, which
    // stays on top: the splash goes as soon as one shows, as it does when the main frame shows.
    if (event->type() == QEvent::Show &&
        (qobject_cast<kvAppFrame*>(watched) != nullptr || qobject_cast<QDialog*>(watched) != nullptr)) {
        // Not from inside the event's delivery: the splash goes once the show is done.
        QTimer::singleShot(0, qApp, [] { Dismiss(); });
    }
    return QSplashScreen::eventFilter(watched, event);
}
