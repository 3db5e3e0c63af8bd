#include "Unit1.h"

#include "Appearance.h"
#include "Composer.h"
#include "Dialogs.h"
#include "Guard.h"
#include "Keyboard.h"
#include "Messages.h"
#include "Possibility.h"

#include <QScrollBar>
#include <QTextBlock>

#include <array>
#include <stdexcept>

using namespace Form;
using namespace Window;

TForm1* Form1 = nullptr;
int HelpPressCount = 0;

namespace {
QString FromUtf8(std::string_view text) {
    // The size goes along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

const std::array<QString, BoxTexts::Help.size()> HelpTexts = [] {
    std::array<QString, BoxTexts::Help.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = FromUtf8(BoxTexts::Help[i]);
    return texts;
}();
const QString CreditsText = FromUtf8(BoxTexts::Credits);

std::string SettingOf(const QWidget& widget) {
    return widget.property("setting").toString().toStdString();
}

CountTexts CountFieldTexts(const TForm1& form) {
    CountTexts counts;
    for (const auto edit : CountFields)
        *TextOf(counts, SettingOf(*(form.*edit))) = (form.*edit)->text().toStdString();
    return counts;
}

void SetCountFieldTexts(TForm1& form, const CountTexts& counts) {
    for (const auto edit : CountFields)
        (form.*edit)->setText(QString::fromStdString(*TextOf(counts, SettingOf(*(form.*edit)))));
}

std::array<QCheckBox*, OptionFields.size()> OptionBoxes(const TForm1& form) {
    std::array<QCheckBox*, OptionFields.size()> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = form.*OptionFields[i];
    return boxes;
}

NameOptions CheckedOptions(const TForm1& form) {
    NameOptions options;
    for (QCheckBox* box : OptionBoxes(form))
        options.*OptionNamed(SettingOf(*box)) = box->isChecked();
    return options;
}

namespace {

// The form's own font, as the form file designs it (the build reads it).
QFont DesignedFont() {
    QFont font(QStringLiteral(KARVELUNE_FORM_FAMILY));
    font.setPointSize(KARVELUNE_FORM_POINTS);
    return font;
}

// Adds the lines below whatever the box holds, typed text included, and
// brings the new name into view.
void AppendLines(QPlainTextEdit& memo, const GenerationResult& lines) {
    QString text;
    for (const std::string& line : lines) {
        // Compares addresses, not contents: a later line with the same text as the first still
        // gets its line break.
        if (&line != &lines.front())
            text += QLatin1Char('\n');
        text += QString::fromStdString(line);
    }
    const bool wasEmpty = memo.document()->isEmpty();
    // Blocks count from 0, so with 3 already there the new text starts at block 3. An empty
    // document still has one block, which the text fills, hence 0.
    const int nameBlock = wasEmpty ? 0 : memo.document()->blockCount();
    memo.appendPlainText(text);

    // Show the end of the box; if that leaves the start of the name above
    // the top (a long name wraps over many lines), scroll back to it. The
    // scroll bar counts visual lines.
    QScrollBar& scroll = *memo.verticalScrollBar();
    scroll.setValue(scroll.maximum());
    const int nameLine = memo.document()->findBlockByNumber(nameBlock).firstLineNumber();
    if (nameLine < scroll.value())
        scroll.setValue(nameLine);
}

} // namespace

TForm1::TForm1(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QWidget(parent), random_(std::move(random)) {
    Form1 = this;
    {
        // A line edit lays out its first text in the application's font
        // before it takes the form's. While the controls are made, that font
        // is the form's, so that no face the window never shows is loaded.
        const DefaultFontWhile formFont(InterfaceFont(DesignedFont()));
        setupUi(this);
    }
    SetCountFieldTexts(*this, StartingCounts());
    UseInterfaceFont(*this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    for (QLabel* label : {Label2, swdg, Label3, Label4, Label5})
        label->adjustSize();

    for (const auto edit : CountFields)
        ConnectHandler(this->*edit, &QLineEdit::textChanged, this, &TForm1::edPrefixeChange);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    ConnectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    for (QPushButton* button : {Button1, Button2, Button3})
        PressOnEnter(*button);

    UpdatePossibilityCount();
}

TForm1::~TForm1() {
    // A form built later takes Form1 over; destroying the older one must not clear it.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::Button1Click(QObject*) {
    const GenerationSettings settings{.counts = CountFieldTexts(*this),
                                      .options = CheckedOptions(*this)};
    // The name is composed before the memo is touched: if that throws, the box keeps its text.
    AppendLines(*Memo1, ComposeName(settings, *random_));
}

void TForm1::edPrefixeChange(QObject*) {
    UpdatePossibilityCount();
}

void TForm1::Button2Click(QObject*) {
    ShowMessage(CreditsText, this);
}

void TForm1::Button3Click(QObject*) {
    ShowMessage(HelpTexts.at(static_cast<std::size_t>(HelpPressCount)), this);
    // Reached only when the box was shown without a throw, so after a failure the same text comes
    // again.
    HelpPressCount = BoxTexts::NextHelp(HelpPressCount);
}

void UpdatePossibilityCount() {
    Form1->lbPoss->setText(QString::fromStdString(PossibilityCaption(CountFieldTexts(*Form1))));
    Form1->lbPoss->adjustSize();
}
