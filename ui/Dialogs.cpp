#include "Dialogs.h"

#include "Exception.h"

#include <QMessageBox>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    // No parent: the box centres itself on the screen rather than on the window.
    QMessageBox box(icon, QString::fromUtf8(ApplicationTitle), text, QMessageBox::Ok);
    box.exec();
}

} // namespace

void ShowMessage(const QString& text) {
    ShowBox(QMessageBox::NoIcon, text);
}

void ShowException(const Exception& error) {
    ShowBox(QMessageBox::Critical, ErrorBoxText(QString::fromStdString(error.Message())));
}

QString ErrorBoxText(QString message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        message += QLatin1Char('.');
    return message;
}
