#include "Platform.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    const char* category; // Qt's categories are static strings
    QString text;
};

// A message handler is a plain function: what it needs lives here, from the
// call before the application object until that object exists.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

// What Qt said while it tried each platform: the display it named, and the
// platforms it could not start.
QString DisplayName() {
    static const QRegularExpression named(QStringLiteral("could not connect to display (\\S+)"));
    for (const HeldMessage& message : held) {
        const auto match = named.match(message.text);
        if (match.hasMatch())
            return match.captured(1);
    }
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

QString FailedPlatforms() {
    static const QRegularExpression plugin(QStringLiteral("Qt platform plugin (\"[^\"]*\")"));
    QStringList platforms;
    for (const HeldMessage& message : held) {
        const auto match = plugin.match(message.text);
        if (match.hasMatch() && !platforms.contains(match.captured(1)))
            platforms << match.captured(1);
    }
    return platforms.join(QStringLiteral(", "));
}

[[noreturn]] void ReportAndExit() {
    const QString name = DisplayName();
    const QString line =
        QStringLiteral("karvelune: cannot open the display%1: no Qt platform "
                       "could start on it (tried %2)\n")
            .arg(name.isEmpty() ? QString() : QLatin1Char(' ') + name, FailedPlatforms());
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::_Exit(1);
}

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        ReportAndExit(); // Qt aborts after a fatal message: leave first
    held.push_back(HeldMessage{.type = type, .category = context.category, .text = text});
}

// The platform is up: what was held goes out as it would have.
void ReleasePlatformMessages() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category);
        qt_message_output(message.type, context, message.text);
    }
    held.clear();
}

} // namespace

void ReportAnUnopenableDisplay() {
    previousHandler = qInstallMessageHandler(HoldPlatformMessages);
    qAddPreRoutine(ReleasePlatformMessages);
}
