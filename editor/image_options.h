#pragma once

#include <memory>
#include <string>

#include "platform/ui/kv_dialog.h"

class DesignWindow;
class ImageInstr;
class reVarod;

// "Image Options": the picture file of an image line, its placement across the page and its size.
// A picture is loaded into the line's record as soon as it is chosen (Browse, or a name typed and
// left), so the dialog can show its natural size; Cancel puts back the picture and name the line
// had when the dialog opened. OK stores the placement, the positions and the size.
class ImageOptions : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kIdName = 1131,
        kIdBrowse = 1132,
        kIdLeft = 1133,
        kIdCentred = 1134,
        kIdRight = 1135,
        kIdCentredAt = 1136,
        kIdSpecific = 1137,
        kIdCentrePos = 1138,
        kIdSpecificPos = 1139,
        kIdKeepAspect = 1141,
        kIdWidth = 1142,
        kIdHeight = 1143,
        kIdUnderlay = 1144,
    };
    static constexpr unsigned kTemplate = 183;
    // The range of every distance the dialog takes, in inches.
    static constexpr double kMaxDistance = 99.99;

    ImageOptions(QWidget* parent, ImageInstr* instr, DesignWindow* window);
    ~ImageOptions() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Loads the chosen path, or the typed name when none was chosen, into the line's record; tells
    // the user and changes nothing when the file is not a picture that can be read.
    bool LoadImage();
    // Whether a picture was loaded into the record while the dialog ran.
    bool PictureChanged() const { return m_pictureChanged; }

    int m_just = 0;
    std::string m_name;
    double m_centrePos = 0.0;
    double m_specificPos = 0.0;
    int m_underlay = 0;
    double m_width = 0.0;
    double m_height = 0.0;
    int m_keepAspect = 0;
    std::string m_chosenPath;

protected:
    void DoDataExchange(kvDataExchange& dx) override;

private:
    // Enables OK and the size controls when there is a name, and each position edit with its radio.
    void UpdateControls();
    void OnNameKillFocus(int newFocusId);
    void OnBrowse();
    // A size edit left: `size` is the edited side, `other` the one the aspect ratio scales along.
    void OnSizeKillFocus(int newFocusId, int id, double& size, double& other, const char* side);
    void OnPositionRadio(int editId);
    bool NameChanged() const;
    // The picture's natural size in inches into the size members.
    void TakeNaturalSize();

    ImageInstr* m_instr;    // not owned
    DesignWindow* m_window; // not owned
    std::unique_ptr<reVarod> m_savedImage;
    std::string m_openingName;
    std::string m_loadedPath; // the path of the last picture loaded
    bool m_busy = false;
    bool m_pictureChanged = false;
};
