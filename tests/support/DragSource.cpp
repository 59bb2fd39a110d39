// A drag source for end-to-end tests of drops from another program: a window "Drag Source" that starts
// a drag of the files named on its command line (as file URLs) when the mouse is pressed in it, and
// prints how each drag ended ("drag ended: copy", "drag ended: none") on standard output.
// QDrag::exec returns as soon as the drop message is sent, before the target has asked for the data
// (the XdndSelection conversion): the program must keep running and serving its event loop after it,
// or the target receives the formats with empty data.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

namespace {

class DragSourceWindow : public QLabel {
 public:
  explicit DragSourceWindow(QList<QUrl> urls) : urls_(std::move(urls)) {
    setWindowTitle(QStringLiteral("Drag Source"));
    setText(QStringLiteral("Press to drag %1 file(s)").arg(urls_.size()));
    setAlignment(Qt::AlignCenter);
    resize(240, 160);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls(urls_);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    std::printf("drag ended: %s\n", action == Qt::CopyAction   ? "copy"
                                    : action == Qt::MoveAction ? "move"
                                    : action == Qt::LinkAction ? "link"
                                                               : "none");
    std::fflush(stdout);
  }

 private:
  QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QList<QUrl> urls;
  for (const QString& file : app.arguments().mid(1)) urls << QUrl::fromLocalFile(file);
  DragSourceWindow window(urls);
  window.show();
  return app.exec();
}
