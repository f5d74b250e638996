// The real message boxes, and the standard error box that catches what the
// event handlers throw.
#include "testsupport/ui/UiTestSupport.h"

#include "core/Error.h"
#include "ui/GlimpakApplication.h"
#include "ui/MessageBoxDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// A copy of what the box showed, because the box is a local of the dialog call and is gone when
// that returns. AnswerNextBox fills the fields by position, so their order here matters.
struct TBoxSeen {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Caption;
    QString Text;
    QStringList Buttons;
    QMessageBox::StandardButtons Standard;
    QString Detail;
    QString Meaning; // the informative text
};

// Waits, inside the box's own event loop, for the box to come up, notes what
// it shows, and lets the answer close it.
void AnswerNextBox(TBoxSeen& seen, std::function<void(QMessageBox&)> answer)
{
    // Has to be set up before the dialog is opened, since that call does not return until the box
    // is closed. The timer deletes itself after use.
    auto* poll = new QTimer;
    // seen is held by reference and must outlive the box; answer is copied, because this function
    // returns long before the timer first fires.
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer] {
        // Null while no modal window is up or when it is not a message box; the timer then simply
        // tries again on the next turn.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        // Stopped before the answer is given, so that events handled while the box closes cannot
        // run this a second time. deleteLater, because the timer is still in the middle of its own
        // signal.
        poll->stop();
        poll->deleteLater();
        // Everything is noted before the box is answered. The empty braces stand for Buttons,
        // which the loop below fills.
        seen = {box->icon(),         box->windowTitle(),    box->text(), {}, box->standardButtons(),
                box->detailedText(), box->informativeText()};
        for (const QAbstractButton* button : box->buttons())
            seen.Buttons << button->text();
        // The order of the buttons depends on the platform's style; sorting gives the tests a
        // fixed one.
        seen.Buttons.sort();
        answer(*box);
    });
    // An interval of 0 fires on each turn of the event loop, including the one the box runs
    // itself.
    poll->start(0);
}

// click() acts at once, so the box's exec() can return as soon as the timer's handler is done.
void PressOk(QMessageBox& box)
{
    box.button(QMessageBox::Ok)->click();
}

} // namespace

class TMessageBoxDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void TheWarningHasAnErrorIconAndOk()
    {
        TMessageBoxDialogs dialogs;
        TBoxSeen seen;
        AnswerNextBox(seen, PressOk);
        dialogs.Warning(nullptr, "믹싱될 파일을 선택해 주십시오", " 주의");
        QCOMPARE(seen.Icon, QMessageBox::Critical);
        QCOMPARE(seen.Caption, QString(" 주의"));
        QCOMPARE(seen.Text, QString("믹싱될 파일을 선택해 주십시오"));
        QCOMPARE(seen.Meaning, QString("Please choose the files to mix."));
        // The standard buttons and the count are both checked, so a further button with a text of
        // its own would be noticed too.
        QCOMPARE(seen.Standard, QMessageBox::Ok);
        QCOMPARE(seen.Buttons.size(), 1);
    }

    void TheCompletionBoxHasNoIcon()
    {
        TMessageBoxDialogs dialogs;
        TBoxSeen seen;
        AnswerNextBox(seen, PressOk);
        dialogs.Completion(nullptr, "믹싱이 모두 끝났습니다!", "확인");
        QCOMPARE(seen.Icon, QMessageBox::NoIcon);
        QCOMPARE(seen.Caption, QString("확인"));
        QCOMPARE(seen.Meaning, QString("Mixing is all done."));
        QCOMPARE(seen.Standard, QMessageBox::Ok);
        QCOMPARE(seen.Buttons.size(), 1);
    }

    void TheErrorBoxIsCaptionedWithTheProgramsName_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("the system's reason as the detail") << "Permission denied";
        QTest::newRow("no reason, no detail") << "";
    }

    void TheErrorBoxIsCaptionedWithTheProgramsName()
    {
        QFETCH(QString, reason);
        TMessageBoxDialogs dialogs;
        TBoxSeen seen;
        AnswerNextBox(seen, PressOk);
        dialogs.Error(nullptr, "Cannot open file /x/a.lbm.", reason);
        QCOMPARE(seen.Icon, QMessageBox::Critical);
        QCOMPARE(seen.Caption, QString("GLIMPAK"));
        QCOMPARE(seen.Text, QString("Cannot open file /x/a.lbm."));
        // The number of buttons is not checked here: Qt adds one for opening the details when
        // there is a detail text, and that is not among the standard buttons.
        QCOMPARE(seen.Standard, QMessageBox::Ok);
        QCOMPARE(seen.Detail, reason);
        // Unlike the other boxes, the error box sets no informative text; its messages are in
        // English already.
        QCOMPARE(seen.Meaning, QString());
    }

    void TheConfirmationIsYesOnlyForYes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes clicked") << "yes" << true;
        QTest::newRow("No clicked") << "no" << false;
        QTest::newRow("Escape pressed") << "escape" << false;
        QTest::newRow("closed") << "close" << false;
    }

    void TheConfirmationIsYesOnlyForYes()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        TMessageBoxDialogs dialogs;
        TBoxSeen seen;
        // The choice is captured by value, because the lambda is copied into the timer's handler.
        // Escape and closing never touch a button directly; Confirm names No as its escape button,
        // so both count as No.
        AnswerNextBox(seen, [how](QMessageBox& box) {
            if (how == "yes")
                box.button(QMessageBox::Yes)->click();
            else if (how == "no")
                box.button(QMessageBox::No)->click();
            else if (how == "escape")
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        QCOMPARE(
            dialogs.Confirm(nullptr, "이미 파일이 존재합니다.\n/x/MixImage_1.dat을/를 \n덮어씌우시겠습니까?"),
            answer);
        QCOMPARE(seen.Icon, QMessageBox::Question);
        QCOMPARE(seen.Caption, QString("Confirm"));
        // Qt's own words for the user's language, Korean here.
        QCOMPARE(seen.Buttons, QStringList({"아니요(&N)", "예(&Y)"}));
        QCOMPARE(seen.Text, QString("이미 파일이 존재합니다.\n/x/MixImage_1.dat을/를 \n덮어씌우시겠습니까?"));
        // The path inside the Korean question has to be carried over into the English meaning.
        QCOMPARE(seen.Meaning, QString("The file /x/MixImage_1.dat already exists. Replace it?"));
    }

    // The last character decides, by its place relative to the full stop (0x2E). The slash, 0x2F,
    // comes just after it and gets a full stop; the exclamation mark (0x21), quote (0x27) and
    // closing parenthesis (0x29) come before it and do not.
    void AFullStopEndsMessagesThatEndInALetterOrDigit_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open file /x/a.lbm"
                                << "Cannot open file /x/a.lbm.";
        QTest::newRow("digit") << "Cannot create file /x/MixImage_2"
                               << "Cannot create file /x/MixImage_2.";
        QTest::newRow("already a full stop") << "Done."
                                             << "Done.";
        QTest::newRow("exclamation mark sorts before") << "Stop!"
                                                       << "Stop!";
        QTest::newRow("closing parenthesis sorts before") << "(x)"
                                                          << "(x)";
        QTest::newRow("quote sorts before") << "name 'x'"
                                            << "name 'x'";
        QTest::newRow("slash sorts after") << "folder /x/"
                                           << "folder /x/.";
        QTest::newRow("Korean sorts after") << "실패"
                                            << "실패.";
        // There is no last character to look at, so the text stays empty rather than becoming a
        // lone full stop.
        QTest::newRow("empty") << ""
                               << "";
    }

    void AFullStopEndsMessagesThatEndInALetterOrDigit()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    void AnExceptionFromAnyHandlerIsShownOnceAndTheLoopGoesOn()
    {
        // The recorder is shared by the tests in this program, so what earlier ones left is
        // cleared before the boxes are counted.
        TestDialogs().Reset();
        bool later = false;
        QTimer::singleShot(
            0, [] { throw TGlimpakError("Cannot open file /x/b.lbm", "No such file or directory"); });
        // Set after the throwing timer. It can only fire if the event loop outlives the exception.
        QTimer::singleShot(0, [&later] { later = true; });
        QTRY_VERIFY(later);
        // One exception gives one box, recorded here rather than shown, so nothing waits for a
        // click.
        QCOMPARE(TestDialogs().Shown.size(), 1);
        QCOMPARE(TestDialogs().Shown[0].Kind, TRecordingDialogs::TKind::Error);
        // The text stays exactly the message; the reason goes into the detail.
        QCOMPARE(TestDialogs().Shown[0].Message, QString("Cannot open file /x/b.lbm."));
        QCOMPARE(TestDialogs().Shown[0].Detail, QString("No such file or directory"));
    }
};

GLIMPAK_WINDOW_TEST(TMessageBoxDialogsTest)
#include "MessageBoxDialogs_test.moc"
