#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "editor/batch/BatchForm.h"
#include "editor/batch/BatchProcessForm.h"
#include "editor/document/MDIChild.h"
#include "editor/frame/MainForm.h"
#include "editor/options/OptionsForm.h"
#include "platform/imaging/Imaging.h"
#include "platform/sys/FormatSettings.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestPictures.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor {
namespace {

using namespace batch;

QByteArray Hash(const QString& path) { return QCryptographicHash::hash(test::readAll(path), QCryptographicHash::Sha256); }

QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

TEST(BatchFormTest, ControlsCaptionsAndDefaults) {
  SetDecimalSeparator(".");
  TBatchForm form;
  EXPECT_EQ(form.windowTitle(), "Batch");
  EXPECT_LE(form.maximumWidth(), 764);
  EXPECT_EQ(form.GoWithRadioGroup->ItemIndex(), 0);
  EXPECT_EQ(form.GoWithRadioGroup->ItemText(1), "Actions+Converting");
  EXPECT_EQ(Items(form.ActionComboBox1), ActionKindNames());
  EXPECT_EQ(form.ActionComboBox1->currentIndex(), -1);
  EXPECT_EQ(form.ActionComboBox1->toolTip(), "Action selection");
  EXPECT_EQ(form.AddToListButton->toolTip(), "Add to Action List");
  EXPECT_EQ(Items(form.SourceComboBox1), QStringList({"Opened Files", "Folder", "Favorites"}));
  EXPECT_EQ(form.BrowseButton1->text(), "Browse");
  EXPECT_EQ(form.ReloadFolder1->text(), "Reload");
  EXPECT_FALSE(form.ReloadFolder1->isEnabled());
  EXPECT_EQ(form.SameasSource1->text(), "Same as Source");
  EXPECT_FALSE(form.DestinationGroup->isEnabled());
  EXPECT_EQ(form.cmbOutputTypeFilter->currentText(), "Bitmap files (*.bmp)");
  EXPECT_EQ(form.cmbOutputTypeFilter->itemText(8), "PDF Files (*.pdf)");
  EXPECT_EQ(form.KeepOriginalFile->text(), "Keep Original File");
  EXPECT_FALSE(form.KeepOriginalFile->isChecked());
  EXPECT_EQ(form.cmbTIFF_Compression->currentText(), "TIFF_LZW");
  EXPECT_EQ(form.cmbPNG_Compression->currentText(), "5");
  EXPECT_EQ(form.cmbJPEG_Quality->currentText(), "90");
  EXPECT_EQ(form.cmbJPEG_Quality->count(), 25);
  EXPECT_EQ(form.cmbBMP_Compression->currentText(), "UNCOMPRESSED");
  EXPECT_EQ(form.cmbPCX_Compression->currentText(), "RLE");
  EXPECT_EQ(form.cmbPDF_Compression->currentText(), "PDF_LZW");
  EXPECT_EQ(form.OkButton->text(), "&Ok");
  EXPECT_FALSE(form.OkButton->isEnabled());
  EXPECT_TRUE(form.Memo1->toPlainText().startsWith("Note! Some conversions may require an update of metadata "));
  EXPECT_TRUE(form.Memo1->toPlainText().endsWith("Image & EXIF Orientation."));
  // parameters
  EXPECT_EQ(form.edtWidth->text(), "800");
  EXPECT_EQ(form.edtHeight->text(), "600");
  EXPECT_FALSE(form.edtHeight->isEnabled());
  EXPECT_FALSE(form.ComboBox3->isEnabled());
  EXPECT_EQ(form.UpDown1->singleStep(), 2);
  EXPECT_EQ(form.UpDown1->maximum(), 25000);
  EXPECT_TRUE(form.cbAspectRatio->isChecked());
  EXPECT_TRUE(form.CheckBoxWidth->isChecked());
  EXPECT_EQ(form.BrightnessRadioGroup->ItemIndex(), 2);
  EXPECT_EQ(form.Edit1->text(), "50");
  EXPECT_EQ(form.UpDownAmount->singleStep(), 10);
  EXPECT_EQ(form.GammaValue->text(), "1");
  EXPECT_TRUE(form.BlurRadioButton->isChecked());
  EXPECT_EQ(form.BlurValue->text(), "4");
  EXPECT_EQ(form.WindowSizeValue->text(), "4");
  EXPECT_EQ(form.TrackBar3->minimum(), -180);
  EXPECT_EQ(form.cmbOutputColor->currentText(), "True Color");
  EXPECT_EQ(form.TransformationRadioGroup->ItemText(form.TransformationRadioGroup->ItemIndex()),
            "Rotate image 180 degrees.");
  EXPECT_EQ(form.CopyMarkersRadioGroup->ItemIndex(), 2);
  EXPECT_TRUE(form.CheckBoxKeeporiginalimage->isChecked());
  EXPECT_EQ(form.CheckBoxKeepmodifieddatetime->text(), "Keep modified date && time");
  EXPECT_EQ(form.MetadataRadioGroup->ItemIndex(), -1);
  EXPECT_EQ(form.MetadataRadioGroup->ItemText(7), "Update EXIF Thumbnail && EXIF Orientation");

  // Each showing puts the units back to "pixels" and the filter to "Bicubic".
  form.ComboBox2->setCurrentIndex(0);
  form.ComboBox3->setCurrentIndex(0);
  form.cmbFilter->setCurrentIndex(0);
  form.FormShow();
  EXPECT_EQ(form.ComboBox2->currentText(), "pixels");
  EXPECT_EQ(form.ComboBox3->currentText(), "pixels");
  EXPECT_EQ(form.cmbFilter->currentText(), "Bicubic");
}

TEST(BatchFormTest, HandlersOfTheParameterControls) {
  SetDecimalSeparator(".");
  TBatchForm form;
  form.show();
  form.TrackBar1->setValue(25);
  EXPECT_EQ(form.GammaValue->text(), "2.5");
  for (QCheckBox* box : {form.GammaRedChannel, form.GammaGreenChannel, form.GammaBlueChannel}) box->click();
  EXPECT_TRUE(form.GammaRedChannel->isChecked() && form.GammaGreenChannel->isChecked() &&
              form.GammaBlueChannel->isChecked());

  form.edtWidth->clear();
  form.edtWidth->setFocus();
  QTest::keyClicks(form.edtWidth, "1a2-3 .4");
  QTest::keyClick(form.edtWidth, Qt::Key_Backspace);
  EXPECT_EQ(form.edtWidth->text(), "123");

  form.cbAspectRatio->click();  // off: both sides free, the side boxes off and disabled
  EXPECT_TRUE(form.edtHeight->isEnabled());
  EXPECT_FALSE(form.CheckBoxWidth->isEnabled());
  EXPECT_FALSE(form.CheckBoxWidth->isChecked());
  form.cbAspectRatio->click();
  EXPECT_TRUE(form.CheckBoxWidth->isChecked());
  form.CheckBoxHeight->click();
  EXPECT_TRUE(form.edtHeight->isEnabled());
  EXPECT_FALSE(form.edtWidth->isEnabled());
  EXPECT_FALSE(form.CheckBoxWidth->isChecked());

  form.TransformationRadioGroup->Button(8)->click();
  EXPECT_TRUE(form.CheckBoxUpdateEXIF->isChecked());
  EXPECT_FALSE(form.CheckBoxUpdateEXIF->isEnabled());
  form.TransformationRadioGroup->Button(1)->click();
  EXPECT_TRUE(form.CheckBoxUpdateEXIF->isEnabled());

  // Only the chosen kind's group shows.
  form.ActionComboBox1->setCurrentIndex(int(TActionKind::HSL));
  form.ActionComboBox1Change();
  EXPECT_TRUE(form.HSLGroup->isVisible());
  EXPECT_FALSE(form.DimensionsGroup->isVisible());
  form.TrackBar4->setValue(-40);
  EXPECT_EQ(form.SaturationValue->text(), "-40");
}

TEST(BatchFormTest, ActionListLockAndOkRules) {
  TBatchForm form;
  int open = 0;
  form.openDocuments = [&] { return open; };
  form.show();
  const auto add = [&](TActionKind kind) {
    form.ActionComboBox1->setCurrentIndex(int(kind));
    form.AddToListButtonClick();
  };
  add(TActionKind::Sepia);
  form.GoWithRadioGroup->Button(1)->click();
  EXPECT_TRUE(form.DestinationGroup->isEnabled());
  add(TActionKind::LosslessTransform);
  ASSERT_EQ(form.ActionListJvListBox->count(), 1);
  EXPECT_EQ(form.ActionListJvListBox->item(0)->text(), "Lossless Transform");
  EXPECT_EQ(form.GoWithRadioGroup->ItemIndex(), 0);
  EXPECT_FALSE(form.GoWithRadioGroup->isEnabled());
  EXPECT_FALSE(form.AddToListButton->isEnabled());
  EXPECT_FALSE(form.DestinationGroup->isEnabled());
  form.ActionListJvListBox->item(0)->setSelected(true);
  form.RemoveFromListButtonClick();
  EXPECT_TRUE(form.GoWithRadioGroup->isEnabled());
  EXPECT_TRUE(form.AddToListButton->isEnabled());

  add(TActionKind::Metadata);
  add(TActionKind::AutoWhiteBalance);
  form.ActionComboBox1->setCurrentIndex(0);
  form.ActionListJvListBox->item(0)->setSelected(true);
  form.ActionListJvListBoxDblClick();
  EXPECT_TRUE(form.MetadataRadioGroup->isVisible());
  form.ActionListJvListBox->clearSelection();
  form.ActionListJvListBox->item(1)->setSelected(true);
  form.ActionListJvListBoxDblClick();
  EXPECT_EQ(form.ActionComboBox1->currentText(), "Auto White Balance");

  // "Converting" from the open documents: OK needs a document and a destination; typing the folder
  // does not count until another control is used.
  form.GoWithRadioGroup->Button(2)->click();
  form.SourceComboBox1->setCurrentIndex(0);
  form.SourceComboBox1Change();
  EXPECT_FALSE(form.SourceEdit->isVisible());
  // (its group is disabled in "Converting"; the box itself is enabled)
  EXPECT_FALSE(form.CheckBoxCloseafterTransform->testAttribute(Qt::WA_ForceDisabled));
  form.edtOutputFolder->setFocus();
  QTest::keyClicks(form.edtOutputFolder, "/tmp/out");
  EXPECT_FALSE(form.OkButton->isEnabled());
  open = 1;
  form.KeepOriginalFile->click();
  EXPECT_FALSE(form.OkButton->isEnabled());  // not a control that evaluates OK
  form.SameasSource1Click();
  EXPECT_EQ(form.edtOutputFolder->text(), "Same as Source");
  EXPECT_TRUE(form.edtOutputFolder->isReadOnly());
  EXPECT_TRUE(form.OkButton->isEnabled());
  open = 0;
  form.OkButtonStatus();
  EXPECT_FALSE(form.OkButton->isEnabled());

  // "Folder": the edit and Browse show, "Close after transform" is forced on.
  form.SourceComboBox1->setCurrentIndex(1);
  form.SourceComboBox1Change();
  EXPECT_TRUE(form.SourceEdit->isVisible());
  EXPECT_TRUE(form.CheckBoxCloseafterTransform->isChecked());
  EXPECT_TRUE(form.CheckBoxCloseafterTransform->testAttribute(Qt::WA_ForceDisabled));
}

class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::freshDir("editorbatch");
    settings = root + "/settings";
    source = root + "/source";
    output = root + "/output";
    QDir().mkpath(source);
    QDir().mkpath(output);
    const QSize sizes[] = {{40, 20}, {30, 30}, {16, 48}};
    for (int i = 0; i < 3; ++i) {
      QImage image(sizes[i], QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 6, 250 - y * 4, (x + y) * 3));
      const QString path = source + QString("/p%1.png").arg(i + 1);
      ASSERT_TRUE(image.save(path));
      files << path;
      hashes << Hash(path);
    }
    test::writeAll(source + "/notes.txt", "not a picture");
  }
  void TearDown() override {
    TMainForm::BatchDialogRunner() = savedRunner;
    TBatchForm::FolderChooser() = savedChooser;
    if (main) {
      for (TMDIChild* c : main->Documents()) c->Changed = false;
      main->close();
    }
    options.reset();
    main.reset();
  }
  TMainForm& Make() {
    main = std::make_unique<TMainForm>(QStringList{}, settings, root + "/local", root + "/bin", source);
    options = std::make_unique<TOptionsForm>(settings, TOptionsForm::Hooks{}, main.get());
    options->LaunchAsMaximized->setChecked(false);
    main->SetOptionsForm(options.get());
    main->show();
    return *main;
  }
  // Answers the dialog: Resize (width 10 pixels, aspect kept) and Grayscale, then PNG into output.
  void AnswerWithFolderJob() {
    TBatchForm::FolderChooser() = [this](QWidget*, const QString& caption) {
      return caption == "Browse for Source Folder" ? source : output;
    };
    TMainForm::BatchDialogRunner() = [this](QDialog* dialog) {
      auto* form = static_cast<TBatchForm*>(dialog);
      form->GoWithRadioGroup->Button(1)->click();
      for (TActionKind kind : {TActionKind::ResizeImage, TActionKind::Grayscale}) {
        form->ActionComboBox1->setCurrentIndex(int(kind));
        form->AddToListButtonClick();
      }
      form->edtWidth->setText("10");
      form->SourceComboBox1->setCurrentIndex(int(TSource::Folder));
      form->SourceComboBox1Change();
      form->BrowseButton1Click();
      form->BrowseButton2Click();
      form->cmbOutputTypeFilter->setCurrentIndex(2);
      okSeen = form->OkButton->isEnabled();
      return okSeen ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
  }

  QString root, settings, source, output;
  QStringList files;
  QList<QByteArray> hashes;
  bool okSeen = false;
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TOptionsForm> options;
  std::function<int(QDialog*)> savedRunner = TMainForm::BatchDialogRunner();
  std::function<QString(QWidget*, const QString&)> savedChooser = TBatchForm::FolderChooser();
};

