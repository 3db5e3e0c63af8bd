// The main window: five count fields, three options, the "Hopla !" button,
// the output box and the possibility label.
#pragma once

#include "Composer.h"
#include "Messages.h"
#include "NameOptions.h"
#include "RandomSource.h"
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
        std::unique_ptr<Names::RandomSource> random = std::make_unique<Names::SystemRandomSource>(),
        QWidget* parent = nullptr);
    ~TForm1() override;

    void Button1Click(QObject* Sender);
    void edPrefixeChange(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);

  private:
    std::unique_ptr<Names::RandomSource> random_;
};

// The one main window; set while it exists.
extern TForm1* Form1;

// Which help text "Hilfe !" shows next: 0, 1 or 2.
extern int HelpPressCount;

// What "Hilfe !" shows, in turn, and what "A bropos" shows.
extern const std::array<QString, Names::BoxTexts::Help.size()> HelpTexts;
extern const QString CreditsText;

// Which field holds which count.
struct CountField {
    QLineEdit* Ui::TForm1::*edit;
    std::string Names::CountTexts::*text;
};
inline constexpr std::array<CountField, 5> CountFields{{
    {&Ui::TForm1::edPrefixe, &Names::CountTexts::prefix},
    {&Ui::TForm1::edRiviere, &Names::CountTexts::river},
    {&Ui::TForm1::edEndroit, &Names::CountTexts::place},
    {&Ui::TForm1::edSuffixe, &Names::CountTexts::suffix},
    {&Ui::TForm1::edComp, &Names::CountTexts::complement},
}};

// Which check box sets which option of a name.
struct OptionField {
    QCheckBox* Ui::TForm1::*box;
    bool Names::NameOptions::*flag;
};
inline constexpr std::array<OptionField, 3> OptionFields{{
    {&Ui::TForm1::cbTraduire, &Names::NameOptions::translate},
    {&Ui::TForm1::cbFourtz, &Names::NameOptions::rude},
    {&Ui::TForm1::cbCompter, &Names::NameOptions::letters},
}};

// The check box of an option of a name, and the options the boxes tick.
QCheckBox* OptionBox(const TForm1& form, const OptionField& option);
Names::NameOptions CheckedOptions(const TForm1& form);
// The check boxes of all the options, in the order of OptionFields.
std::array<QCheckBox*, OptionFields.size()> OptionBoxes(const TForm1& form);

// The texts of the five count fields, and putting texts into them.
Names::CountTexts CountFieldTexts(const TForm1& form);
void SetCountFieldTexts(TForm1& form, const Names::CountTexts& counts);

// Puts the figure of possibilities for the current counts on the label.
void UpdatePossibilityCount();
