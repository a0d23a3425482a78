// The core procedures the main window calls, in one place.
#include "ui/core_bridge.h"

#include <QPainter>

#include "util/format.h"

namespace quellon::ui::core {

void ReadSettings(Session&) {}
void WriteSettings(Session&) {}
void ReadDesign(Session& s, const std::string& path) { s.design.DesignFileName = path; }
void WriteDesign(Session& s, const std::string&) { s.design.DesignChanged = kFalse; }
void InstallHooks(Session&) {}
void SelectPlot(Session&) {}
void ChoosePlotType(Session&, int) {}
void DrawPlot(Session&, QImage& img) { img.fill(Qt::white); }
void DrawEmptyAxes(Session&, QImage& img) {
    img.fill(Qt::white);
    QPainter p(&img);
    QRectF r(img.width() / img.devicePixelRatio() * 2 / 14.0, img.height() / img.devicePixelRatio() / 13.0,
             img.width() / img.devicePixelRatio() * 10 / 14.0, img.height() / img.devicePixelRatio() * 10 / 13.0);
    p.drawRect(r);
}
void DrawCursor(Session&, QImage&, double, int, bool) {}
std::string GraphDataText(Session&) { return {}; }
void WriteGraphData(Session&, const std::string&) {}
std::string StatisticsText(Session&, const std::string&) { return {}; }
std::string AttenLabel(Session&, int) { return {}; }
bool CanCalculate() { return false; }
void CalculateResponses(Session&) {}

}  // namespace quellon::ui::core
