// Pictures of the toolbar buttons and the program icon, drawn from small vector images.
#include "ui/icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace quellon::ui {

namespace {
// Each toolbar picture is an SVG document on a 32 by 32 view box. The renderer scales it to
// whatever pixmap it paints into, so one source serves every icon size.
const char* kNew = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M7 3h12l7 7v19H7z" fill="#fff" stroke="#333" stroke-width="1.5" stroke-linejoin="round"/>
<path d="M19 3v7h7" fill="#e8e8e8" stroke="#333" stroke-width="1.5" stroke-linejoin="round"/></svg>)";
const char* kOpen = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M3 8h9l2 3h13v16H3z" fill="#f2c94c" stroke="#7a5a00" stroke-width="1.5" stroke-linejoin="round"/>
<path d="M3 27l4-11h23l-3 11z" fill="#f7dc7c" stroke="#7a5a00" stroke-width="1.5" stroke-linejoin="round"/></svg>)";
const char* kSave = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M4 4h20l4 4v20H4z" fill="#3b6ea5" stroke="#1d3c5e" stroke-width="1.5" stroke-linejoin="round"/>
<rect x="9" y="4" width="13" height="8" fill="#e8eef5" stroke="#1d3c5e"/>
<rect x="18" y="5.5" width="2.5" height="5" fill="#1d3c5e"/>
<rect x="8" y="16" width="16" height="12" fill="#fff" stroke="#1d3c5e"/></svg>)";
const char* kCopyGraph = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect x="3" y="5" width="26" height="22" fill="#fff" stroke="#333" stroke-width="1.5"/>
<path d="M6 22 C10 22 11 8 15 8 S19 22 22 22 S26 16 27 16" fill="none" stroke="#0050c8" stroke-width="2"/>
<path d="M6 9v15h21" fill="none" stroke="#333" stroke-width="1"/></svg>)";
const char* kCopyData = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect x="5" y="3" width="22" height="26" fill="#fff" stroke="#333" stroke-width="1.5"/>
<path d="M5 9h22M5 14h22M5 19h22M5 24h22M14 3v26" stroke="#666" stroke-width="1"/>
<path d="M17 7h7M17 12h6M17 17h7M17 22h5M8 7h4M8 12h4M8 17h4M8 22h4" stroke="#0050c8" stroke-width="1.2"/></svg>)";
const char* kPreview = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<path d="M5 3h15l5 5v21H5z" fill="#fff" stroke="#333" stroke-width="1.5" stroke-linejoin="round"/>
<path d="M8 9h9M8 13h12M8 17h6" stroke="#999" stroke-width="1.2"/>
<circle cx="19" cy="20" r="5" fill="#dcecff" stroke="#333" stroke-width="1.8"/>
<path d="M22.5 23.5l6 6" stroke="#333" stroke-width="2.5" stroke-linecap="round"/></svg>)";
const char* kPrint = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect x="9" y="3" width="14" height="9" fill="#fff" stroke="#333" stroke-width="1.5"/>
<rect x="3" y="11" width="26" height="12" rx="2" fill="#9aa4ad" stroke="#333" stroke-width="1.5"/>
<rect x="9" y="19" width="14" height="10" fill="#fff" stroke="#333" stroke-width="1.5"/>
<path d="M12 23h8M12 26h6" stroke="#666"/><circle cx="25" cy="15" r="1.3" fill="#2c2"/></svg>)";
// The program icon alone uses a 64 by 64 view box. Rendering still fills the whole target, so it
// comes out at the same pixel sizes as the toolbar pictures.
const char* kProgram = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<rect x="2" y="2" width="60" height="60" rx="10" fill="#1d3c5e"/>
<rect x="10" y="12" width="8" height="40" fill="#9fb8d0"/>
<rect x="18" y="12" width="10" height="40" fill="#e0a030"/>
<rect x="28" y="12" width="4" height="40" fill="#c8d8e8"/>
<path d="M36 32 q3 -14 6 0 t6 0 t6 0" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>
<path d="M36 32 q3 14 6 0" fill="none" stroke="#ffffff" stroke-width="1.5" stroke-opacity="0.6"/></svg>)";
}  // namespace

// Maps each Pict to its source. The switch names every enumerator, and the final return gives a
// value outside them the New picture.
QString IconSvg(Pict p) {
    switch (p) {
        case Pict::New: return kNew;
        case Pict::Open: return kOpen;
        case Pict::Save: return kSave;
        case Pict::CopyGraph: return kCopyGraph;
        case Pict::CopyData: return kCopyData;
        case Pict::PrintPreview: return kPreview;
        case Pict::PrintReport: return kPrint;
        case Pict::Program: return kProgram;
    }
    return kNew;
}

QIcon MakeIcon(Pict p) {
    // The renderer parses the source once, and that one parse is painted into all six pixmaps.
    QSvgRenderer r(IconSvg(p).toUtf8());
    QIcon icon;
    // Several sizes let QIcon pick the closest pixmap for a toolbar, menu or window icon instead
    // of scaling a single image.
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pm(size, size);
        // A new pixmap's content is undefined, so it is filled with transparent; the areas the SVG
        // does not paint then stay see-through.
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        // render without a target rectangle draws over the painter's whole device, so the view box
        // is stretched to size by size pixels.
        r.render(&painter);
        // The painter is ended so that all drawing is finished before addPixmap takes the pixmap.
        painter.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace quellon::ui
