/*
 * Drives the main window in-process through QtTest and compares it with the form's design and with
 * what the composer gives. A fresh window is built for each test, and its random source is a
 * script, so a test sets the draws, presses Button1 and computes the expected lines from the same
 * draws. Message boxes are gathered by one BoxAnswerer shared by the tests. A test that expects
 * boxes has to take them after the action that opens them, because cleanup fails on any that
 * remain.
 */
#include "Unit1.h"
#include "Appearance.h"
#include "BoxAnswerer.h"
#include "Composer.h"
#include "Dialogs.h"
#include "Exception.h"
#include "FormDesign.h"
#include "Guard.h"
#include "NameDraw.h"
#include "Possibility.h"
#include "ReadCount.h"
#include "ScriptedRandom.h"
#include "WindowFixture.h"
#include "WordLists.h"

#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>

#include <memory>
#include <set>
#include <stdexcept>

using namespace Form;
using namespace Names;
using namespace Window;

namespace {

// Empty parts are kept: a text that ends in a line break gives an empty last entry, and an empty
// box gives one empty string. Expected lists must therefore end with an empty string where a
// closing empty line is wanted.
QStringList MemoLines(const TForm1& form) {
    return form.Memo1->toPlainText().split(QLatin1Char('\n'));
}

// The caption the label shows for the form's counts now.
QString CaptionOfFields(const TForm1& form) {
    // Computed from the texts now in the fields, so a test can check the label without a figure
    // written out.
    return QString::fromStdString(PossibilityCaption(CountFieldTexts(form)));
}

// What a control shows as its caption or text.
QString ShownText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    // QAbstractButton is the base of push buttons and check boxes alike, so one cast serves both.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text();
    // Another kind of widget ends here, and so does a null pointer, since qobject_cast passes null
    // through. A control that is missing thus shows up as a text mismatch instead of a crash.
    return {};
}

const QString Heading = QStringLiteral("Et comme on dit dans l'intérieur :");

} // namespace

