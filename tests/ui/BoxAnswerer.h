#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <vector>

// Answers the program's modal message boxes while a test drives the window:
// it waits for each box, writes down what it showed and presses OK.
class BoxAnswerer {
  public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    BoxAnswerer() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { AnswerOpenBox(); });
        timer_.start();
    }

    // The boxes shown since the last call.
    std::vector<Box> Take() { return std::exchange(boxes_, {}); }

  private:
    void AnswerOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        boxes_.push_back(Box{box->windowTitle(), box->text(), box->icon()});
        box->button(QMessageBox::Ok)->click();
    }

    QTimer timer_;
    std::vector<Box> boxes_;
};
