// The main window: five count fields, three options, the "Hopla !" button,
// the output box and the possibility label.
#pragma once

#include "Composer.h"
#include "Messages.h"
#include "ui_Unit1.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

  public:
    // The presses draw from `random`; the system's source unless a caller
    // (a test, a benchmark) brings its own.
    explicit TForm1(
        std::unique_ptr<Form::RandomSource> random = std::make_unique<Form::SystemRandomSource>(),
        QWidget* parent = nullptr);
    ~TForm1() override;

    void Button1Click(QObject* Sender);
    void edPrefixeChange(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);

  private:
    std::unique_ptr<Form::RandomSource> random_;
};

// The one main window; set while it exists.
extern TForm1* Form1;

// Which help text "Hilfe !" shows next: 0, 1 or 2.
extern int HelpPressCount;

// What "Hilfe !" shows, in turn, and what "A bropos" shows.
extern const std::array<QString, Form::BoxTexts::Help.size()> HelpTexts;
extern const QString CreditsText;

// The count fields and the option boxes. Each one sets the setting its
// "setting" names in the form (Unit1.ui): a group's count, an option of a
// name.
inline constexpr std::array CountFields{&Ui::TForm1::edPrefixe, &Ui::TForm1::edRiviere,
                                        &Ui::TForm1::edEndroit, &Ui::TForm1::edSuffixe,
                                        &Ui::TForm1::edComp};
inline constexpr std::array OptionFields{&Ui::TForm1::cbTraduire, &Ui::TForm1::cbFourtz,
                                         &Ui::TForm1::cbCompter};

// The setting a field or box of the form sets, as the form names it; empty
// for a widget that sets none.
std::string SettingOf(const QWidget& widget);

// The options the boxes tick, and the check boxes of all the options, in
// the order of OptionFields.
Form::NameOptions CheckedOptions(const TForm1& form);
std::array<QCheckBox*, OptionFields.size()> OptionBoxes(const TForm1& form);

// The texts of the five count fields, and putting texts into them.
Form::CountTexts CountFieldTexts(const TForm1& form);
void SetCountFieldTexts(TForm1& form, const Form::CountTexts& counts);

// Puts the figure of possibilities for the current counts on the label.
void UpdatePossibilityCount();
