// The main window: five count fields, three options, the "Hopla !" button,
// the output box and the possibility label.
#pragma once

#include "ui_Unit1.h"

#include <QWidget>

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void Button1Click(QObject* Sender);
    void edPrefixeChange(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
};

// The one main window; set while it exists.
extern TForm1* Form1;

// Which help text "Hilfe !" shows next: 0, 1 or 2.
extern int HelpPressCount;

// Puts the figure of possibilities for the current counts on the label.
void UpdatePossibilityCount();
