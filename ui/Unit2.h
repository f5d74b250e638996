#pragma once

#include "ui/MinimiseTogether.h"
#include "core/PackRun.h"
#include "core/RunRows.h"
#include "core/RunHost.h"

#include <QElapsedTimer>
#include <QWidget>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class TDialogs;
class TOutputFolder;
class TVantrel_Form;

// The small window shown while a run works through its files. The user
// cannot close it; it goes away when the run ends.
class TProgress_Form : public QWidget {
    Q_OBJECT

public:
    explicit TProgress_Form(TVantrel_Form& mainForm);

    QProgressBar* All_ProgressBar;
    QLabel* All_Label;
    QPushButton* Cancel_Button;

    void Cancel_ButtonClick();
    // Ready for a run: Cancel offered, the label saying what the bar shows.
    void Reset();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TVantrel_Form& FMainForm;
};

// What the packing run asks of the windows.
class TWindowRunHost : public TRunHost {
public:
    TWindowRunHost(TVantrel_Form& mainForm, TProgress_Form& progressForm, TDialogs& dialogs);

    void StartRun() override;
    void ShowWarning(const std::string& message, const std::string& caption) override;
    bool ConfirmOverwrite(const std::string& message) override;
    void BeginFile() override;
    bool KeepRunning() override;
    void ReportProgress(int percent) override;
    void FinishRun(bool listWasFilled) override;
    void RunFailed() override;
    // Between the blocks of a long file, the windows paint, minimise and
    // come back, and hear Cancel, a close and signals.
    bool AbortRequested() override;
    // After a whole run, while it holds the folder: offers to remove the
    // chunks an earlier, longer run left above the new last one.
    void OfferLeftoverRemoval(TOutputFolder& output, const TRunSummary& summary, const TRunRows& sources);

private:
    // After a run, whether it ended or failed: the main window usable again,
    // in front, and the progress window gone.
    void ReturnToRest();
    void ShowProgressForm();
    // Shown, not minimised, raised and active.
    static void ShowInFront(QWidget& window);

    TVantrel_Form& FMainForm;
    TProgress_Form& FProgressForm;
    TDialogs& FDialogs;
    QElapsedTimer FPumpClock;
    TMinimiseTogether FMinimiseTogether;
};
