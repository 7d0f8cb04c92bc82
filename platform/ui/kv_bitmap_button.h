#pragma once

#include <string>

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

// A push button that shows a picture in place of a caption, one for each of its states: normal,
// pressed (while the user holds it down) and disabled. The pictures are the program's own bitmap
// resources, found by name.
class kvBitmapButton : public QPushButton {
    Q_OBJECT
public:
    explicit kvBitmapButton(QWidget* parent);

    // Loads the three bitmaps by resource name; an empty name (or none) for the pressed or disabled
    // bitmap reuses the normal one. False, and nothing changed, when a name is not a resource.
    bool LoadBitmaps(const std::string& normal, const std::string& pressed = {},
                     const std::string& disabled = {});

    // The bitmap shown now: the disabled one while disabled, the pressed one while held down; null
    // before LoadBitmaps.
    QPixmap CurrentBitmap() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowState();

    QPixmap m_normal;
    QPixmap m_pressed;
    QPixmap m_disabled;
};

namespace platform {

// The program's bitmap resources: the arrows of the moving buttons, each in its normal, pressed and
// disabled form ("ZVMOVELEFT", "ZVMOVELEFTD", "ZVMOVELEFTX"; "ZVMOVERIGHT", "ZVMOVERTD", "ZVMOVERTX";
// "MOVEUP", "MOVEUPD", "MOVEUPX"; "MOVEDOWN", "MOVEDOWND", "MOVEDOWNX"), drawn when asked for. A null
// pixmap for any other name.
QPixmap loadBitmapResource(const std::string& name);

} // namespace platform
