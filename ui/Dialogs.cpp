#include "Dialogs.h"

#include "Appearance.h"
#include "Exception.h"
#include "Messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>

using namespace Form;
using namespace Window;

namespace {

// Whatever the text, the box fits on the screen: a text of so many lines or
// characters that the box would grow taller than a small screen loses its
// middle, and so does a run with no place to wrap that would make the box
// wider than three quarters of the screen.
constexpr qsizetype MaxBoxLines = 20;
constexpr qsizetype MaxBoxText = 600;

QString FitForBox(const QString& text, const QFontMetrics& metrics, int maxRunWidth) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > MaxBoxLines) {
        const qsizetype head = MaxBoxLines / 2;
        const qsizetype tail = MaxBoxLines - 1 - head;
        lines = lines.first(head) + QStringList{QString(QChar(0x2026))} + lines.last(tail);
    }
    const QString shortened = ElideMiddle(lines.join(QLatin1Char('\n')), MaxBoxText);

    static const QRegularExpression run(QStringLiteral("\\S+"));
    QString fitted;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : run.globalMatch(shortened)) {
        fitted += QStringView(shortened).mid(done, match.capturedStart() - done);
        fitted += metrics.elidedText(match.captured(), Qt::ElideMiddle, maxRunWidth);
        done = match.capturedEnd();
    }
    fitted += QStringView(shortened).mid(done);
    return fitted;
}

// The window a box belongs to: its owner's, while it is on screen; none
// when there is no owner, or it is not shown (the program failed before
// showing its window, or has hidden it).
QWidget* OwnerWindow(QWidget* owner) {
    if (owner == nullptr)
        return nullptr;
    QWidget* window = owner->window();
    return window->isVisible() ? window : nullptr;
}

// A box that belongs to the main window, so that the desktop keeps the two
// together and never hides the box alone: no minimise or maximise button. It
// still appears in the middle of the screen, not over the window. Its text is
// shown as typed, never read as markup.
class Box final : public QMessageBox {
  public:
    Box(Icon icon, const QString& text, QWidget* owner)
        : QMessageBox(icon, QString::fromUtf8(ApplicationTitle), QString(), Ok,
                      OwnerWindow(owner)) {
        // The modality first: setting it drops CustomizeWindowHint from the
        // flags, which therefore come after it rather than through the base.
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
        setTextFormat(Qt::PlainText);
        setText(FitForBox(text, fontMetrics(), screen()->availableGeometry().width() * 3 / 4));
    }

  protected:
    void showEvent(QShowEvent* event) override {
        // The box takes its final size here; a box with an owner would be
        // placed over it.
        QMessageBox::showEvent(event);
        CentreOnScreen(*this);
    }
};

void ShowBox(QMessageBox::Icon icon, const QString& text, QWidget* owner) {
    Box box(icon, text, owner);
    box.exec();
}

} // namespace

void ShowMessage(const QString& text, QWidget* owner) {
    ShowBox(QMessageBox::NoIcon, text, owner);
}

void ShowErrorText(const std::string& text, QWidget* owner) {
    ShowBox(QMessageBox::Critical, QString::fromStdString(text), owner);
}

QString ErrorBoxText(const QString& message) {
    return QString::fromStdString(BoxTexts::ErrorBoxText(message.toStdString()));
}

QString ElideMiddle(const QString& text, qsizetype length) {
    return QString::fromStdString(
        BoxTexts::ElideMiddle(text.toStdString(), static_cast<std::size_t>(length)));
}
