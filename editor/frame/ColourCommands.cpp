// The frame's colour and channel commands: the Adjustments submenu's colour operations, Calc Image
// Colors, Histogram, the channel splits into new documents, Swap Channels, and the transparency-colour
// picker with its tool. Each picture change runs in the image command frame (RunImageCommand).
// GUI thread only.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "editor/colour/ConvBWForm.h"
#include "editor/colour/HistogramForm.h"
#include "editor/colour/PickDialog.h"
#include "editor/core/ColourCommandRules.h"
#include "editor/document/MDIChild.h"
#include "editor/engine/previews/PreviewsDialog.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/view/EditorView.h"
#include "editor/frame/MainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

using namespace processing;

namespace {
// A dialog made on first use, owned by the frame and kept until exit; F1 opens the help.
template <class TForm>
TForm* KeptDialog(TMainForm* frame, TForm*& field, const std::function<void()>& help) {
  if (!field) {
    field = new TForm(frame);
    field->help = help;
  }
  return field;
}
}  // namespace

void TMainForm::BuildColourCommands() {
  using M = TMainForm;
  const auto call = [this](void (M::*handler)()) { return [this, handler] { (this->*handler)(); }; };
  Adjustments1 = EnsureSubmenu(Image1, "Adjustments1", "Adjustments", Image1->actions().value(0));
  std::vector<TCommandRow> rows = {
      Command(&ColorAdjust1, "ColorAdjust1", "Color &Adjust...", QKeySequence("Ctrl+B"), Adjustments1,
              call(&M::ColorAdjust1Click)),
      Command(&Autosharpness1, "Autosharpness1", "Auto Sharpness", QKeySequence("Ctrl+Shift+S"), Adjustments1,
              call(&M::Autosharpness1Click)),
      Command(&Autoequalize1, "Autoequalize1", "Auto Equalize", QKeySequence("Ctrl+Shift+E"), Adjustments1,
              call(&M::Autoequalize1Click)),
      Command(&AutoWhiteBalance1, "AutoWhiteBalance1", "Auto White Balance", QKeySequence("Ctrl+Shift+W"),
              Adjustments1, call(&M::AutoWhiteBalance1Click)),
      Command(&AutoWhiteBalanceGrayWorld1, "AutoWhiteBalanceGrayWorld1", "Auto White Balance (Gray World)",
              QKeySequence("Ctrl+Shift+G"), Adjustments1, call(&M::AutoWhiteBalanceGrayWorld1Click)),
      Command(&Autoluminosity1, "Autoluminosity1", "Auto Luminosity", QKeySequence("Ctrl+Shift+M"), Adjustments1,
              call(&M::Autoluminosity1Click)),
      Command(&Grayscale1, "Grayscale1", "&Gray Scale", QKeySequence("Ctrl+G"), Adjustments1,
              call(&M::Grayscale1Click)),
      Command(&Negative1, "Negative1", "&Negative", QKeySequence("Ctrl+I"), Adjustments1, call(&M::Negative1Click)),
      Command(&Reducecolors1, "Reducecolors1", "Reduce Colors", {}, Adjustments1, call(&M::Reducecolors1Click)),
      Command(&ConverttoBW1, "ConverttoBW1", "Convert to BW", QKeySequence("Ctrl+W"), Adjustments1,
              call(&M::ConverttoBW1Click)),
      Command(&ConverttoTruecolor1, "ConverttoTruecolor1", "Convert to True Color", QKeySequence("Ctrl+T"),
              Adjustments1, call(&M::ConverttoTruecolor1Click)),
      Command(&Calccolornumber1, "Calccolornumber1", "Calc Image Colors", {}, Image1, call(&M::Calccolornumber1Click)),
      Command(&Histogram1, "Histogram1", "&Histogram", QKeySequence("Ctrl+H"), Image1, call(&M::Histogram1Click)),
      Command(&GetHSVchannels1, "GetHSVchannels1", "Get HSV Channels", {}, Image1, call(&M::GetHSVchannels1Click)),
      Command(&GetRGBchannels1, "GetRGBchannels1", "Get RGB Channels", {}, Image1, call(&M::GetRGBchannels1Click)),
  };
  AddCommands(this, rows);
  SwapChannels1 = Image1->addMenu("Swap Channels");
  SwapChannels1->setObjectName("SwapChannels1");
  SwapChannelActions.clear();
  std::vector<TCommandRow> swaps;
  for (int i = 0; i < SwapChannelItems().size(); ++i)
    swaps.push_back(Command(nullptr, SwapChannelItems()[i].name, SwapChannelItems()[i].caption, {}, SwapChannels1,
                            [this, i] { SwapChannelsClick(i); }));
  AddCommands(this, swaps);
  SwapChannelActions = SwapChannels1->actions();
  // The shortcuts work while the menus are closed.
  for (const TCommandRow& row : rows) addAction(*row.field);
}

