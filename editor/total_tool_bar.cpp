/*
 * Builds a fixed tool bar of three checkable switches, a close button and a label, and tags the
 * action of each with its numeric id. The constructor creates the entries in display order; each
 * switch gets a drawn glyph as its icon and a two-part prompt for its tips. Nothing here reacts to
 * a click or makes the switches exclude one another: callers reach the entries through the
 * accessors.
 */
#include "editor/total_tool_bar.h"

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/kv_button.h"
#include "platform/ui/qt_text.h"

namespace {

constexpr int kButtonImage = 15;

// A 15 by 15 button image of one glyph in the bar's text colour.
QIcon glyphIcon(const QString& glyph, const QColor& colour) {
    QPixmap pixmap(kButtonImage, kButtonImage);
    // A new pixmap has undefined content, so it is cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    // Painting has to end before the pixmap is copied into the icon, as the painter is still in
    // scope there.
    painter.end();
    return QIcon(pixmap);
}

// Falls back to Qt's default font while there is no main window.
QFont applicationFont() {
    const kvAppFrame* frame = KVGetApp()->MainWindow();
    return frame != nullptr ? frame->AppFont() : QFont();
}

// The status tip is the prompt's first part, the tool tip the part after "\n".
void setPrompt(QAction* action, const std::string& prompt) {
    // "Set percent to total\nPercent" gives the first part as status tip and "Percent" as tool
    // tip; without a newline both get the whole text.
    const QString text = platform::toQt(prompt);
    const qsizetype newline = text.indexOf('\n');
    action->setStatusTip(newline < 0 ? text : text.left(newline));
    action->setToolTip(newline < 0 ? text : text.mid(newline + 1));
}

} // namespace

TotalToolBar::TotalToolBar(QWidget* parent) : QToolBar(QStringLiteral("Assign Total"), parent) {
    setObjectName(QStringLiteral("TotalToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kButtonImage, kButtonImage));
    m_add = AddSwitch(kAddId, QStringLiteral("+"), "Add to the current total\nAdd");
    m_subtract = AddSwitch(kSubtractId, QString(QChar(0x2212)), "Subtract from the current total\nSubtract");
    addSeparator();
    m_percent = AddSwitch(kPercentId, QStringLiteral("%"), "Set percent to total\nPercent");
    addSeparator();

    const QFont font = applicationFont();
    m_close = new kvButton("Close", this);
    m_close->setFont(font);
    m_close->setFixedWidth(kCloseWidth);
    // A click on the button leaves the keyboard focus where it was.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setStatusTip(QStringLiteral("Exit assign totals mode"));
    m_close->setToolTip(QStringLiteral("Exit Assign Totals"));
    QAction* close = addWidget(m_close);
    close->setData(static_cast<unsigned>(kCloseId));
    addSeparator();

    m_label = new QLabel(QStringLiteral("Assign to entire total"), this);
    m_label->setFont(font);
    // At least 100 pixels, and room for the longer of the two texts in the font the bar has here.
    const QFontMetrics metrics(font);
    const int needed = std::max(metrics.horizontalAdvance(QStringLiteral("Assign to entire total")),
                                metrics.horizontalAdvance(QStringLiteral("Assign to total cell")));
    // The 4 pixels are slack: a needed width of 90 still gives 100, one of 110 gives 114.
    m_label->setFixedWidth(std::max(kLabelWidth, needed + 4));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QAction* label = addWidget(m_label);
    label->setData(static_cast<unsigned>(kLabelId));
}

QAction* TotalToolBar::AddSwitch(unsigned short id, const QString& glyph, const std::string& prompt) {
    // The colour is read once, so a later palette change does not redraw the icon.
    QAction* action = addAction(glyphIcon(glyph, palette().color(QPalette::ButtonText)), QString());
    // Without a newline, find gives npos and npos + 1 wraps to 0, so the whole prompt becomes the
    // text.
    action->setText(platform::toQt(prompt.substr(prompt.find('\n') + 1)));
    action->setCheckable(true);
    action->setData(static_cast<unsigned>(id));
    setPrompt(action, prompt);
    return action;
}

QAction* TotalToolBar::SwitchAction(unsigned short id) const {
    switch (id) {
    case kAddId:
        return m_add;
    case kSubtractId:
        return m_subtract;
    case kPercentId:
        return m_percent;
    default:
        return nullptr;
    }
}

std::string TotalToolBar::LabelText() const {
    return platform::fromQt(m_label->text());
}

// The width stays as the constructor fixed it, so a text longer than the two measured there may be
// cut off.
void TotalToolBar::SetLabelText(const std::string& text) {
    m_label->setText(platform::toQt(text));
}
