// The window for those who use it by keyboard, through a screen reader, or
// with larger fonts: Enter presses the focused button, every control tells
// what it is, and the fonts keep the pixel sizes the layout was drawn for.
#include "Appearance.h"
#include "BoxAnswerer.h"
#include "FormDesign.h"
#include "Unit1.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

using namespace Form;
using namespace Names;
using namespace Window;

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

    // The window holds the controls the form file designs, no more and no
    // fewer, and every one tells a screen reader its name.
    void everyControlHasAnAccessibleName() {
        QStringList built;
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            if (!widget->objectName().isEmpty() &&
                !widget->objectName().startsWith(QLatin1String("qt_")))
                built << widget->objectName();
        }
        QStringList designed;
        for (const DesignedWidget& widget : design_.Widgets()) {
            if (&widget != &design_.Form())
                designed << widget.name;
        }
        built.sort();
        designed.sort();
        QCOMPARE(built, designed);
        QVERIFY(!QAccessible::queryAccessibleInterface(form_.get())
                     ->text(QAccessible::Name)
                     .trimmed()
                     .isEmpty());
        for (const QString& name : designed) {
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(form_->findChild<QWidget*>(name));
            QVERIFY(accessible != nullptr);
            QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(name));
        }
    }

    // A control is named as the design names it, or else by its own text (a
    // field not after the label beside it), and described as the design
    // describes it; only the labels beside the fields, texts rather than
    // controls, go without a description.
    void controlsAreNamedForWhatTheyAre_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        for (const DesignedWidget& widget : design_.Widgets()) {
            if (&widget == &design_.Form() || !widget.buddy.isEmpty())
                continue;
            QTest::newRow(qPrintable(widget.name))
                << widget.name
                << (widget.accessibleName.isEmpty() ? widget.text : widget.accessibleName)
                << widget.accessibleDescription;
        }
    }

    void controlsAreNamedForWhatTheyAre() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        auto* widget = form_->findChild<QWidget*>(control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        // The figure's label says the figure it shows, not the design's
        // placeholder.
        if (widget == form_->lbPoss)
            name = form_->lbPoss->text();
        QVERIFY2(!name.isEmpty(), "the design gives it neither a name nor a text");
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QVERIFY2(!description.isEmpty(), "the design gives it no description");
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }

    // The figure is the window's own, not a count of distinct names, and
    // the label's description says so.
    void theFigureIsDescribedAsWhatItIs() {
        QCOMPARE(form_->lbPoss->text(), QStringLiteral("Acduellement 17160 meilichkeiten !"));
        const QString description =
            QAccessible::queryAccessibleInterface(form_->lbPoss)->text(QAccessible::Description);
        QVERIFY2(description.contains(QLatin1String("not the number of distinct names")),
                 qPrintable(description));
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
        for (QCheckBox* option : OptionBoxes(*form_)) {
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
    const FormDesign design_;
    BoxAnswerer boxes_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
