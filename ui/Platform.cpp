#include "Platform.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace Window {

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

// A platform Qt has no plug-in for, and the plug-ins it has; none when the
// platform exists but could not start.
struct UnknownPlatform {
    QString name, available;
};
std::optional<UnknownPlatform> FindUnknownPlatform() {
    static const QRegularExpression missing(
        QStringLiteral("Could not find the Qt platform plugin (\"[^\"]*\")"));
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\n]*[^.\n])"));
    std::optional<UnknownPlatform> unknown;
    for (const HeldMessage& message : held) {
        if (const auto match = missing.match(message.text); match.hasMatch())
            unknown = UnknownPlatform{.name = match.captured(1), .available = {}};
    }
    for (const HeldMessage& message : held) {
        if (const auto match = available.match(message.text); unknown && match.hasMatch())
            unknown->available = match.captured(1);
    }
    return unknown;
}

[[noreturn]] void ReportAndExit() {
    if (const auto unknown = FindUnknownPlatform()) {
        const QString line =
            QStringLiteral("karvelune: there is no Qt platform %1 (available: %2)\n")
                .arg(unknown->name,
                     unknown->available.isEmpty() ? QStringLiteral("none") : unknown->available);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::_Exit(1);
    }
    const QString name = DisplayName();
    const QString line =
        QStringLiteral("karvelune: cannot open the display%1: no Qt platform "
                       "could start on it (tried %2)\n")
            .arg(name.isEmpty() ? QString() : QLatin1Char(' ') + name, FailedPlatforms());
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::_Exit(1);
}

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    held.push_back(HeldMessage{.type = type, .category = context.category, .text = text});
    if (type == QtFatalMsg)
        ReportAndExit(); // Qt aborts after a fatal message: leave first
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

} // namespace Window
