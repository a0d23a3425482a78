// Geometry of the main window in twips: the controls on a window of design size, and the resize
// rule.
#include "ui/main_layout.h"

#include <algorithm>
#include <cmath>

namespace quellon::ui {

double TwipsPerPixel(double logicalDpi) { return logicalDpi > 0 ? 1440.0 / logicalDpi : 15.0; }

QRect ToPixels(const Twips& t, double tpp) {
    int x = static_cast<int>(std::lround(t.left / tpp));
    int y = static_cast<int>(std::lround(t.top / tpp));
    int r = static_cast<int>(std::lround((t.left + t.width) / tpp));
    int b = static_cast<int>(std::lround((t.top + t.height) / tpp));
    return QRect(x, y, std::max(1, r - x), std::max(1, b - y));
}

double VerticalCorrection(int px) {
    if (px <= 540) return 234;
    if (px <= 684) return 140;
    if (px <= 896) return 0;
    return -200;
}

bool SmallPlotFont(int px) { return px <= 540; }

double MinimumClientWidthTw() {
    // The resize rule leaves the picture 3153 twips less than the window with its frame.
    return kMinPictureWidthTw + 3153 - kFrameWidthTw;
}

double MinimumClientHeightTw(int screenHeightPx) {
    const double leftColumn = designGeometry::fraAtten.top + designGeometry::fraAtten.height + 120;
    // The picture's height by the resize rule, inverted for the smallest readable picture.
    const double forPicture = kMinPictureHeightTw + 3263.039 - VerticalCorrection(screenHeightPx) - kFrameHeightTw;
    return std::max(leftColumn, forPicture);
}

ResizeGeometry ResizeRule(double clientH, double clientW, double screenH, double screenW, int screenPx) {
    double corr = VerticalCorrection(screenPx);
    double H = std::min(clientH + kFrameHeightTw, screenH);
    double W = std::min(clientW + kFrameWidthTw, screenW);
    ResizeGeometry g;
    g.picture = designGeometry::Picture1;
    g.picture.height = std::max(15.0, H - 3263.039 + corr);
    g.picture.width = std::max(15.0, W - 3153);
    double scrollTop = g.picture.top + g.picture.height + 98;
    g.hscroll = designGeometry::HScroll1;
    g.hscroll.top = scrollTop;
    g.cursor = designGeometry::Cursor1;
    g.cursor.top = scrollTop;
    g.findMax = designGeometry::FindMax;
    g.findMax.top = scrollTop;
    g.findMin = designGeometry::FindMin;
    g.findMin.top = scrollTop;
    g.title = designGeometry::txtEdit;
    g.title.top = scrollTop + 448.222;
    g.title.width = g.picture.width;
    return g;
}

}  // namespace quellon::ui