TEST_F(BatchRunTest, FolderRunResizesGraysAndSavesEveryPictureAsPng) {
  TMainForm& m = Make();
  AnswerWithFolderJob();
  m.Batch1Click();
  ASSERT_TRUE(okSeen);
  const QSize expected[] = {{10, 5}, {10, 10}, {10, 30}};
  for (int i = 0; i < 3; ++i) {
    const QString out = output + QString("/p%1.png").arg(i + 1);
    const QImage image(out);
    ASSERT_FALSE(image.isNull()) << out.toStdString();
    EXPECT_EQ(image.size(), expected[i]);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = image.pixel(x, y);
        ASSERT_TRUE(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px)) << i << ": " << x << "," << y;
      }
    EXPECT_EQ(Hash(files[i]), hashes[i]) << "source changed";
  }
  EXPECT_EQ(QDir(output).entryList(QDir::Files | QDir::Hidden).size(), 3);
  EXPECT_EQ(m.DocumentCount(), 0);
  TBatchProcessForm* progress = BatchProcessForm(&m);
  EXPECT_EQ(progress->Panel1->text(), "3/3 done......Please wait...");
  EXPECT_EQ(progress->ProgressBar1->value(), progress->ProgressBar1->maximum());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(m.BatchIncNumbering, 1);
  EXPECT_FALSE(QFileInfo::exists(settings + "/EditorFiles.txt"));

  // Shown again without Reload: the list is empty and the run has no files.
  TMainForm::BatchDialogRunner() = [](QDialog*) { return int(QDialog::Accepted); };
  QDir(output).removeRecursively();
  QDir().mkpath(output);
  m.Batch1Click();
  EXPECT_TRUE(QDir(output).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_EQ(m.BatchIncNumbering, 2);
}

