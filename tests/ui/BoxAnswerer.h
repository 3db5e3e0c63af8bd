#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <vector>

// Answers the program's modal message boxes while a test drives the window:
// it waits for each box, writes down what it showed and presses OK.
class BoxAnswerer {
  public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        // How it was shown: the text as its label holds it, the label's
        // format, the window it belongs to, its flags and modality, and
        // where its frame, its OK button and its screen's free area lie.
        QString shown;
        Qt::TextFormat format;
        QWindow* owner;
        Qt::WindowFlags flags;
        Qt::WindowModality modality;
        QRect frame;
        QRect okButton;
        QRect screenArea;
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
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        boxes_.push_back(Box{
            .title = box->windowTitle(),
            .text = box->text(),
            .icon = box->icon(),
            .shown = label != nullptr ? label->text() : QString(),
            .format = label != nullptr ? label->textFormat() : Qt::AutoText,
            .owner = box->windowHandle()->transientParent(),
            .flags = box->windowFlags(),
            .modality = box->windowModality(),
            .frame = box->frameGeometry(),
            .okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()),
            .screenArea = box->screen()->availableGeometry(),
        });
        ok->click();
    }

    QTimer timer_;
    std::vector<Box> boxes_;
};