// --- commands that run the whole frame

void TMainForm::Autosharpness1Click() {
  RunImageCommand(PrepareImageCommand(), "Auto Sharpness", [](const QImage& in) { return AutoSharp(in, 68, 0.035); });
}

void TMainForm::Autoequalize1Click() {
  RunImageCommand(PrepareImageCommand(), "Auto Equalize", [](const QImage& in) { return HistAutoEqualize(in); });
}

void TMainForm::AutoWhiteBalance1Click() {
  RunImageCommand(PrepareImageCommand(), "Auto White Balance",
                  [](const QImage& in) { return WhiteBalance_AutoWhite(in); });
}

void TMainForm::AutoWhiteBalanceGrayWorld1Click() {
  RunImageCommand(PrepareImageCommand(), "Auto White Balance (Gray World)",
                  [](const QImage& in) { return WhiteBalance_GrayWorld(in); });
}

void TMainForm::Grayscale1Click() {
  RunImageCommand(PrepareImageCommand(), "Gray Scale", [](const QImage& in) { return ConvertToGray(in); });
}

void TMainForm::ConverttoTruecolor1Click() {
  RunImageCommand(PrepareImageCommand(), "Convert To True Color", [](const QImage& in) { return ConvertTo24Bit(in); });
}

void TMainForm::Autoluminosity1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child || IsBlank(child->Document().Image())) return;
  RunImageCommand(PrepareImageCommand(), "Auto Luminosity", [](const QImage& in) { return AdjustGainOffset(in); });
}

void TMainForm::Negative1Click() {
  // The step keeps the processor's own caption, the operation's name.
  RunImageCommand(PrepareImageCommand(), "Negative", [](const QImage& in) { return Negative(in); });
}

void TMainForm::SwapChannelsClick(int index) {
  if (index < 0 || index >= SwapChannelItems().size()) return;
  const TSwapChannelItem& item = SwapChannelItems()[index];
  const QString format = QString::fromLatin1(item.format);
  RunImageCommand(PrepareImageCommand(), QString::fromLatin1(item.undoCaption),
                  [format](const QImage& in) { return DisposeChannels(in, format); });
}

// --- commands with their own variation

TfConvBW* TMainForm::ConvBWForm() { return KeptDialog(this, convBWForm_, [this] { OpenHelp(); }); }

void TMainForm::ConverttoBW1Click() {
  QPointer<TMDIChild> child = PrepareImageCommand();
  if (!child) return;
  TfConvBW* form = ConvBWForm();
  const bool ok = DialogRunner()(form);
  if (ok && child && child == ActiveDocument()) {
    if (form->DitheringIndex() == 0) {
      const TBWThreshold t = BWThreshold(form->ThresholdvalueButton->isChecked(), form->ThresholdvalueEdit->text());
      const int threshold = t.threshold;
      RunImageCommand(child, t.caption, [threshold](const QImage& in) { return ConvertToBWThreshold(in, threshold); });
    } else {
      RunImageCommand(child, kBWOrderedCaption, [](const QImage& in) { return ConvertToBWOrdered(in); });
    }
    return;
  }
  ProgressBar1->setValue(0);
  ProgressBar1->hide();
  if (child) child->Undo().ClearAllRedo();
  UpdateMenu();
}