// One object serves the whole run. QtTest calls initTestCase once, then init, the test and cleanup
// for each test function, or for each row of its data.
class Unit1Test : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        PrepareAppearance();
        // Noted after the appearance is prepared and before a window is built, so a font left
        // behind by the form's constructor shows as a difference.
        applicationFont_ = QApplication::font();
    }

    void init() {
        // Presses draw what each test scripts in random_.
        auto random = std::make_unique<ScriptedRandom>(std::deque<std::uint32_t>{});
        // The raw pointer must be taken before the move below hands the source to the form. It
        // stays usable until cleanup destroys the form.
        random_ = random.get();
        form_ = FreshWindow(std::move(random));
        // When this fails, QtTest skips the test function, so no test presses buttons in a window
        // that is not on the screen.
        QVERIFY(ShowExposed(*form_));
    }

    void cleanup() {
        // Destroyed before the checks below, so a box opened while the window goes down is also
        // seen, and Form1 must be null again.
        form_.reset();
        // Boxes a test expected were taken by the test itself; one left here was not expected and
        // fails it.
        QVERIFY(boxes_.Take().empty());
        QCOMPARE(Form1, nullptr);
    }

    void startsWithTheDesignedState() {
        TForm1& form = *form_;
        QCOMPARE(Form1, &form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Karvelune v1.1"));
        QCOMPARE(CountFieldTexts(form), StartingCounts());
        // Default options stand for no box ticked.
        QVERIFY(CheckedOptions(form) == NameOptions{});
        QVERIFY(form.Memo1->toPlainText().isEmpty());
        QVERIFY(!form.Memo1->isReadOnly());
        QCOMPARE(form.lbPoss->text(), QString::fromStdString(PossibilityCaption(StartingCounts())));
        // Every caption is the form's own.
        for (const DesignedWidget& designed : design_.Widgets()) {
            // The label's text is computed from the counts and was checked above. Controls with no
            // designed text are left out, since ShownText also gives an empty text for kinds it
            // does not know.
            if (designed.text.isEmpty() || designed.name == QLatin1String("lbPoss"))
                continue;
            const QString shown = ShownText(form.findChild<QWidget*>(designed.name));
            QVERIFY2(shown == designed.text, qPrintable(designed.name));
        }
    }

    // The controls are made while the application's font is the form's
    // (Unit1.cpp); the window then leaves it as it found it, so that message
    // boxes and menus keep the desktop's font.
    void buildingLeavesTheApplicationFont() {
        // Gives the next check its meaning: if the form used the application's own font, a font
        // that was not put back could not be noticed.
        QVERIFY(form_->font() != applicationFont_);
        QCOMPARE(QApplication::font(), applicationFont_);
    }

    // Each check box of the design is an option of a name, and sets that
    // option alone for the next press.
    void everyCheckBoxIsAnOptionOfAName() {
        QStringList boxes, options;
        for (const DesignedWidget& widget : design_.Widgets()) {
            if (widget.className == QLatin1String("QCheckBox"))
                boxes << widget.name;
        }
        for (QCheckBox* box : OptionBoxes(*form_))
            options << box->objectName();
        // Sorted because the design and OptionBoxes may list the boxes in different orders; only
        // the set of names matters.
        options.sort();
        boxes.sort();
        QCOMPARE(options, boxes);
        for (QCheckBox* box : OptionBoxes(*form_)) {
            // The setting a box carries is looked up as a pointer to a member of NameOptions. It
            // must not be null before it is used on `expected` below.
            const auto flag = OptionNamed(SettingOf(*box));
            QVERIFY2(flag != nullptr, qPrintable(box->objectName()));
            box->click();
            NameOptions expected;
            expected.*flag = true;
            QVERIFY2(CheckedOptions(*form_) == expected, qPrintable(box->objectName()));
            // Unticks the box again, as each round expects its own option alone. Without this the
            // second round would find two options set.
            box->click();
        }
        QVERIFY(CheckedOptions(*form_) == NameOptions{});
    }

    // Each line edit of the design is the count field of one group, and its
    // text is the one that group's count is read from.
    void eachGroupHasItsCountField() {
        QStringList edits, fields;
        for (const DesignedWidget& widget : design_.Widgets()) {
            if (widget.className == QLatin1String("QLineEdit"))
                edits << widget.name;
        }
        std::set<std::string> groups;
        // CountFields holds pointers to members of the form, so the field takes two steps: the
        // member of this form, then the edit it points to.
        for (const auto edit : CountFields) {
            QLineEdit& field = *((*form_).*edit);
            fields << field.objectName();
            const std::string setting = SettingOf(field);
            QVERIFY2(TextOf(CountTexts{}, setting) != nullptr, qPrintable(field.objectName()));
            groups.insert(setting);
            const QString before = field.text();
            // A text that reads as a hexadecimal count, so the label accepts it and opens no box,
            // which cleanup would otherwise report.
            field.setText(QStringLiteral("x7"));
            QCOMPARE(*TextOf(CountFieldTexts(*form_), setting), std::string("x7"));
            // Put back so that the next round again differs from the start in one field.
            field.setText(before);
        }
        // A set keeps a name once, so two fields carrying the same setting would leave it smaller
        // than GroupOrder.
        QCOMPARE(groups.size(), GroupOrder.size());
        edits.sort();
        fields.sort();
        QCOMPARE(fields, edits);
    }

    void windowHasAFixedSizeAndNoMaximiseButton() {
        TForm1& form = *form_;
        const QSize designed = design_.Form().geometry.size();
        QCOMPARE(form.size(), designed);
        QCOMPARE(form.minimumSize(), designed);
        QCOMPARE(form.maximumSize(), designed);
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // With minimum and maximum both at the designed size, a request for 300 by 200 more must
        // be cut back to it.
        form.resize(designed + QSize(300, 200));
        QCOMPARE(form.size(), designed);
    }

    // QtTest calls this before the first init, when no window exists yet, so the rows come from
    // design_ and not from form_.
    void geometryFollowsTheDesign_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("designed");
        for (const DesignedWidget& widget : design_.Widgets()) {
            // Compared by address, as Form is one of the widgets listed. The window's own size is
            // checked in windowHasAFixedSizeAndNoMaximiseButton.
            if (&widget != &design_.Form())
                QTest::newRow(qPrintable(widget.name)) << widget.name << widget.geometry;
        }
    }

    void geometryFollowsTheDesign() {
        QFETCH(QString, control);
        QFETCH(QRect, designed);
        // The search goes down through the group boxes, and positions are relative to the parent,
        // so a control inside a group is compared within that group.
        const auto* widget = form_->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // Labels size themselves to their text from their left edge; the
            // possibility label's text is not the designed one.
            QCOMPARE(widget->pos(), designed.topLeft());
            // The width comes from the text as this machine's fonts draw it; the check after this
            // allows two pixels between that and the design.
            QCOMPARE(widget->width(), label->sizeHint().width());
            if (label != form_->lbPoss)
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
            // Positions count from the parent's left edge. Label3 and Label5 have no control named
            // to their right, so the limit is the width of GroupBox1 and not its position.
            const int nextLeft = next == form.GroupBox1 ? next->width() : next->x();
            // right() is the last pixel inside the rectangle: a label at 10 that is 50 wide ends
            // at 59, so a neighbour starting at 60 passes and one at 59 fails.
            QVERIFY2(label->geometry().right() < nextLeft, qPrintable(label->objectName()));
        }
        for (QCheckBox* option : OptionBoxes(form))
            QVERIFY2(option->sizeHint().width() <= option->width(),
                     qPrintable(option->objectName()));
        for (QPushButton* button : {form.Button1, form.Button2, form.Button3}) {
            // The style's margin is counted on both sides of the text: with a margin of 4, a
            // button 75 wide leaves 67 for its caption.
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
        // The focus chain is a ring that also holds labels and group boxes, which are passed over.
        // The walk ends even if a control is missing from it, since edPrefixe comes round again
        // and fills the list, which then fails the comparison.
        for (QWidget* widget = form.edPrefixe; chain.size() < expected.size();
             widget = widget->nextInFocusChain()) {
            if (expected.contains(widget))
                chain.append(widget);
        }
        QCOMPARE(chain, expected);
        // Otherwise the box would take Tab as typed text and the keyboard could not move on to
        // Button1.
        QVERIFY(form.Memo1->tabChangesFocus());

        // A buddy need not be the field beside the label: Label2 stands left of edRiviere, yet its
        // buddy is edPrefixe.
        QCOMPARE(form.Label2->buddy(), form.edPrefixe);
        QCOMPARE(form.swdg->buddy(), form.edRiviere);
        QCOMPARE(form.Label3->buddy(), form.edEndroit);
        QCOMPARE(form.Label4->buddy(), form.edSuffixe);
        QCOMPARE(form.Label5->buddy(), form.edComp);
    }

    void labelFollowsTheCounts_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box"); // what the error box says; none for a count
        // An empty third column marks a text that is a count. The expected caption is not listed,
        // as the test computes it from the fields.
        const auto accepted = [](const char* name, const char* field, const char* text) {
            QTest::newRow(name) << QString::fromLatin1(field) << QString::fromUtf8(text)
                                << QString();
        };
        const auto refused = [](const char* name, const char* field, const char* text,
                                const char* box) {
            QTest::newRow(name) << QString::fromLatin1(field) << QString::fromUtf8(text)
                                << QString::fromUtf8(box);
        };
        accepted("negative prefix", "edPrefixe", "-1");
        accepted("two complements", "edComp", "2");
        accepted("zero river", "edRiviere", "0");
        accepted("hex place", "edEndroit", "x2");
        accepted("leading spaces", "edSuffixe", "  2");
        // The largest 32-bit signed integer: still a count, so the label must follow it without a
        // box.
        accepted("huge", "edPrefixe", "2147483647");
        // Spaces are accepted before a number but not after it, and the message quotes the text
        // with its space.
        refused("trailing space", "edSuffixe", "1 ", "'1 ' is not a valid integer value.");
        refused("letters", "edComp", "drei", "'drei' is not a valid integer value.");
        refused("emptied", "edRiviere", "", "'' is not a valid integer value.");
    }

    void labelFollowsTheCounts() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, box);
        // Read before the change, since a refused text must leave this caption standing.
        const QString before = form_->lbPoss->text();
        // The change is handled inside this call, the box included, so the boxes can be taken
        // straight after it.
        form_->findChild<QLineEdit*>(field)->setText(text);
        const auto boxes = boxes_.Take();
        if (box.isEmpty()) {
            QCOMPARE(form_->lbPoss->text(), CaptionOfFields(*form_));
            QVERIFY(boxes.empty());
        } else {
            // A bad text keeps the last figure and says why at once.
            QCOMPARE(form_->lbPoss->text(), before);
            QCOMPARE(boxes.size(), 1u);
            QCOMPARE(boxes[0].text, box);
            QCOMPARE(boxes[0].icon, QMessageBox::Critical);
            QCOMPARE(boxes[0].title, QStringLiteral("Karvelune"));
        }
        // The label grows to the right from where it was put, never clipping.
        QCOMPARE(form_->lbPoss->pos(), designedPos("lbPoss"));
        QVERIFY(form_->lbPoss->width() >= form_->lbPoss->sizeHint().width());
        QVERIFY(form_->Memo1->toPlainText().isEmpty());
    }

    void typingUpdatesTheLabelAndReportsAnEmptiedFieldAtOnce() {
        QLineEdit& field = *form_->edPrefixe;
        const QString before = form_->lbPoss->text();
        field.setFocus();
        field.selectAll();
        // With the whole text selected, one key empties the field, which makes one change and
        // therefore one box.
        QTest::keyClick(&field, Qt::Key_Backspace);
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].text, QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(form_->lbPoss->text(), before);
        // Both steps, 1 and then 12, are counts, so no box opens while typing.
        QTest::keyClicks(&field, QStringLiteral("12"));
        QCOMPARE(field.text(), QStringLiteral("12"));
        const QString typed = CaptionOfFields(*form_);
        QCOMPARE(form_->lbPoss->text(), typed);
        // Guards against a label that never moves, which would pass the comparison above if the
        // caption did not depend on the field.
        QVERIFY(typed != before);
        // Ticking options leaves the figure alone.
        form_->cbFourtz->click();
        QCOMPARE(form_->lbPoss->text(), typed);
    }

    void pressAppendsBelowWhatTheBoxHolds() {
        TForm1& form = *form_;
        // One word from each group, so that a press makes use of every count field.
        const CountTexts everyGroup{
            .prefix = "1", .river = "1", .place = "1", .suffix = "1", .complement = "1"};
        SetCountFieldTexts(form, everyGroup);
        form.cbTraduire->setChecked(true);
        form.cbCompter->setChecked(true);
        const QString label = form.lbPoss->text();
        QTest::keyClicks(form.Memo1, QStringLiteral("Mes notes"));

        // Each press draws its own words; each appends exactly what the
        // composer makes of those draws.
        const std::deque<std::uint32_t> draws[] = {{4, 1, 2, 3, 5, 0, 2}, {9, 0, 6, 5, 10, 3, 6}};
        QStringList expected{QStringLiteral("Mes notes")};
        for (const auto& press : draws) {
            // A second source with the same script gives the composer the same draws the form will
            // get, without using up the form's own.
            ScriptedRandom same(press);
            // These options have to match the two boxes ticked above.
            const GenerationSettings settings{.counts = everyGroup,
                                              .options = {.translate = true, .letters = true}};
            for (const std::string& line : ComposeName(settings, same))
                expected << QString::fromStdString(line);
            random_->Script(press);
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        }
        // No scripted draw is left over, so the last press drew as many numbers as the composer
        // did.
        QVERIFY(random_->Exhausted());
        QCOMPARE(MemoLines(form), expected);
        // The typed note and two presses of five lines each make 11.
        QCOMPARE(expected.size(), 1 + 2 * 5);
        QCOMPARE(form.lbPoss->text(), label);
        QVERIFY(boxes_.Take().empty());
    }

    void pressWithNothingToDrawShowsTheFallbacks() {
        TForm1& form = *form_;
        // edComp keeps its starting text. Nothing was scripted in init, so this press has no draws
        // to use.
        for (QLineEdit* field : {form.edPrefixe, form.edRiviere, form.edEndroit, form.edSuffixe})
            field->setText(QStringLiteral("0"));
        form.cbTraduire->setChecked(true);
        form.cbFourtz->setChecked(true);
        form.cbCompter->setChecked(true);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // The 51 is the length of the first line: 40 letters, 10 spaces and the question mark. The
        // last entry is the empty line that closes a name.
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
        // The word limit has a message of its own, shown with the period rule.
        QTest::newRow("too many words") << "edPrefixe" << QString::number(MaxWordCount + 1)
                                        << ErrorBoxText(QString::fromStdString(WordLimitMessage()));
    }

    void badPressShowsTheErrorAndAppendsNothing() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, error);
        TForm1& form = *form_;
        form.Memo1->setPlainText(QStringLiteral("déjà là"));
        form.findChild<QLineEdit*>(field)->setText(text);
        boxes_.Take(); // the label's own report of a bad text
        // Read after the text was set: a count over the limit moves the figure, and the press must
        // then leave it alone.
        const QString label = form.lbPoss->text();

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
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
        // Leaves room below the limit for the words of the other groups, so the press is accepted
        // and the name is long enough to wrap.
        form.edPrefixe->setText(QString::number(MaxWordCount - 3));
        const std::uint64_t draws = DrawCount(ReadCounts(CountFieldTexts(form)));
        // One zero for each draw the composer will ask for. Which words come out does not matter
        // here, just their number.
        random_->Script(std::deque<std::uint32_t>(static_cast<std::size_t>(draws), 0));
        QTest::mouseClick(form.Button1, Qt::LeftButton);

        // Blocks count from 0: the 30 notes are blocks 0 to 29, so the name is block 30.
        const QTextBlock name = form.Memo1->document()->findBlockByNumber(30);
        QVERIFY(name.layout()->lineCount() > 10); // it wraps over many lines
        // The bar counts lines, wrapped ones included, so equal values put the name's first line
        // at the top of the view.
        QCOMPARE(form.Memo1->verticalScrollBar()->value(), name.firstLineNumber());

        // A short name is shown with the end of the box.
        SetCountFieldTexts(
            form, {.prefix = "1", .river = "0", .place = "0", .suffix = "0", .complement = "0"});
        // One prefix and nothing else takes a single draw, which the check after the press
        // confirms.
        random_->Script({0});
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(random_->Exhausted());
        QCOMPARE(form.Memo1->verticalScrollBar()->value(),
                 form.Memo1->verticalScrollBar()->maximum());
    }

    void helpCyclesAndCreditsDoNotMoveIt() {
        const QString memo = form_->Memo1->toPlainText();
        const QString label = form_->lbPoss->text();
        // More presses than there are texts, so the cycle has to wrap. It starts at the first text
        // because FreshWindow sets the press count back to 0.
        for (int press = 0; press < 7; ++press) {
            QTest::mouseClick(form_->Button3, Qt::LeftButton);
            QTest::mouseClick(form_->Button2, Qt::LeftButton);
            const auto boxes = boxes_.Take();
            QCOMPARE(boxes.size(), 2u);
            // The boxes are kept in the order they opened: help first, then the credits.
            QCOMPARE(boxes[0].text,
                     HelpTexts.at(static_cast<std::size_t>(press) % HelpTexts.size()));
            QCOMPARE(boxes[1].text, CreditsText);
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
        // The slash, 0x2F, comes directly after the period, 0x2E, and is the lowest character that
        // gets a period added. The exclamation mark, 0x21, lies below and gets none.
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
        // The text ends in an exclamation mark, so it is shown without an added period.
        RunGuarded(form_.get(), [] { throw Exception("Hopla, doucement !"); });
        // An exception that is not the program's own still opens a box, but with no text. The same
        // goes for the plain int thrown next.
        RunGuarded(form_.get(), [] { throw std::runtime_error("not one of ours"); });
        RunGuarded(nullptr, [] { throw 42; });
        const auto boxes = boxes_.Take();
        QCOMPARE(boxes.size(), 3u);
        QCOMPARE(boxes[0].text, QStringLiteral("Hopla, doucement !"));
        QCOMPARE(boxes[1].text, QString());
        QCOMPARE(boxes[2].text, QString());
        for (const auto& box : boxes)
            QCOMPARE(box.icon, QMessageBox::Critical);
        // Each box belongs to the window it is handed, if any.
        QCOMPARE(boxes[0].owner, form_->windowHandle());
        QCOMPARE(boxes[2].owner, nullptr);
    }

  private:
    // Ends the run through qFatal when the name is unknown, so there is no position to return for
    // that case.
    QPoint designedPos(const char* name) const {
        for (const DesignedWidget& widget : design_.Widgets())
            if (widget.name == QLatin1String(name))
                return widget.geometry.topLeft();
        qFatal("%s is not in the form", name);
    }

    // Read when the test object is made, so it is ready for the data functions as well.
    const FormDesign design_;
    BoxAnswerer boxes_;
    ScriptedRandom* random_ = nullptr; // owned by the form
    std::unique_ptr<TForm1> form_;
    QFont applicationFont_; // as the desktop gives it, before any window
};

// The macro makes the QApplication before the test object, which the font member needs. The
// include after it brings in the code moc generates for a class declared in a source file.
QTEST_MAIN(Unit1Test)
#include "Unit1Test.moc"
