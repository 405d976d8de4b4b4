#pragma once
// Skin elements: one named picture of a skin with its nine-grid margins, state
// frames, transparency, tiling and colours, and the kinds built on it.

#include "platform/win_types.h"

#include <QImage>
#include <QString>

// Caption text colour that a skin did not set.
constexpr TColor clSkinNotSet = 0x1FFFFFFF;

class TDataSkinObject {
public:
    explicit TDataSkinObject(const QString& name) : Name(name) {}
    virtual ~TDataSkinObject() = default;
    TDataSkinObject(const TDataSkinObject&) = default;
    TDataSkinObject& operator=(const TDataSkinObject&) = default;

    int LeftWidth = 0;
    int TopHeight = 0;
    int RightWidth = 0;
    int BottomHeight = 0;
    QImage Image;
    int Trans = 0;   // 1: pure magenta pixels are transparent
    int Tile = 0;    // 0: stretch the middle parts, 1: tile them
    QString Name;
    int Frame = 0;   // state frames side by side in Image
    int Style = 0;
    int NormalColour = -1;
    int MouseOverColour = -1;
    int PressedColour = -1;
    TColor NormalColour2 = 0;
    TColor MouseOverColour2 = 0;
    TColor PressedColour2 = 0;

    // Width of one state frame (the whole image when Frame is 0).
    int FrameWidth() const { return Frame > 0 ? Image.width() / Frame : Image.width(); }
};

// Frame sides and elements with a second picture (glyphs).
class TDataSkinBorder : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    QImage Image2;
};

class TDataSkinButton : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    QImage CheckImage;
    QImage RadioImage;
    int RadioButtonFrame = 0;
    int CheckButtonFrame = 0;
    bool NormalColour2Set = false;
    bool MouseOverColour2Set = false;
    bool PressedColour2Set = false;
};

class TDataSkinTitle : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    int TextAlignment = 0;
    int Textbackground = 0;
    int FontHeight = 14;
    int TXTBackleft = 0;
    int TXTBackRight = 0;
    TColor ActiveTextColour = clSkinNotSet;
    TColor InactiveTextColour = clSkinNotSet;
};

// What a caption button does when clicked, by the numbers skins write. A
// number not named here is posted to the window as it is; a negative one is
// never hit.
enum class TSysButtonAction : int {
    Close = 0,
    Maximize = 1,
    Minimize = 2,
    WindowIcon = 3, // shows the window icon; opens the system menu
    MDIMinimize = 7,
    MDIRestore = 8,
    MDIClose = 9,
    WindowIconToo = 11,
    SystemMenu = 12,
    MaximizeToo = 22,
    MinimizeToo = 23,
    MDIMinimizeToo = 60,
    MDIRestoreToo = 61,
    MDICloseToo = 62,
};

// Where a caption button sits (Xcoord and Ycoord measured from there).
enum class TSysButtonAlign : int {
    Left = 0,
    Right = 1, // Xcoord in from the right edge
    BeforeTitle = 2,
    AfterTitle = 3,
    BeforeTitleToo = 8,
    AfterTitleToo = 9,
    MenuBar = 100, // the buttons of a maximised MDI child, in the menu bar
};

// When a caption button shows. The codes between these named ones count in
// ranges: 10 to 99 and 101 to 199 never, 201 to 999 always, 1000 to 2000 as
// the window answers.
enum class TSysButtonVisibility : int {
    Never = -1,
    Always = 0,
    Maximized = 1,
    NotMaximized = 2,
    Active = 3,
    Inactive = 4,
    Hidden = 5,
    WithBoxes = 6, // a minimize or maximize box (and, first column, a system menu)
    NoMaxBox = 7,
    WithBoxesToo = 8,
    NoMinBox = 9,
    MDIChildMaximized = 100, // drawn by the menu bar
    OwnDialog = 200,         // a dialog frame of the program's own
    AskFirst = 1000,
    AskLast = 2000,
};

// A caption button.
class TDataSkinSysButton : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    TSysButtonAction Action = TSysButtonAction::Close;
    TSysButtonAlign Align = TSysButtonAlign::Left;
    int Xcoord = 0;
    int Ycoord = 0;
    int CombineOp = -1;
    TSysButtonVisibility Visibility = TSysButtonVisibility::Always;
    TSysButtonVisibility Visibility1 = TSysButtonVisibility::Always;
};

class TDataSkinBoxLabel : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    int BackgroundLeftShift = 0;
    int BackgroundRightShift = 0;
    int BackgroundAlignment = 0;
};
