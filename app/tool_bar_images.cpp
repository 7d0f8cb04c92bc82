#include "app/tool_bar_images.h"

#include <functional>

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

constexpr int kSize = 16;

// A 16-pixel icon in the frame the framework's placeholder icons have, its content drawn by `draw`.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
    painter.setPen(Qt::black);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

// Text centred in the icon, in a font of `pixels` pixels with the given styles.
QIcon lettered(const QString& text, int pixels, bool bold, bool italic = false, bool underline = false) {
    return drawn([&](QPainter& painter) {
        QFont font = painter.font();
        font.setPixelSize(pixels);
        font.setBold(bold);
        font.setItalic(italic);
        font.setUnderline(underline);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
    });
}

} // namespace

QIcon program_tool_bar_icon(unsigned short image) {
    switch (image) {
    case 509: // Amount
        return lettered(QStringLiteral("$"), 12, true);
    case 136: // Column: three columns under a heading rule
        return drawn([](QPainter& painter) {
            painter.drawLine(3, 4, 12, 4);
            for (int x : {3, 7, 11}) {
                painter.fillRect(x, 6, 2, 7, Qt::black);
            }
        });
    case 138: // Image: a picture with a hill and a sun
        return drawn([](QPainter& painter) {
            painter.drawRect(2, 3, 11, 9);
            painter.setBrush(Qt::black);
            painter.drawPolygon(
                QPolygon({QPoint(3, 12), QPoint(7, 7), QPoint(10, 10), QPoint(12, 8), QPoint(12, 12)}));
            painter.drawEllipse(QPoint(10, 5), 1, 1);
        });
    case 135: // Page Break: a dashed rule across the page
        return drawn([](QPainter& painter) {
            for (int x = 2; x < 14; x += 3) {
                painter.drawLine(x, 8, x + 1, 8);
            }
        });
    case 145: // Total
        return lettered(QString(QChar(0x03A3)), 12, true);
    case 149: // Text Field: a field as a text line shows it
        return lettered(QStringLiteral("<>"), 10, true);
    case 510: // Assign Total: an arrow into a total
        return lettered(QString(QChar(0x2192)) + QChar(0x03A3), 9, true);
    case 134: // Bold
        return lettered(QStringLiteral("B"), 12, true);
    case 139: // Italic
        return lettered(QStringLiteral("I"), 12, false, true);
    case 132: // Underline
        return lettered(QStringLiteral("U"), 11, false, false, true);
    case 187: // ZV Settings
        return lettered(QStringLiteral("ZV"), 8, true);
    default:
        return {};
    }
}
