// Pictures of the toolbar buttons and the program icon, drawn from small vector images.
#pragma once

#include <QIcon>
#include <QString>

namespace quellon::ui {

enum class Pict { New, Open, Save, CopyGraph, CopyData, PrintPreview, PrintReport, Program };

QIcon MakeIcon(Pict p);
// The vector source of a picture (the program icon is also shipped as data/quellon.svg).
QString IconSvg(Pict p);

}  // namespace quellon::ui
