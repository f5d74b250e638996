#include "Unit2.h"

#include "Bytes.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "Picture.h"
#include "Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

TProgress_Form::TProgress_Form(TVantrel_Form& mainForm)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FMainForm(mainForm)
{
    // No parent widget: the main window is disabled while this one is up,
    // and a disabled parent would disable its Cancel button too.
    setObjectName("Progress_Form");
    setWindowTitle("진행 상태");
    setFixedSize(281, 103);
    setFont(SansSerifFont(11));

    All_ProgressBar = new QProgressBar(this);
    All_ProgressBar->setObjectName("All_ProgressBar");
    All_ProgressBar->setGeometry(16, 8, 249, 25);
    All_ProgressBar->setRange(0, 100);
    All_ProgressBar->setTextVisible(false);

    All_Label = new QLabel(QString::fromUtf8("전체 진행 상태(전체 파일)") + QString(38, ' '), this);
    All_Label->setObjectName("All_Label");
    All_Label->setGeometry(16, 40, 304, 13);
    All_Label->setFont(GulimFont(13));

    Cancel_Button = new QPushButton("취    소", this);
    Cancel_Button->setObjectName("Cancel_Button");
    Cancel_Button->setGeometry(96, 64, 81, 25);
    Cancel_Button->setFont(GulimFont(13));
    connect(Cancel_Button, &QPushButton::clicked, this, &TProgress_Form::Cancel_ButtonClick);
}

void TProgress_Form::Cancel_ButtonClick()
{
    FMainForm.SetKeepRunning(false);
}

void TProgress_Form::closeEvent(QCloseEvent* event)
{
    if (!QCoreApplication::closingDown())
        event->ignore();
}

void TProgress_Form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

TWindowRunHost::TWindowRunHost(TVantrel_Form& mainForm, TProgress_Form& progressForm,
                               TDialogs& dialogs)
    : FMainForm(mainForm), FProgressForm(progressForm), FDialogs(dialogs)
{
}

void TWindowRunHost::StartRun()
{
    FProgressForm.All_ProgressBar->setValue(0);
    FMainForm.SetKeepRunning(true);
}

void TWindowRunHost::ShowWarning(const std::string& message, const std::string& caption)
{
    FDialogs.Warning(&FMainForm, FromBytes(message), FromBytes(caption));
}

bool TWindowRunHost::ConfirmOverwrite(const std::string& message)
{
    return FDialogs.Confirm(&FMainForm, FromBytes(message));
}

void TWindowRunHost::BeginFile()
{
    FMainForm.setEnabled(false);
    ShowProgressForm();
    QCoreApplication::processEvents();
}

void TWindowRunHost::ShowProgressForm()
{
    if (FProgressForm.isVisible() && !FProgressForm.isMinimized())
        return;
    // A window manager may offer a minimise box although the window asks
    // for none, and may take the main window down with it: both come back
    // before the next file.
    if (FProgressForm.isVisible()) {
        ShowInFront(FMainForm);
        ShowInFront(FProgressForm);
        return;
    }
    QRect place(QPoint(0, 0), FProgressForm.size());
    place.moveCenter(FMainForm.geometry().center());
    FProgressForm.setGeometry(place);
    // Kept in front of the main window by the window manager.
    FProgressForm.winId();
    FProgressForm.windowHandle()->setTransientParent(FMainForm.windowHandle());
    // A window minimised when it was hidden would come back minimised.
    ShowInFront(FProgressForm);
}

void TWindowRunHost::ShowInFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

bool TWindowRunHost::KeepRunning()
{
    return FMainForm.KeepRunning();
}

void TWindowRunHost::ReportProgress(int percent)
{
    FProgressForm.All_ProgressBar->setValue(percent);
}

void TWindowRunHost::FinishRun(bool listWasFilled)
{
    // Whatever became of the progress window, the main window is in sight
    // before the message that belongs to it.
    ReturnToRest();
    FMainForm.RescanSource();
    FMainForm.ClearMixList();
    // A program quitting on a signal waits for no one to read the message.
    if (listWasFilled && !FMainForm.QuitPending())
        FDialogs.Completion(&FMainForm, "믹싱이 모두 끝났습니다!", "확인");
    ShowInFront(FMainForm);
    FMainForm.MixListPacked();
}

void TWindowRunHost::RunFailed()
{
    ReturnToRest();
    // Quitting stops the error box from waiting for anyone too.
    FMainForm.QuitIfAsked();
}

void TWindowRunHost::ReturnToRest()
{
    FProgressForm.hide();
    FMainForm.setEnabled(true);
    ShowInFront(FMainForm);
}
