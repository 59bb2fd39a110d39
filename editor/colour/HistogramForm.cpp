#include "editor/colour/HistogramForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/core/ColourCommandRules.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Widgets.h"
#include "shared/windows/HistogramBox.h"

namespace korvana::editor {

TfHistogram::TfHistogram(QWidget* parent)
    : QDialog(parent), kinds_(kHistGray | kHistRed | kHistGreen | kHistBlue) {
  setObjectName("fHistogram");
  setWindowTitle("Histogram");
  HistogramBox1 = new THistogramBox(this);
  HistogramBox1->setObjectName("HistogramBox1");
  HistogramBox1->setMinimumSize(280, 160);
  HistogramBox1->SetColors(QColor(0xC0, 0xC0, 0xC0), Qt::black);  // silver
  ChannelComboBox = new QComboBox(this);
  ChannelComboBox->setObjectName("ChannelComboBox");
  ChannelComboBox->addItems({"RGB (Gray)", "Red", "Green", "Blue", "All"});
  StyleComboBox = new QComboBox(this);
  StyleComboBox->setObjectName("StyleComboBox");
  StyleComboBox->addItems({"Bars", "Lines", "Filled Lines"});
  connect(ChannelComboBox, &QComboBox::activated, this, &TfHistogram::ChannelComboBoxChange);
  connect(StyleComboBox, &QComboBox::activated, this, &TfHistogram::StyleComboBoxChange);
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* row = new QHBoxLayout;
  row->addWidget(ChannelComboBox);
  row->addWidget(StyleComboBox);
  row->addStretch(1);
  row->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(HistogramBox1, 1);
  layout->addLayout(row);
  AddHelpKey(this, &help);
}

void TfHistogram::Attach(const QImage& picture) { HistogramBox1->SetHistogram(ComputeHistogram(picture)); }

void TfHistogram::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfHistogram::FormShow() {
  if (ActiveStyleName() != QLatin1String("Windows")) {
    const StyleColors colours = ActiveStyleColors();
    HistogramBox1->SetColors(colours.generalBackground, colours.labelNormalText);
  }
  ChannelComboBox->setCurrentIndex(4);
  ChannelComboBoxChange();
  StyleComboBox->setCurrentIndex(1);
  StyleComboBoxChange();
  HistogramBox1->update();
}

void TfHistogram::ChannelComboBoxChange() {
  kinds_ = HistogramKindsAfterChoice(ChannelComboBox->currentIndex(), kinds_);
  // The box's channels: 0 red, 1 green, 2 blue, 3 gray.
  HistogramBox1->SetChannels({bool(kinds_ & kHistRed), bool(kinds_ & kHistGreen), bool(kinds_ & kHistBlue),
                              bool(kinds_ & kHistGray)});
}

void TfHistogram::StyleComboBoxChange() {
  HistogramBox1->SetStyle(THistogramBox::Style(std::clamp(StyleComboBox->currentIndex(), 0, 2)));
}

}  // namespace korvana::editor
