#pragma once

#include "core/RowList.h"
#include "core/SameVariables.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>

// Which rows of a list declare, in the loader text, the same variable as
// another row, worked out again after the rows change: at once for a short
// list, on a worker thread for a long one, so that the window never waits
// for a million names. The worker reads the list's settled rows; the list
// stops it before any change to them. Until it is done, the names the last
// census found colliding stay marked.
class TDeclarationMarks : public QObject {
    Q_OBJECT

public:
    // Shorter lists are worked out at once, in a few milliseconds.
    static constexpr std::size_t WorkerFrom = 20000;

    TDeclarationMarks(TRowList& list, QObject* parent);
    ~TDeclarationMarks() override;

    // Whether the settled row collides with another, as far as is known now;
    // sets the census going when the rows changed since the last one.
    bool Collides(std::size_t position);
    // The first other row declaring the same variable, exactly: waits for
    // the census when it is not done.
    std::optional<std::size_t> SameAs(std::size_t position);
    // Whether the marks are those of the rows as they are.
    bool Current() const { return FCurrent; }

signals:
    // A census from the worker has come in: the marks may have changed.
    void Landed();

private:
    void RowsWillChange();
    void StopWorker();
    void StartWorker();
    void WorkOutNow();
    void Land(TSameVariables same);
    std::string NameAt(std::size_t position) const;

    TRowList& FList;
    bool FCurrent = false;
    TSameVariables FSame;
    std::unordered_set<std::string> FCollidingNames;
    // Bumped by every change of the rows: a census of rows since changed
    // that arrives late is dropped.
    std::uint64_t FRevision = 0;
    std::thread FWorker;
    std::atomic<bool> FStop{false};
};