TEST_F(BatchRunTest, EscAfterTheFirstPictureStopsTheRunAndLeavesNoPartialFile) {
  TMainForm& m = Make();
  AnswerWithFolderJob();
  bool cancelled = false;
  QObject::connect(&m, &TMainForm::DocumentOpened, &m, [&] {
    if (!cancelled) m.CancelOpeningActionExecute(), cancelled = true;
  });
  m.Batch1Click();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(QDir(output).entryList(QDir::Files | QDir::Hidden), QStringList({"p1.png"}));
  EXPECT_EQ(QImage(output + "/p1.png").size(), QSize(10, 5));
  EXPECT_FALSE(m.CancelOpening);
  EXPECT_EQ(m.DocumentCount(), 0);
  EXPECT_EQ(BatchProcessForm(&m)->Panel1->text(), "3/3 done......Please wait...");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Hash(files[i]), hashes[i]);
}

TEST_F(BatchRunTest, OpenedFilesRotateTwiceStayOpenAndConvertingKeepsTheOriginal) {
  TMainForm& m = Make();
  TMDIChild* child = m.OpenDocument(files[0], false);
  m.EnableMainMenu();
  ASSERT_NE(child, nullptr);
  const QImage before = child->Document().Image();
  TMainForm::BatchDialogRunner() = [](QDialog* dialog) {
    auto* form = static_cast<TBatchForm*>(dialog);
    EXPECT_EQ(form->SourceComboBox1->currentText(), "Opened Files");  // preset by the frame
    form->GoWithRadioGroup->Button(0)->click();
    form->ActionListJvListBox->clear();
    for (int i = 0; i < 2; ++i) {
      form->ActionComboBox1->setCurrentIndex(int(TActionKind::RotateCW));
      form->AddToListButtonClick();
    }
    return form->OkButton->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  m.Batch1Click();
  ASSERT_EQ(m.DocumentCount(), 1);
  EXPECT_TRUE(child->Changed);
  EXPECT_EQ(child->Undo().UndoCount(), 2);
  const QImage turned = child->Document().Image();
  ASSERT_EQ(turned.size(), before.size());
  EXPECT_EQ(turned.pixel(0, 0), before.pixel(before.width() - 1, before.height() - 1));
  EXPECT_EQ(Hash(files[0]), hashes[0]);

  // "Converting" beside the source as PNG with "Keep Original File": p1.png exists, so the result is
  // the run number and "_" before the name; then every document is closed.
  TMainForm::BatchDialogRunner() = [](QDialog* dialog) {
    auto* form = static_cast<TBatchForm*>(dialog);
    form->GoWithRadioGroup->Button(2)->click();
    form->SameasSource1Click();
    form->cmbOutputTypeFilter->setCurrentIndex(2);
    form->KeepOriginalFile->setChecked(true);
    form->OkButtonStatus();
    return form->OkButton->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  m.Batch1Click();
  EXPECT_EQ(m.DocumentCount(), 0);
  const QImage saved(source + "/2_p1.png");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.pixel(0, 0), turned.pixel(0, 0));
  EXPECT_EQ(Hash(files[0]), hashes[0]);
}

TEST_F(BatchRunTest, LosslessTransformOfAnOpenJpegKeepsTheOriginalAndCaptionsTheStep) {
  const QString jpeg = source + "/photo.jpg";
  test::writeAll(jpeg, test::Jpeg(test::Quadrants(32, 16)));
  const QByteArray before = Hash(jpeg);
  TMainForm& m = Make();
  TMDIChild* child = m.OpenDocument(jpeg, false);
  m.EnableMainMenu();
  ASSERT_NE(child, nullptr);
  TMainForm::BatchDialogRunner() = [](QDialog* dialog) {
    auto* form = static_cast<TBatchForm*>(dialog);
    form->ActionComboBox1->setCurrentIndex(int(TActionKind::LosslessTransform));
    form->AddToListButtonClick();
    form->TransformationRadioGroup->Button(5)->click();  // 90 degrees clockwise
    return form->OkButton->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  m.Batch1Click();
  const QString result = source + "/photo_LosslessTransform.jpg";
  EXPECT_EQ(child->Path(), result);
  EXPECT_TRUE(child->Caption().startsWith(result + " - (16 x 32)")) << child->Caption().toStdString();
  EXPECT_EQ(QImage(result).size(), QSize(16, 32));
  EXPECT_EQ(child->Document().ImageSize(), QSize(16, 32));
  EXPECT_FALSE(child->Changed);
  ASSERT_EQ(child->Undo().UndoCount(), 1);
  EXPECT_EQ(child->Undo().UndoCaption(), "Lossless Transform0");
  EXPECT_EQ(Hash(jpeg), before);
}

}  // namespace
}  // namespace korvana::editor
