// The message boxes as the user meets them: what they show, which window
// they belong to, where they appear and that they fit the screen.
#include "Dialogs.h"
#include "Appearance.h"
#include "BoxAnswerer.h"
#include "Unit1.h"
#include "WindowFixture.h"

#include <QTest>

#include <memory>

using namespace Form;
using namespace Names;
using namespace Window;

namespace {

// Expected error text for a field's content. The caller passes the quoted part already shortened,
// as nothing is shortened here.
QString ConversionError(const QString& quoted) {
    return QStringLiteral("'%1' is not a valid integer value.").arg(quoted);
}

// Appends whole pieces until the text is long enough, then cuts it to exactly length UTF-16 units:
// ten letters to 32767 take 3277 copies, 32770 units, and lose the last three. The piece must not
// be empty, or the loop would not end, and the cut could split a character beyond the 16-bit
// range.
QString Repeated(const QString& piece, qsizetype length) {
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

} // namespace

// Each row gets its own window, while one BoxAnswerer serves them all. A box is answered inside
// the call that opens it, so the tests can call Take() straight after a setText, click or
// ShowMessage without waiting.
class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PrepareAppearance(); }

    void init() {
        form_ = FreshWindow();
        // Away from the middle of the screen, where the boxes go.
        form_->move(0, 0);
        QVERIFY(ShowExposed(*form_));
    }

    void cleanup() {
        // The window goes first, so a box raised while it is destroyed is caught too. A box the
        // test did not take fails this row instead of being counted in the next.
        form_.reset();
        QVERIFY(boxes_.Take().empty());
    }

    // Typed text, and every message, is shown character for character.
    void boxesShowTextAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold") << "<b>x</b>";
        QTest::newRow("heading") << "<h1>BIG</h1>";
        QTest::newRow("image") << "<img src=\"/usr/share/icons/hicolor/48x48/apps/x.png\">";
        QTest::newRow("entity") << "&amp;";
        QTest::newRow("markup and line") << "<i>a</i>\n&lt;";
    }

    void boxesShowTextAsTyped() {
        QFETCH(QString, text);
        form_->edComp->setText(text); // reported at once by the label
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        ShowMessage(text, form_.get());
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 3u);
        // In the order the boxes open: the label's error on the edit, the press's error on the
        // same field, then the direct message, which is shown without the error wording.
        const QString shown[] = {ConversionError(text), ConversionError(text), text};
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            QCOMPARE(boxes[i].format, Qt::PlainText);
            QCOMPARE(boxes[i].shown, shown[i]);
        }
        QVERIFY(form_->Memo1->toPlainText().isEmpty());
    }

    // A box belongs to the window, offers no minimise or maximise, keeps the
    // user in it until answered, and appears in the middle of the screen
    // whereever the window is.
    void boxesBelongToTheWindowAndAppearMidScreen_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("error") << "edSuffixe" << QMessageBox::Critical;
        QTest::newRow("credits") << "Button2" << QMessageBox::NoIcon;
        QTest::newRow("help") << "Button3" << QMessageBox::NoIcon;
    }

    void boxesBelongToTheWindowAndAppearMidScreen() {
        QFETCH(QString, opener);
        QFETCH(QMessageBox::Icon, icon);
        // The opener's type picks the route: findChild matches type as well as name, so a button's
        // name yields null here and is clicked instead. The bad text needs no press, since the
        // edit alone raises the one box expected.
        if (auto* field = form_->findChild<QLineEdit*>(opener))
            field->setText(QStringLiteral("nein"));
        else
            QTest::mouseClick(form_->findChild<QPushButton*>(opener), Qt::LeftButton);
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 1u);
        const BoxAnswerer::Box& box = boxes[0];
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.title, QStringLiteral("Karvelune"));
        QCOMPARE(box.owner, form_->windowHandle());
        QCOMPARE(box.modality, Qt::ApplicationModal);
        ExpectOnlyTitleAndClose(box.flags);
        ExpectMidScreen(box);
    }

    void withoutTheWindowABoxStandsAlone() {
        form_->hide();
        ShowMessage(QStringLiteral("Hopla"), form_.get()); // a window not shown owns no box
        // With the window gone there is no owner to pass at all; the reset in cleanup then finds
        // an empty pointer, which is harmless.
        form_.reset();
        ShowMessage(QStringLiteral("Hopla"), nullptr);
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 2u);
        for (const auto& box : boxes) {
            QCOMPARE(box.owner, nullptr);
            ExpectOnlyTitleAndClose(box.flags);
            ExpectMidScreen(box);
        }
    }

    // The error box quotes a text that fits in full; a longer one is shortened
    // in its middle to MaxQuotedLength characters.
    void errorBoxQuotesLongTextsShortened_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        // 32767 is the default length limit of a QLineEdit, so these rows are the longest texts a
        // field takes without cutting them itself.
        const QString letters = Repeated(QStringLiteral("abcdefghij"), 32767);
        const QString words = Repeated(QStringLiteral("Hopla mol "), 32767);
        const QString fits = Repeated(QStringLiteral("Wissembourg "), MaxQuotedLength);
        // Half the limit from the front, the ellipsis, and the rest from the end, which adds up to
        // exactly MaxQuotedLength. It counts UTF-16 units, so it serves only the rows without
        // emoji.
        const auto elided = [](const QString& text) {
            return text.left(MaxQuotedLength / 2) + QChar(0x2026) +
                   text.right(MaxQuotedLength - 1 - MaxQuotedLength / 2);
        };
        QTest::newRow("fits exactly") << fits << fits;
        QTest::newRow("one too many") << fits + QLatin1Char('!') << elided(fits + QLatin1Char('!'));
        QTest::newRow("longest, no spaces") << letters << elided(letters);
        QTest::newRow("longest, with spaces") << words << elided(words);
        // Characters beyond the 16-bit range count as one each and are
        // never cut in two.
        const QString smiles = QStringLiteral("\U0001F600 ");
        // Worked out by hand for a limit of 80: each piece is two characters, so the front keeps
        // 20 pieces (40), then come the ellipsis (1), a space (1) and 19 pieces (38). Another
        // MaxQuotedLength needs new numbers here.
        QTest::newRow("emoji") << smiles.repeated(200)
                               << smiles.repeated(20) + QChar(0x2026) + u' ' + smiles.repeated(19);
        // The two added apostrophes bring 32765 letters back to the full 32767.
        const QString quoted = QStringLiteral("'%1'").arg(letters.left(32765));
        QTest::newRow("apostrophes inside") << quoted << elided(quoted);
    }

    void errorBoxQuotesLongTextsShortened() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QLineEdit& field = *form_->edPrefixe;
        field.setText(text);
        QCOMPARE(field.text(), text); // the field keeps it all
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 2u); // from the label, then from the press
        for (const auto& box : boxes) {
            QCOMPARE(box.shown, ConversionError(quoted));
            ExpectFitsASmallScreen(box);
        }
    }

    // Whatever a box is given, it fits on a 1024x768 screen with OK in reach.
    void anyBoxFitsASmallScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one long word") << Repeated(QStringLiteral("x"), 32767);
        QTest::newRow("many words") << Repeated(QStringLiteral("Hopla mol "), 32767);
        // Some 5461 short lines, which strain the height of the box where the other rows strain
        // its wrapping and width.
        QTest::newRow("many lines") << Repeated(QStringLiteral("Hopla\n"), 32767);
        QTest::newRow("long words") << Repeated(QStringLiteral("x").repeated(300) + u' ', 32767);
        QTest::newRow("wide letters") << Repeated(QStringLiteral("W"), 32767);
        QTest::newRow("wide words") << Repeated(QStringLiteral("WWWWWWWWWWWWWWWWWWWW "), 32767);
    }

    void anyBoxFitsASmallScreen() {
        QFETCH(QString, text);
        ShowMessage(text, form_.get());
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 1u);
        ExpectFitsASmallScreen(boxes[0]);
        // These texts go straight to ShowMessage, past the shortening of quoted texts, so the
        // ellipsis shows that the message itself was cut to fit.
        QVERIFY(boxes[0].shown.contains(QChar(0x2026)));
    }

    // The ellipsis counts towards the length, and the front gets the larger share when the rest is
    // uneven: 7 characters into 6 keep 3 and 2, 8 into 5 keep 2 and 2. The astral row has 4
    // characters in 8 UTF-16 units, so counting units would give another result.
    void elideMiddleCountsCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("elided");
        QTest::newRow("fits") << "abcdef" << 6 << "abcdef";
        QTest::newRow("empty") << "" << 3 << "";
        QTest::newRow("one over") << "abcdefg" << 6 << QStringLiteral("abc…fg");
        QTest::newRow("odd length") << "abcdefgh" << 5 << QStringLiteral("ab…gh");
        QTest::newRow("accents") << QStringLiteral("éèêëàâ") << 4 << QStringLiteral("éè…â");
        QTest::newRow("astral") << QStringLiteral("\U0001F600\U0001F601\U0001F602\U0001F603") << 3
                                << QStringLiteral("\U0001F600…\U0001F603");
    }

    void elideMiddleCountsCharacters() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, elided);
        QCOMPARE(ElideMiddle(text, length), elided);
    }

  private:
    // A failed check in this and the other helpers returns from the helper only: the test is
    // marked as failed, but its caller runs on.
    static void ExpectOnlyTitleAndClose(Qt::WindowFlags flags) {
        // Window types share bits, Qt::Tool for one includes those of Qt::Dialog, so the whole
        // type is compared rather than tested as a flag.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        for (const Qt::WindowType wanted : {Qt::CustomizeWindowHint, Qt::WindowTitleHint,
                                            Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
            QVERIFY2(flags.testFlag(wanted), qPrintable(QString::number(flags.toInt(), 16)));
        for (const Qt::WindowType unwanted :
             {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            QVERIFY(!flags.testFlag(unwanted));
    }

    // Within the rounding of two centres and a platform's frame.
    static void ExpectMidScreen(const BoxAnswerer::Box& box) {
        // Centres are compared because the free area need not start at 0,0, for instance beside a
        // panel.
        const QPoint offset = box.frame.center() - box.screenArea.center();
        QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3,
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4 on %5x%6")
                                .arg(box.frame.x())
                                .arg(box.frame.y())
                                .arg(box.frame.width())
                                .arg(box.frame.height())
                                .arg(box.screenArea.width())
                                .arg(box.screenArea.height())));
    }

    static void ExpectFitsASmallScreen(const BoxAnswerer::Box& box) {
        // Only the size of this rectangle counts. The screen the test runs on may be larger, so
        // its own free area is checked separately below.
        const QRect smallScreen(0, 0, 1024, 768);
        QVERIFY2(
            box.frame.width() <= smallScreen.width() && box.frame.height() <= smallScreen.height(),
            qPrintable(QStringLiteral("%1x%2").arg(box.frame.width()).arg(box.frame.height())));
        QVERIFY(box.screenArea.contains(box.frame));
        QVERIFY(box.frame.contains(box.okButton));
        ExpectMidScreen(box);
    }

    // Declared before the window, so it is destroyed after it and can still answer boxes until the
    // window is gone.
    BoxAnswerer boxes_;
    std::unique_ptr<TForm1> form_;
};

// Creates the QApplication before the test object, whose BoxAnswerer starts a timer as soon as it
// is constructed.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