void TMainForm::Reducecolors1Click() {
  if (!ActiveDocument()) return;
  Capture1->setEnabled(false);
  // Cancel and an empty entry both read as an empty text.
  const QString entry =
      InputChooser()(this, "Reduce Colors", "Insert colors of image:", QString()).value_or(QString());
  const int count = ReduceColorsCount(entry);
  RunImageCommand(PrepareImageCommand(), ReduceColorsCaption(count),
                  [count](const QImage& in) { return ConvertTo(in, count); });
  Capture1->setEnabled(true);
}

std::function<bool(QWidget*, const QImage&, QImage*, QString*)>& TMainForm::PreviewsRunner() {
  static std::function<bool(QWidget*, const QImage&, QImage*, QString*)> runner =
      [](QWidget* parent, const QImage& image, QImage* result, QString* caption) {
        const std::optional<previews::TPreviewResult> out =
            previews::DoPreviews(parent, image, previews::ColorAdjustPages());
        if (!out) return false;
        *result = out->image;
        *caption = out->caption;
        return true;
      };
  return runner;
}

void TMainForm::ColorAdjust1Click() {
  QPointer<TMDIChild> child = ActiveDocument();
  if (!child) return;
  Capture1->setEnabled(false);
  TDocument& doc = child->Document();
  for (TLayer& layer : doc.Layers()) layer.selected = false;
  doc.SetCurrentLayer(0);
  QImage result;
  QString caption;
  // The dialog hands back exactly the pixels it previewed; the step takes the page's title.
  if (PreviewsRunner()(this, doc.Image(), &result, &caption) && child && child == ActiveDocument() &&
      child->SaveUndo(caption)) {
    const QSize before = doc.ImageSize();
    doc.SetImage(result);
    if (doc.ImageSize() != before) doc.Selection().Reset(doc.ImageSize());
    child->ImageChanged();
    child->UpdateCaption();
  }
  if (child) child->Undo().ClearAllRedo();
  UpdateMenu();
  ApplyEnablingTable();
  Capture1->setEnabled(true);
}

void TMainForm::Calccolornumber1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  Capture1->setEnabled(false);
  ShowMessage(this, ColourCountMessage(CalcImageNumColors(child->Document().Image())), MessageKind::Plain, ButtonOK);
  Capture1->setEnabled(true);
}

TfHistogram* TMainForm::HistogramForm() { return KeptDialog(this, histogramForm_, [this] { OpenHelp(); }); }

void TMainForm::Histogram1Click() {
  TMDIChild* child = ActiveDocument();
  if (!child) return;
  TfHistogram* form = HistogramForm();
  form->Attach(child->Document().Image());
  DialogRunner()(form);
}

namespace {

// Get HSV Channels and Get RGB Channels: three new documents named after the planes, each holding one
// plane of the active document's background picture; no undo step anywhere.
void SplitChannels(TMainForm& frame, const QStringList& names, TChannels (*split)(const QImage&), bool redAt100) {
  TMDIChild* source = frame.ActiveDocument();
  if (!source) return;
  frame.Capture1->setEnabled(false);
  QList<QPointer<TMDIChild>> planes;
  for (const QString& name : names) planes << frame.OpenDocument(name, true);
  frame.ProgressBar1->show();
  source->Document().SetCurrentLayer(0);
  const TChannels out = split(source->Document().Image());
  const QImage images[] = {out.first, out.second, out.third};
  for (int i = 0; i < planes.size(); ++i) {
    TMDIChild* child = planes[i];
    if (!child) continue;
    child->ImageEnView1->lockPaint();
    child->Document().SetImage(images[i]);
    child->Document().Selection().Reset(child->Document().ImageSize());
    child->Undo().ClearAllUndo();
    child->Undo().ClearAllRedo();
    child->ImageEnView1->unlockPaint();
    child->ImageChanged();
    child->UpdateCaption();
  }
  frame.ProgressBar1->setValue(0);
  frame.ProgressBar1->hide();
  frame.EnableMainMenu();
  frame.Capture1->setEnabled(true);
  if (redAt100 && planes[0]) planes[0]->ImageEnView1->setZoom(100);
  frame.ActiveFormChange();
}

}  // namespace

