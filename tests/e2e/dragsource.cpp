// A drag source as a file manager is one: a small window which, when the
// mouse is pressed in it, drags the files named on its command line offering
// Move and Copy with Move as the default, prints the action the drop target
// chose ("move", "copy", "link" or "ignore") and, after a move, deletes the
// files as a source that moved them does. It stays two seconds more, as a
// file manager stays: the target reads the dropped data from it after the
// drag has returned. A web address goes as it is; with --text the names go
// as plain text alone, one a line, as a browser drags a selected address.
// Usage: dragsource [--text] FILE...|URL...
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

const char *actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::MoveAction: return "move";
    case Qt::CopyAction: return "copy";
    case Qt::LinkAction: return "link";
    default: return "ignore";
    }
}

class DragSource final : public QWidget
{
public:
    explicit DragSource(QStringList files) : m_files(std::move(files))
    {
        m_asText = !m_files.isEmpty() && m_files.first() == QLatin1StringView("--text");
        if (m_asText)
            m_files.removeFirst();
        setWindowTitle(QStringLiteral("Drag source"));
        resize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        QList<QUrl> urls;
        for (const QString &file : m_files)
            urls.append(file.startsWith(QLatin1StringView("http")) ? QUrl(file) : QUrl::fromLocalFile(file));
        auto *data = new QMimeData;
        if (m_asText)
            data->setText(m_files.join(QLatin1Char('\n')));
        else
            data->setUrls(urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        std::printf("%s\n", actionName(action));
        std::fflush(stdout);
        if (action == Qt::MoveAction) {
            for (const QString &file : m_files) {
                if (!file.startsWith(QLatin1StringView("http")))
                    QFile::remove(file);
            }
        }
        QTimer::singleShot(2000, qApp, &QApplication::quit);
    }

private:
    QStringList m_files;
    bool m_asText = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    DragSource source(QApplication::arguments().mid(1));
    source.move(900, 100);
    source.show();
    return app.exec();
}
