#include "Appearance.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <future>
#include <utility>

namespace Window {

namespace {

// The window was drawn for a Windows face. This font file carries the same
// metrics, as bitmaps of one size only, so it is sharp at a pixel ratio of 1
// and nowhere else.
constexpr auto DesignFaceFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";
constexpr auto DesignFamily = "MS Sans Serif";

// The form gives its font sizes in points on the 96-dpi screen it was drawn
// on, where its 8 points are 11 pixels. Its layout is in pixels: held in
// pixels too, the text keeps to it whatever dpi the desktop sets for fonts.
constexpr double DesignDpi = 96.0;

// The system's font configuration, while ReadFontConfigurationAhead reads it.
std::future<void> fontConfiguration;

QFont InDesignPixels(QFont font) {
    if (font.pointSizeF() > 0)
        font.setPixelSize(qRound(font.pointSizeF() * DesignDpi / 72.0));
    return font;
}

// Fusion sizes its check boxes, margins and scroll bars for the dpi of the
// fonts; like the fonts, they keep their 96-dpi size in pixels here, so that
// nothing in the fixed layout grows when the desktop scales fonts alone.
class DesignPixelStyle final : public QProxyStyle {
  public:
    DesignPixelStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int scaled = QProxyStyle::pixelMetric(metric, option, widget);
        const double dpi = option != nullptr   ? option->fontMetrics.fontDpi()
                           : widget != nullptr ? widget->logicalDpiY()
                                               : DesignDpi;
        // Frames are one pixel at any dpi.
        if (metric == PM_DefaultFrameWidth || dpi == DesignDpi)
            return scaled;
        return qRound(scaled * DesignDpi / dpi);
    }
};

// Within a pixel of the design face's widths, at the design's pixel size.
QFont StandInFont(QFont designed) {
    designed.setFamily(QStringLiteral("Liberation Sans"));
    designed.setStretch(95);
    return designed;
}

} // namespace

void ReadFontConfigurationAhead() noexcept {
    try {
        fontConfiguration = std::async(std::launch::async, [] { FcInit(); });
    } catch (...) {
        // No thread to spare: Qt reads the configuration when it needs it.
    }
}

void PrepareAppearance() {
    if (fontConfiguration.valid())
        fontConfiguration.wait();
    QApplication::setStyle(new DesignPixelStyle);
    // A missing file only fails to register; UseInterfaceFont then falls back.
    if (qGuiApp->devicePixelRatio() == 1.0)
        QFontDatabase::addApplicationFont(QString::fromLatin1(DesignFaceFile));
}

void UseInterfaceFont(QWidget& form) {
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont))
            control->setFont(InDesignPixels(control->font()));
    }
    form.setFont(InterfaceFont(form.font()));
}

QFont InterfaceFont(QFont designed) {
    const QFont font = InDesignPixels(std::move(designed));
    return QFontInfo(font).family() == QLatin1String(DesignFamily) ? font : StandInFont(font);
}

DefaultFontWhile::DefaultFontWhile(const QFont& font) : previous_(QApplication::font()) {
    QApplication::setFont(font);
}

DefaultFontWhile::~DefaultFontWhile() {
    QApplication::setFont(previous_);
}

void CentreOnScreen(QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    window.move(area.center() - window.rect().center());
}

} // namespace Window
