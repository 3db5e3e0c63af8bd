#include "Unit1.h"
#include "Appearance.h"
#include "BoxAnswerer.h"
#include "Composer.h"
#include "Dialogs.h"
#include "Exception.h"
#include "Guard.h"
#include "Possibility.h"
#include "WordLists.h"

#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>

#include <memory>
#include <stdexcept>

namespace {

QStringList MemoLines(const TForm1& form) {
    return form.Memo1->toPlainText().split(QLatin1Char('\n'));
}

QString Caption(const char* figure) {
    return QStringLiteral("Acduellement %1 meilichkeiten !").arg(QLatin1String(figure));
}

const QString Heading = QStringLiteral("Et comme on dit dans l'intérieur :");

} // namespace

class Unit1Test : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { PrepareAppearance(); }

    void init() {
        HelpPressCount = 0; // as at start-up
        form_ = std::make_unique<TForm1>();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanup() {
        form_.reset();
        QVERIFY(boxes_.Take().empty());
        QCOMPARE(Form1, nullptr);
    }

    void startsWithTheDesignedState() {
        TForm1& form = *form_;
        QCOMPARE(Form1, &form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Karvelune v" KARVELUNE_TEST_MAJOR_MINOR));
        QCOMPARE(form.edPrefixe->text(), QStringLiteral("3"));
        QCOMPARE(form.edRiviere->text(), QStringLiteral("1"));
        QCOMPARE(form.edEndroit->text(), QStringLiteral("1"));
        QCOMPARE(form.edSuffixe->text(), QStringLiteral("1"));
        QCOMPARE(form.edComp->text(), QStringLiteral("0"));
        for (QCheckBox* option : {form.cbTraduire, form.cbFourtz, form.cbCompter})
            QVERIFY(!option->isChecked());
        QVERIFY(form.Memo1->toPlainText().isEmpty());
        QVERIFY(!form.Memo1->isReadOnly());
        QCOMPARE(form.lbPoss->text(), Caption("17160"));
        QCOMPARE(form.Button1->text(), QStringLiteral("Hopla !"));
        QCOMPARE(
            form.cbFourtz->text(),
            QStringLiteral(
                "yo dü si tu coches ici le chénérateur il sera fillich fresh mit dü, gell..."));
    }

    void windowHasAFixedSizeAndNoMaximiseButton() {
        TForm1& form = *form_;
        QCOMPARE(form.size(), QSize(488, 377));
        QCOMPARE(form.minimumSize(), QSize(488, 377));
        QCOMPARE(form.maximumSize(), QSize(488, 377));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        form.resize(800, 600);
        QCOMPARE(form.size(), QSize(488, 377));
    }

    void geometryFollowsTheDesign_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("designed");
        const auto row = [](const char* name, int x, int y, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h);
        };
        row("GroupBox1", 0, 0, 489, 89);
        row("edPrefixe", 8, 24, 25, 21);
        row("Label2", 40, 26, 99, 13);
        row("edRiviere", 144, 24, 25, 21);
        row("swdg", 176, 26, 65, 13);
        row("edEndroit", 248, 24, 25, 21);
        row("Label3", 280, 26, 72, 13);
        row("edSuffixe", 8, 56, 25, 21);
        row("Label4", 40, 58, 108, 13);
        row("edComp", 152, 56, 25, 21);
        row("Label5", 184, 58, 85, 13);
        row("GroupBox2", 0, 88, 489, 89);
        row("cbTraduire", 8, 24, 257, 17);
        row("cbFourtz", 8, 40, 337, 17);
        row("cbCompter", 8, 56, 193, 17);
        row("GroupBox3", 0, 176, 489, 201);
        row("Memo1", 6, 80, 475, 89);
        row("Button1", 164, 16, 161, 57);
        row("Button2", 16, 32, 75, 25);
        row("Button3", 392, 32, 75, 25);
    }

    void geometryFollowsTheDesign() {
        QFETCH(QString, control);
        QFETCH(QRect, designed);
        const auto* widget = form_->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        if (qobject_cast<const QLabel*>(widget) != nullptr) {
            // Labels size themselves to their text from their left edge.
            QCOMPARE(widget->pos(), designed.topLeft());
            QVERIFY2(qAbs(widget->width() - designed.width()) <= 2,
                     qPrintable(QString::number(widget->width())));
        } else {
            QCOMPARE(widget->geometry(), designed);
        }
    }

    void captionsFitTheirControls() {
        TForm1& form = *form_;
        // Each label stands left of the next control in its row.
        const std::pair<QWidget*, QWidget*> neighbours[] = {
            {form.Label2, form.edRiviere}, {form.swdg, form.edEndroit},
            {form.Label4, form.edComp},    {form.Label3, form.GroupBox1},
            {form.Label5, form.GroupBox1},
        };
        for (const auto& [label, next] : neighbours) {
            const int nextLeft = next == form.GroupBox1 ? next->width() : next->x();
            QVERIFY2(label->geometry().right() < nextLeft, qPrintable(label->objectName()));
        }
        for (QCheckBox* option : {form.cbTraduire, form.cbFourtz, form.cbCompter})
            QVERIFY2(option->sizeHint().width() <= option->width(),
                     qPrintable(option->objectName()));
        for (QPushButton* button : {form.Button1, form.Button2, form.Button3}) {
            const int margin =
                button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin <=
                         button->width(),
                     qPrintable(button->objectName()));
        }
        QVERIFY(form.lbPoss->geometry().right() < form.GroupBox3->width());
    }

    void tabOrderAndBuddiesFollowTheDesign() {
        TForm1& form = *form_;
        const QList<QWidget*> expected{form.edPrefixe, form.edEndroit, form.edSuffixe,
                                       form.edComp,    form.edRiviere, form.cbTraduire,
                                       form.cbFourtz,  form.cbCompter, form.Memo1,
                                       form.Button1,   form.Button2,   form.Button3};
        QList<QWidget*> chain;
        for (QWidget* widget = form.edPrefixe; chain.size() < expected.size();
             widget = widget->nextInFocusChain()) {
            if (expected.contains(widget))
                chain.append(widget);
        }
        QCOMPARE(chain, expected);
        QVERIFY(form.Memo1->tabChangesFocus());

        QCOMPARE(form.Label2->buddy(), form.edPrefixe);
        QCOMPARE(form.swdg->buddy(), form.edRiviere);
        QCOMPARE(form.Label3->buddy(), form.edEndroit);
        QCOMPARE(form.Label4->buddy(), form.edSuffixe);
        QCOMPARE(form.Label5->buddy(), form.edComp);
    }

    void labelFollowsTheCounts_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* name, const char* field, const char* text,
                            const char* figure, const char* error) {
            QTest::newRow(name) << QString::fromLatin1(field) << QString::fromUtf8(text)
                                << (figure != nullptr ? Caption(figure) : Caption("17160"))
                                << QString::fromUtf8(error);
        };
        row("negative prefix", "edPrefixe", "-1", "-5720", "");
        row("two complements", "edComp", "2", "960960", "");
        row("zero river", "edRiviere", "0", "4290", "");
        row("hex place", "edEndroit", "x2", "34320", "");
        row("leading spaces", "edSuffixe", "  2", "34320", "");
        row("huge, exact", "edPrefixe", "2147483647", "12283606460840", "");
        row("trailing space", "edSuffixe", "1 ", nullptr, "'1 ' is not a valid integer value.");
        row("letters", "edComp", "drei", nullptr, "'drei' is not a valid integer value.");
        row("emptied", "edRiviere", "", nullptr, "'' is not a valid integer value.");
    }

    void labelFollowsTheCounts() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, error);
        form_->findChild<QLineEdit*>(field)->setText(text);
        QCOMPARE(form_->lbPoss->text(), caption);
        // The label grows to the right from where it was put, never clipping.
        QCOMPARE(form_->lbPoss->pos(), QPoint(173, 180));
        QVERIFY(form_->lbPoss->width() >= form_->lbPoss->sizeHint().width());
        const auto boxes = boxes_.Take();
        if (error.isEmpty()) {
            QVERIFY(boxes.empty());
        } else {
            QCOMPARE(boxes.size(), 1u);
            QCOMPARE(boxes[0].text, error);
            QCOMPARE(boxes[0].icon, QMessageBox::Critical);
            QCOMPARE(boxes[0].title, QStringLiteral("Karvelune"));
        }
        QVERIFY(form_->Memo1->toPlainText().isEmpty());
    }

    void typingUpdatesTheLabelAndReportsAnEmptiedFieldAtOnce() {
        QLineEdit& field = *form_->edPrefixe;
        field.setFocus();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(form_->lbPoss->text(), Caption("17160"));
        QTest::keyClicks(&field, QStringLiteral("12"));
        QCOMPARE(form_->lbPoss->text(), Caption("68640"));
        // Ticking options leaves the figure alone.
        form_->cbFourtz->click();
        QCOMPARE(form_->lbPoss->text(), Caption("68640"));
    }

    void pressAppendsBelowWhatTheBoxHolds() {
        TForm1& form = *form_;
        form.edPrefixe->setText(QStringLiteral("1"));
        for (QLineEdit* field : {form.edRiviere, form.edEndroit, form.edSuffixe})
            field->setText(QStringLiteral("0"));
        form.cbTraduire->setChecked(true);
        form.cbCompter->setChecked(true);
        const QString label = form.lbPoss->text();
        QTest::keyClicks(form.Memo1, QStringLiteral("Mes notes"));

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton);

        const QStringList lines = MemoLines(form);
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0], QStringLiteral("Mes notes"));
        for (const int first : {1, 6}) {
            const QString name = lines[first];
            bool known = false;
            for (std::size_t i = 0; i < WordLists::PrefixWords.size(); ++i) {
                const auto word = QString::fromUtf8(WordLists::PrefixWords[i]);
                if (name == word.left(1).toUpper() + word.mid(1)) {
                    known = true;
                    const QString french =
                        QString::fromUtf8(WordLists::PrefixTranslations[i]) + QLatin1Char(' ');
                    QVERIFY2(lines[first + 2].compare(french, Qt::CaseInsensitive) == 0,
                             qPrintable(lines[first + 2]));
                }
            }
            QVERIFY2(known, qPrintable(name));
            QCOMPARE(lines[first + 1], Heading);
            QVERIFY(lines[first + 2].endsWith(QLatin1Char(' ')));
            QCOMPARE(lines[first + 3], QStringLiteral("S'gebt %1 letter.").arg(name.size()));
            QCOMPARE(lines[first + 4], QString());
        }
        QCOMPARE(form.lbPoss->text(), label);
        QVERIFY(boxes_.Take().empty());
    }

    void pressWithNothingToDrawShowsTheFallbacks() {
        TForm1& form = *form_;
        for (QLineEdit* field : {form.edPrefixe, form.edRiviere, form.edEndroit, form.edSuffixe})
            field->setText(QStringLiteral("0"));
        form.cbTraduire->setChecked(true);
        form.cbFourtz->setChecked(true);
        form.cbCompter->setChecked(true);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(
            MemoLines(form),
            (QStringList{
                QStringLiteral("Ah du speck du denkcht du bich fillich drole hein ?"), Heading,
                QStringLiteral("Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?"),
                QStringLiteral("S'gebt 51 letter."), QString()}));
    }

    void badPressShowsTheErrorAndAppendsNothing_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("letters") << "edSuffixe"
                                 << "abc"
                                 << "'abc' is not a valid integer value.";
        QTest::newRow("empty") << "edComp"
                               << ""
                               << "'' is not a valid integer value.";
        // The word limit has a message of its own, which names the limit.
        QTest::newRow("too many words") << "edPrefixe" << QString::number(MaxWordCount + 1) << "";
    }

    void badPressShowsTheErrorAndAppendsNothing() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        TForm1& form = *form_;
        form.Memo1->setPlainText(QStringLiteral("déjà là"));
        form.findChild<QLineEdit*>(field)->setText(text);
        boxes_.Take(); // the label's own report of a bad text
        const QString label = form.lbPoss->text();

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        if (error.isEmpty())
            QVERIFY(boxes[0].text.contains(QString::number(MaxWordCount)));
        else
            QCOMPARE(boxes[0].text, error);
        QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("déjà là"));
        QCOMPARE(form.lbPoss->text(), label);
        QCOMPARE(form.findChild<QLineEdit*>(field)->text(), text);
    }

    void longNameIsScrolledIntoView() {
        TForm1& form = *form_;
        QStringList notes;
        for (int i = 0; i < 30; ++i)
            notes << QStringLiteral("note %1").arg(i);
        form.Memo1->setPlainText(notes.join(QLatin1Char('\n')));
        form.edPrefixe->setText(QString::number(MaxWordCount - 3));
        QTest::mouseClick(form.Button1, Qt::LeftButton);

        const QTextBlock name = form.Memo1->document()->findBlockByNumber(30);
        QVERIFY(name.layout()->lineCount() > 10); // it wraps over many lines
        QCOMPARE(form.Memo1->verticalScrollBar()->value(), name.firstLineNumber());

        // A short name is shown with the end of the box.
        form.edPrefixe->setText(QStringLiteral("1"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Memo1->verticalScrollBar()->value(),
                 form.Memo1->verticalScrollBar()->maximum());
    }

    void helpCyclesAndCreditsDoNotMoveIt() {
        const QString help[] = {
            QStringLiteral("Hop du scheisser tu te débrouilles !"),
            QStringLiteral("Yo dü n'insiste pas s'esch nix la peine 'ch hab gesogt..."),
            QStringLiteral("Yo aller mais c'est fraiment pas gompliqué !"),
        };
        const QString credits = QStringLiteral("by Velmora, concept original by Trasko");
        const QString memo = form_->Memo1->toPlainText();
        const QString label = form_->lbPoss->text();
        for (int press = 0; press < 7; ++press) {
            QTest::mouseClick(form_->Button3, Qt::LeftButton);
            QTest::mouseClick(form_->Button2, Qt::LeftButton);
            const auto boxes = boxes_.Take();
            QCOMPARE(boxes.size(), 2u);
            QCOMPARE(boxes[0].text, help[press % 3]);
            QCOMPARE(boxes[1].text, credits);
            for (const auto& box : boxes) {
                QCOMPARE(box.icon, QMessageBox::NoIcon);
                QCOMPARE(box.title, QStringLiteral("Karvelune"));
            }
        }
        QCOMPARE(form_->Memo1->toPlainText(), memo);
        QCOMPARE(form_->lbPoss->text(), label);
    }

    void errorBoxAddsAPeriodAfterHigherCharacters_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("apostrophe") << "'x' is"
                                    << "'x' is.";
        QTest::newRow("period") << "done."
                                << "done.";
        QTest::newRow("exclamation") << "Hopla !"
                                     << "Hopla !";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("accent") << QStringLiteral("déjà") << QStringLiteral("déjà.");
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxAddsAPeriodAfterHigherCharacters() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    void failuresAreShownAndTheLoopGoesOn() {
        RunGuarded([] { throw Exception("Hopla, doucement !"); });
        RunGuarded([] { throw std::runtime_error("not one of ours"); });
        RunGuarded([] { throw 42; });
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 3u);
        QCOMPARE(boxes[0].text, QStringLiteral("Hopla, doucement !"));
        QCOMPARE(boxes[1].text, QString());
        QCOMPARE(boxes[2].text, QString());
        for (const auto& box : boxes)
            QCOMPARE(box.icon, QMessageBox::Critical);
    }

  private:
    BoxAnswerer boxes_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(Unit1Test)
#include "Unit1Test.moc"
