#include "editor/effects/MergeDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "editor/core/EffectsRules.h"
#include "platform/ui/Widgets.h"

namespace korvana::editor {

TfMergeDialog::TfMergeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("fMergeDialog");
  setWindowTitle("Merge...");
  SourceGroupBox = Named(new QGroupBox(" Source image ", this), "SourceGroupBox");
  SourceImageListBox = Named(new QListWidget(SourceGroupBox), "SourceImageListBox");
  SourceImageListBox->setMinimumWidth(260);
  (new QVBoxLayout(SourceGroupBox))->addWidget(SourceImageListBox);
  MergeGroupBox = Named(new QGroupBox(MergeGroupCaption(50), this), "MergeGroupBox");
  MergeTrackBar = Named(new QSlider(Qt::Vertical, MergeGroupBox), "MergeTrackBar");
  MergeTrackBar->setRange(0, 100);
  MergeTrackBar->setValue(50);
  // Position 0 at the top, as the percentage grows downwards from 100.
  MergeTrackBar->setInvertedAppearance(true);
  MergeTrackBar->setInvertedControls(true);
  MergeTrackBar->setTickInterval(5);
  MergeTrackBar->setTickPosition(QSlider::TicksBothSides);
  connect(MergeTrackBar, &QSlider::valueChanged, this, &TfMergeDialog::MergeTrackBarChange);
  auto* trackLayout = new QHBoxLayout(MergeGroupBox);
  trackLayout->addWidget(MergeTrackBar, 0, Qt::AlignHCenter);
  auto* groups = new QHBoxLayout;
  groups->addWidget(SourceGroupBox, 1);
  groups->addWidget(MergeGroupBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups, 1);
  const TDialogButtons buttons = AddDialogButtons(this, layout, "&Merge");
  MergeButton = buttons.ok;
  MergeButton->setObjectName("MergeButton");
  CancelButton = buttons.cancel;
  AddHelpKey(this, &help);
}

void TfMergeDialog::FormActivate() {
  SourceImageListBox->clear();
  if (!documentCaptions) return;
  for (const QString& caption : documentCaptions()) SourceImageListBox->addItem(MergeSourceItem(caption));
}

void TfMergeDialog::MergeTrackBarChange() { MergeGroupBox->setTitle(MergeGroupCaption(MergeTrackBar->value())); }

int TfMergeDialog::Percent() const { return MergePercent(MergeTrackBar->value()); }

}  // namespace korvana::editor