void TMainForm::GetHSVchannels1Click() {
  SplitChannels(*this, {"Hue", "Saturation", "Value"}, &GetHSVChannel, false);
}

void TMainForm::GetRGBchannels1Click() { SplitChannels(*this, {"Red", "Green", "Blue"}, &GetRGBChannel, true); }

// --- the transparency picker

TPickDialog* TMainForm::PickDialog() {
  if (pickDialog_) return pickDialog_;
  pickDialog_ = new TPickDialog(this);
  pickDialog_->onSet = [this] { SetTransparent(); };
  // The last colour a drag applied and where: a drag over pixels of one colour applies it once. Each
  // press starts a new drag.
  auto applied = std::make_shared<std::pair<QPointer<TMDIChild>, QRgb>>(nullptr, 0);
  const auto hook = [this, applied](TMDIChild* doc) {
    QPointer<TMDIChild> guard(doc);
    const auto pick = [this, guard, applied](QMouseEvent* event) {
      if (!guard || !pickDialog_ || !pickDialog_->isVisible()) return;
      const QPointF at = guard->ImageEnView1->viewToBitmap(event->position());
      const QImage& picture = guard->Document().Image();
      const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
      if (!picture.rect().contains(pixel)) return;
      const QRgb rgb = picture.pixel(pixel) | 0xFF000000u;
      pickDialog_->SetColour(QColor(rgb));
      if (!(event->buttons() & Qt::LeftButton) || guard != ActiveDocument()) return;
      if (applied->first == guard && applied->second == rgb) return;
      *applied = {guard, rgb};
      SetTransparent();
    };
    pickConnections_ << connect(doc->ImageEnView1, &ImageView::mouseMove, this,
                                [pick](QMouseEvent* event, bool*) { pick(event); });
    pickConnections_ << connect(doc->ImageEnView1, &ImageView::mouseDown, this, [pick, applied](QMouseEvent* event, bool*) {
      *applied = {nullptr, 0};
      pick(event);
    });
  };
  pickDialog_->onShow = [this, hook] {
    DisableMainMenu();
    for (const QMetaObject::Connection& c : pickConnections_) disconnect(c);
    pickConnections_.clear();
    for (TMDIChild* doc : Documents()) hook(doc);
  };
  // A document that opens while the picker shows (a hand-off list) is picked from too.
  connect(this, &TMainForm::DocumentOpened, pickDialog_, [this, hook](TMDIChild* doc) {
    if (pickDialog_->isVisible()) hook(doc);
  });
  pickDialog_->onClose = [this] {
    for (const QMetaObject::Connection& c : pickConnections_) disconnect(c);
    pickConnections_.clear();
    EnableMainMenu();
    MakeaRectangularSelectionButton->setChecked(true);
    MakeaRectangularSelectionButtonClick();
  };
  return pickDialog_;
}

void TMainForm::ShowPickDialog() {
  TPickDialog* dialog = PickDialog();
  dialog->show();
  dialog->raise();
}

void TMainForm::SetTransparent() {
  TMDIChild* child = ActiveDocument();
  if (!child || !pickDialog_) return;
  const QColor colour = pickDialog_->Colour();
  RunImageCommand(PrepareImageCommand(), "Pick transparency color",
                  [colour](const QImage& in) { return SetTransparentColors(in, colour, colour, 0); });
}

}  // namespace korvana::editor
