// The window for those who use it by keyboard, through a screen reader, or
// with larger fonts: Enter presses the focused button, every control tells
// what it is, and the fonts keep the pixel sizes the layout was drawn for.
#include "Appearance.h"
#include "BoxAnswerer.h"
#include "Unit1.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PrepareAppearance(); }

    void init() {
        form_ = FreshWindow();
        QVERIFY(ShowExposed(*form_));
        QApplication::setActiveWindow(form_.get()); // keys go to the focused button
    }

    void cleanup() {
        form_.reset();
        QVERIFY(boxes_.Take().empty());
    }

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("box");
        const QString help = HelpTexts.front(); // the first press of "Hilfe !"
        const QString credits = CreditsText;
        for (const auto& [name, box] :
             {std::pair{"Button1", QString()}, std::pair{"Button2", credits},
              std::pair{"Button3", help}}) {
            QTest::addRow("%s Return", name)
                << name << int(Qt::Key_Return) << Qt::KeyboardModifiers() << box;
            QTest::addRow("%s Enter", name)
                << name << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << box;
        }
    }

    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, box);
        auto* pressed = form_->findChild<QPushButton*>(button);
        pressed->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pressed);
        QTest::keyClick(pressed, Qt::Key(key), modifiers);

        const auto boxes = boxes_.Take();
        if (box.isEmpty()) { // "Hopla !" appends a name
            QVERIFY(boxes.empty());
            const QStringList lines = form_->Memo1->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 2);
            QVERIFY(!lines[0].isEmpty());
        } else {
            QCOMPARE(boxes.size(), 1u);
            QCOMPARE(boxes[0].text, box);
            QVERIFY(form_->Memo1->toPlainText().isEmpty());
        }
        // Enter with Ctrl, say, is not a press.
        QTest::keyClick(pressed, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(boxes_.Take().empty());
        QVERIFY(form_->Memo1->toPlainText().split(QLatin1Char('\n')).size() <= 2);
    }

    void enterInACountFieldDoesNothing() {
        for (QLineEdit* field : {form_->edPrefixe, form_->edRiviere, form_->edEndroit,
                                 form_->edSuffixe, form_->edComp}) {
            const QString text = field->text();
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(field->text(), text);
            QCOMPARE(QApplication::focusWidget(), field);
        }
        QVERIFY(form_->Memo1->toPlainText().isEmpty());
        QVERIFY(boxes_.Take().empty());
    }

    // Every control of the design tells a screen reader its name; where its
    // visible text does not say what it is, a description too.
    void everyControlHasAnAccessibleName() {
        QList<QWidget*> controls{form_.get()};
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            if (!widget->objectName().isEmpty() &&
                !widget->objectName().startsWith(QLatin1String("qt_")))
                controls << widget;
        }
        QCOMPARE(controls.size(), 22); // the form and its 21 controls
        for (QWidget* control : controls) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible != nullptr);
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName()));
        }
    }

    void controlsAreNamedForWhatTheyAre_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const auto row = [](const char* control, const char* name) {
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(name);
        };
        // Not after the label beside them.
        row("edPrefixe", "Prefix words");
        row("edRiviere", "River names");
        row("edEndroit", "Place words");
        row("edSuffixe", "Suffix words");
        row("edComp", "French complements");
        row("Memo1", "Generated names");
        row("GroupBox3", "Names");
        // Their own texts.
        row("GroupBox1", "D'structure :");
        row("GroupBox2", "D'Optionen");
        row("cbTraduire", "übersetze' comme on dit dans l'intérieur");
        row("cbCompter", "zahle de nompre de lettres");
        row("Button1", "Hopla !");
        row("Button2", "A bropos");
        row("Button3", "Hilfe !");
        row("lbPoss", "Acduellement 17160 meilichkeiten !");
    }

    void controlsAreNamedForWhatTheyAre() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        auto* widget = form_->findChild<QWidget*>(control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        // A description says what the control is for; the labels beside the
        // fields are texts, not controls.
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    }

    // The form's fonts are held in pixels, as its layout is: with fonts
    // scaled alone (a logical dpi other than 96 and no high-dpi scaling;
    // CTest runs this at 144 dpi too) they keep their size, and every caption
    // still fits its control.
    void fontsKeepTheirPixelSize() {
        const QByteArray dpi = qgetenv("QT_FONT_DPI");
        if (!dpi.isEmpty())
            QCOMPARE(form_->logicalDpiY(), dpi.toInt());
        // The design face has one bitmap size, 13 pixels from top to bottom,
        // for its 11-pixel em; any other face is drawn at the size asked.
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            const int designed = widget == form_->Button1 ? 27 : 11;
            const QString name = widget->objectName();
            QVERIFY2(widget->font().pixelSize() == designed, qPrintable(name));
            QVERIFY2(QFontInfo(widget->font()).pixelSize() <= designed + 2, qPrintable(name));
        }
        QVERIFY(form_->Button1->font().bold());
        for (QCheckBox* option : {form_->cbTraduire, form_->cbFourtz, form_->cbCompter}) {
            // Where the style puts the caption, beside its box.
            QStyleOptionButton box;
            box.initFrom(option);
            box.text = option->text();
            const QRect caption =
                option->style()->subElementRect(QStyle::SE_CheckBoxContents, &box, option);
            QVERIFY2(caption.left() + option->fontMetrics().horizontalAdvance(option->text()) <=
                         option->width(),
                     qPrintable(option->objectName()));
        }
        QVERIFY(form_->Label4->geometry().right() < form_->edComp->x());
        const QFontMetrics button(form_->Button1->font());
        QVERIFY(button.horizontalAdvance(form_->Button1->text()) < form_->Button1->width() * 3 / 4);
    }

  private:
    BoxAnswerer boxes_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
