#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

// What the window reads of the files it shows (pictures, first bytes,
// times) is read on worker threads, never on the window's own: a file on a
// mount that no longer answers holds up a worker, not the window. The window
// waits for a read only a few milliseconds a turn; a read that is not back
// by then lands later and is told by Landed. One that is not back within
// LimitMs is given up on, its worker left to itself.
class TFileReads : public QObject {
    Q_OBJECT

public:
    static constexpr int LimitMs = 2000;
    // How long the window waits for a read, well below a pause one would see.
    static constexpr int WaitMs = 40;

    using TWork = std::function<QVariant()>;
    struct TResult {
        enum TState { Reading, Done, NoAnswer } State = Reading;
        QVariant Value;
    };

    explicit TFileReads(QObject* parent = nullptr);

    // The work's value once it is done; keyed, so that a work is done once
    // until Forget.
    TResult Get(const std::string& key, TWork work);
    // The files may have changed: every value is read again when next asked.
    void Forget();

signals:
    void Landed();

private:
    struct TRead;
    void StartWaiting();
    void Check();
    // Takes note of the reads done or given up on; whether any had not been told.
    bool Reap();
    bool WaitFor(TRead& read);
    static TResult ResultOf(TRead& read);

    std::map<std::string, std::shared_ptr<TRead>> FReads;
    std::deque<std::shared_ptr<TRead>> FQueued;
    int FRunning = 0;
    QTimer FPoll;
    bool FMissedThisTurn = false;
    bool FLandedUntold = false;
    bool FTurnResetPosted = false;
};
