#include "ui/Unit2.h"

#include "ui/Dialogs.h"
#include "ui/EngineTextShown.h"
#include "ui/Fonts.h"
#include "ui/LeftoverChunks.h"
#include "ui/Picture.h"
#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

TProgress_Form::TProgress_Form(TVantrel_Form& mainForm)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FMainForm(mainForm)
{
    // No parent widget: the main window is disabled while this one is up,
    // and a disabled parent would disable its Cancel button too.
    setObjectName("Progress_Form");
    setWindowTitle(tr("진행 상태"));
    // What a taskbar that cannot show the title shows.
    setWindowIconText("GLIMPAK");
    setFixedSize(281, 103);
    setFont(SansSerifFont(11));

    All_ProgressBar = new QProgressBar(this);
    All_ProgressBar->setObjectName("All_ProgressBar");
    All_ProgressBar->setGeometry(16, 8, 249, 25);
    All_ProgressBar->setRange(0, 100);
    All_ProgressBar->setTextVisible(false);

    All_Label = new QLabel(this);
    All_Label->setObjectName("All_Label");
    All_Label->setGeometry(16, 40, 304, 13);
    All_Label->setFont(GulimFont(13));

    Cancel_Button = new QPushButton(tr("취    소"), this);
    Cancel_Button->setObjectName("Cancel_Button");
    Cancel_Button->setGeometry(96, 64, 81, 25);
    Cancel_Button->setFont(GulimFont(13));
    connect(Cancel_Button, &QPushButton::clicked, this, &TProgress_Form::Cancel_ButtonClick);
    All_ProgressBar->setToolTip(tr("전체 진행 상태: overall progress, all files"));
    All_Label->setToolTip(tr("전체 진행 상태: overall progress, all files"));
    Cancel_Button->setToolTip(tr("취소: cancel after the file in hand"));
    Cancel_Button->setAccessibleName(tr("취소 (Cancel)"));
    All_ProgressBar->setAccessibleName(tr("전체 진행 상태 (Overall progress)"));
    Reset();
}

void TProgress_Form::Cancel_ButtonClick()
{
    FMainForm.SetKeepRunning(false);
    // The run stops after the file in hand, which may take a while: the
    // window says so rather than go on as if nothing was asked.
    Cancel_Button->setEnabled(false);
    All_Label->setText(tr("취소 중: 이 파일 다음에 멈춥니다 (cancelling)"));
}

void TProgress_Form::Reset()
{
    Cancel_Button->setEnabled(true);
    All_Label->setText(tr("전체 진행 상태(전체 파일)") + QString(38, ' '));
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

TWindowRunHost::TWindowRunHost(TVantrel_Form& mainForm, TProgress_Form& progressForm, TDialogs& dialogs)
    : FMainForm(mainForm), FProgressForm(progressForm), FDialogs(dialogs),
      FMinimiseTogether(mainForm, progressForm)
{
}

namespace {

// How long a long file may keep the windows from their events.
constexpr qint64 PumpIntervalMs = 20;

} // namespace

void TWindowRunHost::StartRun()
{
    FProgressForm.All_ProgressBar->setValue(0);
    FProgressForm.Reset();
    // A signal during the warning of an empty list is not forgotten.
    FMainForm.SetKeepRunning(!FMainForm.QuitPending());
}

void TWindowRunHost::ShowWarning(const std::string& message, const std::string& caption)
{
    FDialogs.Warning(&FMainForm, EngineTextShown(message), EngineTextShown(caption));
}

bool TWindowRunHost::ConfirmOverwrite(const std::string& message)
{
    // A program told to quit answers No, also to a question still to come.
    return !FMainForm.QuitPending() && FDialogs.Confirm(&FMainForm, EngineTextShown(message)) &&
           !FMainForm.QuitPending();
}

void TWindowRunHost::OfferLeftoverRemoval(TOutputFolder& output, const TRunSummary& summary,
                                          const TRunRows& sources)
{
    // A run cancelled, closed or told to quit asks nothing more, as
    // glimpak-pack prunes nothing after a signal.
    if (summary.Files == 0 || !FMainForm.FKeepRunning || FMainForm.QuitPending())
        return;
    ::OfferLeftoverRemoval(FDialogs, &FMainForm, output, summary.Chunks, sources);
}

void TWindowRunHost::BeginFile()
{
    FMainForm.setEnabled(false);
    ShowProgressForm();
    QCoreApplication::processEvents();
}

void TWindowRunHost::ShowProgressForm()
{
    // Once up, the window stays as the user leaves it, minimised too.
    if (FProgressForm.isVisible())
        return;
    QRect place(QPoint(0, 0), FProgressForm.size());
    place.moveCenter(FMainForm.geometry().center());
    FProgressForm.setGeometry(place);
    // Kept in front of the main window by the window manager.
    FProgressForm.winId();
    FProgressForm.windowHandle()->setTransientParent(FMainForm.windowHandle());
    if (FMainForm.isMinimized())
        FProgressForm.showMinimized();
    else
        ShowInFront(FProgressForm);
}

void TWindowRunHost::ShowInFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

bool TWindowRunHost::AbortRequested()
{
    if (!FPumpClock.isValid() || FPumpClock.elapsed() >= PumpIntervalMs) {
        QCoreApplication::processEvents();
        FPumpClock.start();
    }
    return FMainForm.AbortPending();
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
        FDialogs.Completion(&FMainForm,
                            QCoreApplication::translate("TWindowRunHost", "믹싱이 모두 끝났습니다!"),
                            QCoreApplication::translate("TWindowRunHost", "확인"));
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
