#include "platform/ui/kv_bitmap_button.h"

#include <array>
#include <string_view>

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace platform {

namespace {

enum class Direction { Left, Right, Up, Down };
enum class Look { Normal, Pressed, Disabled };

struct BitmapResource {
    std::string_view name;
    Direction direction;
    Look look;
};

constexpr std::array<BitmapResource, 12> kResources = {{
    {"ZVMOVELEFT", Direction::Left, Look::Normal},
    {"ZVMOVELEFTD", Direction::Left, Look::Pressed},
    {"ZVMOVELEFTX", Direction::Left, Look::Disabled},
    {"ZVMOVERIGHT", Direction::Right, Look::Normal},
    {"ZVMOVERTD", Direction::Right, Look::Pressed},
    {"ZVMOVERTX", Direction::Right, Look::Disabled},
    {"MOVEUP", Direction::Up, Look::Normal},
    {"MOVEUPD", Direction::Up, Look::Pressed},
    {"MOVEUPX", Direction::Up, Look::Disabled},
    {"MOVEDOWN", Direction::Down, Look::Normal},
    {"MOVEDOWND", Direction::Down, Look::Pressed},
    {"MOVEDOWNX", Direction::Down, Look::Disabled},
}};

constexpr int kSide = 16;

// A solid triangle pointing `direction` in a kSide square, moved by `offset` pixels right and down.
QPolygonF arrow(Direction direction, double offset) {
    const double lo = 4 + offset;
    const double mid = 8 + offset;
    const double hi = 12 + offset;
    switch (direction) {
    case Direction::Left:
        return QPolygonF({QPointF(lo, mid), QPointF(hi, lo), QPointF(hi, hi)});
    case Direction::Right:
        return QPolygonF({QPointF(hi, mid), QPointF(lo, lo), QPointF(lo, hi)});
    case Direction::Up:
        return QPolygonF({QPointF(mid, lo), QPointF(lo, hi), QPointF(hi, hi)});
    case Direction::Down:
        return QPolygonF({QPointF(mid, hi), QPointF(lo, lo), QPointF(hi, lo)});
    }
    return {};
}

// Normal: a black arrow; pressed: the same arrow a pixel lower and to the right, as a button pushed
// in shows it; disabled: a grey arrow over a white one a pixel lower, the engraved look of a
// disabled picture.
QPixmap drawArrow(Direction direction, Look look) {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    switch (look) {
    case Look::Normal:
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow(direction, 0));
        break;
    case Look::Pressed:
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow(direction, 1));
        break;
    case Look::Disabled:
        painter.setBrush(Qt::white);
        painter.drawPolygon(arrow(direction, 1));
        painter.setBrush(QColor(128, 128, 128));
        painter.drawPolygon(arrow(direction, 0));
        break;
    }
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap loadBitmapResource(const std::string& name) {
    for (const BitmapResource& resource : kResources) {
        if (resource.name == name) {
            return drawArrow(resource.direction, resource.look);
        }
    }
    return {};
}

} // namespace platform

kvBitmapButton::kvBitmapButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::pressed, this, [this] { ShowState(); });
    connect(this, &QPushButton::released, this, [this] { ShowState(); });
}

bool kvBitmapButton::LoadBitmaps(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled) {
    const QPixmap first = platform::loadBitmapResource(normal);
    const QPixmap second = pressed.empty() ? first : platform::loadBitmapResource(pressed);
    const QPixmap third = disabled.empty() ? first : platform::loadBitmapResource(disabled);
    if (first.isNull() || second.isNull() || third.isNull()) {
        return false;
    }
    m_normal = first;
    m_pressed = second;
    m_disabled = third;
    setIconSize(m_normal.size());
    ShowState();
    return true;
}

QPixmap kvBitmapButton::CurrentBitmap() const {
    if (!isEnabled()) {
        return m_disabled;
    }
    return isDown() ? m_pressed : m_normal;
}

void kvBitmapButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        ShowState();
    }
}

// The icon carries the picture of the present state in every mode, so the style draws it as it is
// instead of greying or highlighting it.
void kvBitmapButton::ShowState() {
    if (m_normal.isNull()) {
        return;
    }
    QIcon icon;
    const QPixmap shown = CurrentBitmap();
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled}) {
        icon.addPixmap(shown, mode);
    }
    setIcon(icon);
}
