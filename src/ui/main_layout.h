// Geometry of the main window in twips: where each control sits on a window of design size, and
// the resize rule that fits the right-hand column to the window.
#pragma once

#include <QRect>

namespace quellon::ui {

struct Twips {
    double left = 0, top = 0, width = 0, height = 0;
};

// Twips per logical pixel: 15 at 96 dots per inch, scaled for the screen's DPI.
double TwipsPerPixel(double logicalDpi);
QRect ToPixels(const Twips& t, double twipsPerPixel);

// The vertical correction of the resize rule, in twips, from the screen height in pixels:
// up to 540: +234 (and a small plot font), 541-684: +140, 685-896: 0, from 897: -200.
double VerticalCorrection(int screenHeightPx);
bool SmallPlotFont(int screenHeightPx);

// Height and width of the window frame (title bar, menu bar, borders) in twips that the resize
// rule's constants include. The rule measures the window with its frame; Qt gives the client
// area, so the frame is added back as a constant and the layout does not depend on the window
// manager.
constexpr double kFrameHeightTw = 990;
constexpr double kFrameWidthTw = 120;

struct ResizeGeometry {
    Twips picture, hscroll, cursor, findMax, findMin, title;
};

// The resize rule (steps 5 and 6) for a client area of the given size in twips on a screen of
// the given size in twips.
ResizeGeometry ResizeRule(double clientHeightTw, double clientWidthTw, double screenHeightTw,
                          double screenWidthTw, int screenHeightPx);

// Where each control sits on a window of design size, in twips (1/1440 inch; 15 twips a pixel
// at 96 dots per inch). Twips keep the layout the same physical size on every screen: the
// window turns them into pixels with the screen's DPI. The left column and the toolbar stay
// where they are; the plot, the cursor row and the title box start here and the resize rule
// stretches them. Grid columns are 585 twips: five characters of the grid font.
namespace designGeometry {
constexpr Twips cmdFileNew{120, 120, 495, 495};
constexpr Twips cmdFileOpen{600, 120, 495, 495};
constexpr Twips cmdFileSave{1080, 120, 495, 495};
constexpr Twips cmdViewInputs{2040, 120, 495, 495};
constexpr Twips cmdCopyToClipboard{3000, 120, 495, 495};
constexpr Twips cmdCopyDataToClipboard{3480, 120, 495, 495};
constexpr Twips cmdPrintPreview{4440, 120, 495, 495};
constexpr Twips cmdPrintReport{4920, 120, 495, 495};
constexpr Twips LblPlotType{120, 720, 1095, 255};
constexpr Twips PlotType{120, 960, 2655, 315};
constexpr Twips fraCFBW{120, 1440, 2655, 2175};
constexpr Twips fraPulseWidth{120, 3720, 2655, 2295};
constexpr Twips fraAtten{120, 6120, 2655, 1335};
constexpr Twips Picture1{2880, 720, 9135, 6375};
constexpr Twips Cursor1{2880, 7200, 855, 375};
constexpr Twips HScroll1{3960, 7200, 3135, 255};
constexpr Twips FindMax{7800, 7200, 495, 375};
constexpr Twips FindMin{8280, 7200, 495, 375};
constexpr Twips txtEdit{2880, 7680, 9135, 735};
constexpr double GridColumn = 585;
}  // namespace designGeometry

// The smallest client area (below the menu bar) in twips at which every control stays readable:
// the left column down to the attenuation frame with a margin, and a plot wide and tall enough
// that the small upper panels of the excitation layout keep their time values and axis name
// apart (each small panel's plot area is about a third of the picture's width).
constexpr double kMinPictureWidthTw = 8400;   // 560 pixels at 96 dpi
constexpr double kMinPictureHeightTw = 4800;  // 320 pixels at 96 dpi
double MinimumClientWidthTw();
double MinimumClientHeightTw(int screenHeightPx);

}  // namespace quellon::ui
