// The message boxes under a real X server and window manager: each is
// transient for the main window, so the desktop keeps the two together, and
// offers no minimise, so it can never be hidden alone while the window waits
// for it. The window manager's view is read back with xprop.
#include "Appearance.h"
#include "Unit1.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace Window;

namespace {

QString WindowId(const QWidget& window) {
    return QStringLiteral("0x") + QString::number(window.winId(), 16);
}

// One property of an X window as xprop prints it.
QString Property(const QString& window, const char* property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), window, QString::fromLatin1(property)});
    if (!xprop.waitForFinished(5000))
        return QString();
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

// The actions the window manager offers for a window, once it manages it;
// whatever is there after five seconds otherwise.
QString AllowedActions(const QString& window) {
    QString actions;
    [[maybe_unused]] const bool managed = QTest::qWaitFor(
        [&] {
            actions = Property(window, "_NET_WM_ALLOWED_ACTIONS");
            return actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE"));
        },
        5000);
    return actions;
}

struct SeenBox {
    QString transientFor;
    QString actions;
    QString state;
    QString motif;
    QRect frame;
    QRect okButton;
    QRect screen;
};

} // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        PrepareAppearance();
    }

    void boxBelongsToTheWindowAndCannotBeMinimised_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("typed");
        QTest::newRow("credits") << "Button2" << QString();
        QTest::newRow("error") << "edComp"
                               << "<b>x</b>";
        // The longest texts a field holds, with and without places to wrap.
        QTest::newRow("longest word") << "edComp" << QString(32767, u'W');
        QTest::newRow("longest words") << "edComp" << QStringLiteral("Hopla mol ").repeated(3276);
    }

    void boxBelongsToTheWindowAndCannotBeMinimised() {
        QFETCH(QString, opener);
        QFETCH(QString, typed);
        TForm1 form;
        form.move(0, 0); // away from the middle of the screen, where boxes go
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString formId = WindowId(form);
        // The window manager does offer what a window asks for.
        QVERIFY(AllowedActions(formId).contains(QLatin1String("_NET_WM_ACTION_MINIMIZE")));

        std::optional<SeenBox> seen;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, &form, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            watch.stop();
            const QString boxId = WindowId(*box);
            const QString actions = AllowedActions(boxId);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            seen = SeenBox{
                .transientFor = Property(boxId, "WM_TRANSIENT_FOR"),
                .actions = actions,
                .state = Property(boxId, "_NET_WM_STATE"),
                .motif = Property(boxId, "_MOTIF_WM_HINTS"),
                .frame = box->frameGeometry(),
                .okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()),
                .screen = box->screen()->availableGeometry(),
            };
            ok->click();
        });
        watch.start();
        if (auto* field = form.findChild<QLineEdit*>(opener))
            field->setText(typed);
        else
            QTest::mouseClick(form.findChild<QPushButton*>(opener), Qt::LeftButton);

        QVERIFY(seen.has_value());
        QVERIFY2(seen->transientFor.endsWith(QLatin1String("window id # ") + formId),
                 qPrintable(seen->transientFor));
        QVERIFY2(seen->actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE")),
                 qPrintable(seen->actions));
        for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT"})
            QVERIFY2(!seen->actions.contains(QLatin1String(offered)), qPrintable(seen->actions));
        // What the box itself asks for, whatever the window manager makes
        // of it: Motif functions given, and neither minimise nor maximise.
        const QStringList motif = seen->motif.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        QVERIFY2(motif.size() >= 2, qPrintable(seen->motif));
        const uint hintFlags = motif[0].trimmed().toUInt(nullptr, 16);
        const uint functions = motif[1].trimmed().toUInt(nullptr, 16);
        constexpr uint HintsFunctions = 1, FuncAll = 1, FuncMinimize = 8, FuncMaximize = 16;
        QVERIFY(hintFlags & HintsFunctions);
        QVERIFY2((functions & (FuncAll | FuncMinimize | FuncMaximize)) == 0,
                 qPrintable(seen->motif));
        QVERIFY2(seen->state.contains(QLatin1String("_NET_WM_STATE_MODAL")),
                 qPrintable(seen->state));
        // On the screen with its button, whatever the text.
        QVERIFY(seen->screen.contains(seen->frame));
        QVERIFY(seen->frame.contains(seen->okButton));
        // In the middle of the screen, give or take the title bar the
        // window manager adds.
        const QPoint offset = seen->frame.center() - seen->screen.center();
        QVERIFY2(qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 20,
                 qPrintable(QStringLiteral("box frame at %1,%2 %3x%4")
                                .arg(seen->frame.x())
                                .arg(seen->frame.y())
                                .arg(seen->frame.width())
                                .arg(seen->frame.height())));
    }
};

QTEST_MAIN(WindowManagerTest)
#include "WindowManagerTest.moc"
