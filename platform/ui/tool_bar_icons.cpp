/*
 * Picks a style icon for three image numbers and otherwise paints a 16 by 16 pixel box with one
 * letter in it; without a style those three get the painted box too.
 */
#include "platform/ui/tool_bar_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "platform/ui/qt_text.h"

namespace platform {

QIcon toolBarIcon(unsigned short image, const std::string& text, const QStyle* style) {
    if (style != nullptr) {
        switch (image) {
        case 1010:
            return style->standardIcon(QStyle::SP_FileIcon);
        case 1020:
            return style->standardIcon(QStyle::SP_DialogOpenButton);
        case 1040:
            return style->standardIcon(QStyle::SP_DialogSaveButton);
        default:
            break;
        }
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 15, 15);
    QString letter;
    // Leading marks such as a mnemonic's & are skipped, so "&Print" gives P. Text without a letter
    // or digit leaves the box empty.
    for (const QChar c : toQt(text)) {
        if (c.isLetterOrNumber()) {
            letter = c.toUpper();
            break;
        }
    }
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace platform
