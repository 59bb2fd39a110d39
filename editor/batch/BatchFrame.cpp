// The frame's batch run: File > "Automate" > "Batch..". Shows the batch dialog and carries the job
// out on the GUI thread, processing pending events between pictures so that the progress window
// repaints and Esc is seen. The work on each picture and the output rules are in core/BatchJob.h.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

#include "editor/batch/BatchForm.h"
#include "editor/batch/BatchProcessForm.h"
#include "editor/document/MDIChild.h"
#include "editor/frame/MainForm.h"
#include "shared/lists/HandOffList.h"

namespace korvana::editor {

using namespace batch;

namespace {

QMdiSubWindow* WindowOf(QMdiArea* area, TMDIChild* child) {
  for (QMdiSubWindow* w : area->subWindowList())
    if (w->widget() == child) return w;
  return nullptr;
}

}  // namespace

TBatchForm* TMainForm::BatchDialog() {
  TBatchForm* form = BatchForm(this);
  form->Pictures = &Pictures;
  form->BatchIncNumbering = &BatchIncNumbering;
  form->openDocuments = [this] { return DocumentCount(); };
  if (!form->viewerHelp)
    if (QAction* help = findChild<QAction*>("ViewerHelp1")) form->viewerHelp = [help] { help->trigger(); };
  return form;
}

void TMainForm::PresetBatchSource() {
  TBatchForm* form = BatchDialog();
  const TSource source = DocumentCount() > 0 ? TSource::OpenedFiles
                         : form->SourceEdit->text().contains(".vfl", Qt::CaseInsensitive) ? TSource::Favorites
                                                                                          : TSource::Folder;
  form->SourceComboBox1->setCurrentIndex(int(source));
  form->SourceComboBox1Change();
}

bool TMainForm::RunBatchOnOpenDocuments(const TBatchJob& job, const QList<TMDIChild*>& documents, QString* error) {
  // Actions: each entry over every document before the next entry starts.
  if (ActionsApply(job.goWith)) {
    for (const QString& entry : job.actions) {
      TBatchJob one = job;
      one.actions = {entry};
      for (TMDIChild* child : documents) {
        if (QMdiSubWindow* w = WindowOf(MdiArea, child)) MdiArea->setActiveSubWindow(w);
        TDocument& doc = child->Document();
        doc.MergeAll();
        TPicture picture{doc.Image(), doc.Page(doc.CurrentPage()).params};
        bool thumbnail = false;
        // A lossless step is captioned with the number of steps the document had before it.
        const auto undo = [child](const QString& caption) {
          return child->SaveUndo(caption == "Lossless Transform" ? caption + QString::number(child->Undo().UndoCount())
                                                                 : caption);
        };
        if (!ApplyActions(one, child->Path(), &picture, undo, &thumbnail, error)) return false;
        if (thumbnail) child->setProperty("korvanaBatchThumbnail", true);
        if (picture.image.cacheKey() != doc.Image().cacheKey()) {
          doc.SetImage(picture.image);
          doc.Page(doc.CurrentPage()).params = picture.params;
          doc.Selection().Reset(doc.ImageSize());
          child->ImageChanged();
          child->UpdateCaption();
        }
        if (ActionKindIndex(entry) == int(TActionKind::LosslessTransform)) {
          const QString suffix = QFileInfo(child->Path()).suffix().trimmed().toLower();
          if (suffix == "jpg" || suffix == "jpeg" || suffix == "jpe")
            child->SetPath(LosslessResultPath(child->Path(), job.params.lossless.keepOriginal));
          child->UpdateCaption();
          child->Changed = false;
        }
        child->Undo().ClearAllRedo();
      }
    }
    UpdateMenu();
  }
  // Conversion: every document saved under the output rules.
  if (SavesResults(job.goWith)) {
    for (TMDIChild* child : documents) {
      if (QMdiSubWindow* w = WindowOf(MdiArea, child)) MdiArea->setActiveSubWindow(w);
      ProgressBar1->show();
      const QList<QImage> pages =
          child->IsMultiPage() ? child->PageImages() : QList<QImage>{child->Document().Composed()};
      QString written;
      const bool thumbnail = child->property("korvanaBatchThumbnail").toBool();
      const bool ok = SaveResult(pages, child->Path(), job, BatchIncNumbering, thumbnail, &written, error);
      ResetProgress();
      if (!ok) return false;
      child->SetPath(written);
      child->Changed = false;
      child->UpdateCaption();
      child->Undo().ClearAllRedo();
    }
  }
  return true;
}

void TMainForm::Batch1Click() {
  TBatchForm* form = BatchDialog();
  Pictures.clear();
  form->OkButtonStatus();
  if (BatchDialogRunner()(form) != QDialog::Accepted) return;
  ++BatchIncNumbering;
  const TBatchJob job = form->Job();
  const bool lossless = form->ActionComboBox1->currentText() == "Lossless Transform";
  QString error;

  if (job.source == TSource::OpenedFiles) {
    QApplication::processEvents();
    const bool ok = RunBatchOnOpenDocuments(job, Documents(), &error);
    QApplication::processEvents();
    if (!ok) {
      EnableMainMenu();
      return;
    }
    if (SavesResults(job.goWith)) CloseAll1Click();
    if (lossless && job.params.lossless.closeAfter) CloseAll1Click();
    return;
  }

  // The list goes through the hand-off file as every list of pictures that the Editor opens does.
  const QString listFile = QDir(settingsFolder_).filePath(kEditorHandOffFile);
  ParamFileNames = Pictures;
  if (WriteHandOffList(listFile, ParamFileNames)) {
    QStringList back;
    if (korvana::ReadHandOffList(listFile, &back)) ParamFileNames = back;
    QFile::remove(listFile);
  }
  if (ParamFileNames.isEmpty()) {
    Pictures.clear();
    return;
  }

  const bool perFile = SavesResults(job.goWith) || lossless;
  TBatchProcessForm* progress = BatchProcessForm(this);
  progress->cancelRequested = [this] { CancelOpeningActionExecute(); };
  const int n = int(ParamFileNames.size());
  if (perFile) {
    progress->ProgressBar1->setValue(0);
    progress->ProgressBar1->setMaximum(n);
    progress->Panel1->setText("......Please wait......");
    progress->ShowOver(this);
  }
  bool failed = false;
  for (int i = 1; i <= n && !failed; ++i) {
    TMDIChild* opened = nullptr;
    if (!CancelOpening) {
      QString openError;
      opened = OpenDocument(ParamFileNames[i - 1], false, &openError);
      if (opened && !openError.isEmpty()) failed = true;  // an unreadable file ends the run
    }
    QApplication::processEvents();
    if (!perFile || failed) continue;
    if (opened) {
      failed = !RunBatchOnOpenDocuments(job, {opened}, &error);
      QApplication::processEvents();
      if (failed) break;
      if (QMdiSubWindow* w = WindowOf(MdiArea, opened)) {
        opened->Changed = false;  // saved, or a lossless round that wrote the file itself
        MdiArea->setActiveSubWindow(w);
        FileCloseItemClick();
      }
    }
    progress->Panel1->setText(ProgressText(i, n));
    progress->ProgressBar1->setValue(i);
    QApplication::processEvents();
  }
  if (perFile) progress->hide();
  if (!failed && job.goWith == TGoWith::Actions && !lossless) failed = !RunBatchOnOpenDocuments(job, Documents(), &error);
  CancelOpening = false;
  if (!failed)
    if (TMDIChild* active = ActiveDocument()) {
      active->Undo().ClearAllUndo();
      active->Undo().ClearAllRedo();
    }
  UpdateMenu();
  ShowNavigatorForActiveChild();
  EnableMainMenu();
  ParamFileNames.clear();
  Pictures.clear();
}

std::function<int(QDialog*)>& TMainForm::BatchDialogRunner() {
  static std::function<int(QDialog*)> runner = [](QDialog* dialog) { return dialog->exec(); };
  return runner;
}

}  // namespace korvana::editor
