// Stands in for a file manager in the real-input tests: a window titled
// "file source" from which a press and a move drag the files named on the
// command line, as file URLs, offering copy and move (with --move-only,
// move alone, as some programs do). Each drag's outcome is printed:
// "dropped: copy", "dropped: move" or "dropped: none".
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class TFileDragSource : public QWidget {
public:
    TFileDragSource(QList<QUrl> files, Qt::DropActions offered) : FFiles(std::move(files)), FOffered(offered)
    {
        setWindowTitle("file source");
        resize(200, 150);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || FDragging)
            return;
        FDragging = true;
        auto* drag = new QDrag(this);
        auto* files = new QMimeData;
        files->setUrls(FFiles);
        drag->setMimeData(files);
        const Qt::DropAction done = drag->exec(FOffered);
        std::printf("dropped: %s\n", done == Qt::CopyAction   ? "copy"
                                     : done == Qt::MoveAction ? "move"
                                                              : "none");
        std::fflush(stdout);
        FDragging = false;
    }

private:
    QList<QUrl> FFiles;
    Qt::DropActions FOffered;
    bool FDragging = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QList<QUrl> files;
    Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--move-only")
            offered = Qt::MoveAction;
        else
            files << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    }
    TFileDragSource window(files, offered);
    window.move(0, 0);
    window.show();
    return application.exec();
}
