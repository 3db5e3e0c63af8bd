#include "Appearance.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QWidget>

namespace {

// The window was drawn for a Windows face. This font file carries the same
// metrics, as bitmaps of one size only, so it is sharp at a pixel ratio of 1
// and nowhere else.
constexpr auto DesignFaceFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
constexpr auto DesignFamily = "MS Sans Serif";

// Within a pixel of the design face's widths at 8 points.
QFont StandInFont() {
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStretch(95);
    return font;
}

} // namespace

void PrepareAppearance() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A missing file only fails to register; UseInterfaceFont then falls back.
    if (qGuiApp->devicePixelRatio() == 1.0)
        QFontDatabase::addApplicationFont(QString::fromLatin1(DesignFaceFile));
}

void UseInterfaceFont(QWidget& form) {
    if (QFontInfo(form.font()).family() != QLatin1String(DesignFamily))
        form.setFont(StandInFont());
}
