// Every page of the dialog at its designed size, in the system look and in the dark styles: each
// caption and control gets at least the room it asks for, lies inside its page, and its text
// contrasts with the background it is drawn on. With KORVANA_SCREENSHOT_DIR set, each page is saved
// there as a PNG to be looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "platform/ui/Styles.h"
#include "viewer/options/tests/OptionsFixture.h"

using namespace korvana;
using namespace korvana::viewer;

namespace {

double Luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool InsideScrollArea(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<QScrollArea*>(p)) return true;
  return false;
}

}  // namespace

class OptionsPages : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { test::ClearSettings(); }
  void TearDown() override { korvana::SetStyle(0); }
};

TEST_P(OptionsPages, EveryControlIsReadable) {
  const int style = GetParam();
  ASSERT_TRUE(korvana::SetStyle(style));
  test::Viewer v;
  v->resize(408, 623);
  v->show();
  QApplication::processEvents();
  const QString shots = qEnvironmentVariable("KORVANA_SCREENSHOT_DIR");
  for (int page = 0; page < v->PageControl1->count(); ++page) {
    v->PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
    QWidget* sheet = v->PageControl1->widget(page);
    const std::string where = StyleNames()[style].toStdString() + " / " + v->PageControl1->tabText(page).toStdString();
    if (!shots.isEmpty()) {
      QDir().mkpath(shots);
      v->grab().save(QStringLiteral("%1/options-%2-page%3.png").arg(shots).arg(style).arg(page));
    }
    int checked = 0;
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(v.options.get())) continue;
      const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                        qobject_cast<QSpinBox*>(w) || qobject_cast<QSlider*>(w);
      if (!text || w->inherits("QToolButton")) continue;
      ++checked;
      const std::string name = where + " / " + w->objectName().toStdString() + " " + w->metaObject()->className();
      const QSize need = w->minimumSizeHint();
      EXPECT_GE(w->width(), need.width()) << name;
      EXPECT_GE(w->height(), need.height()) << name;
      if (!InsideScrollArea(w)) {
        const QRect inPage(w->mapTo(sheet, QPoint(0, 0)), w->size());
        EXPECT_TRUE(sheet->rect().contains(inPage)) << name;
      }
      const QPalette& p = w->palette();
      const QPalette::ColorGroup g = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
      if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
        // Check boxes and radio buttons draw their text on the page's background.
        const QColor background = qobject_cast<QPushButton*>(w) ? p.color(g, QPalette::Button) : p.color(g, QPalette::Window);
        const QColor fore = qobject_cast<QPushButton*>(w) ? p.color(g, QPalette::ButtonText) : p.color(g, QPalette::WindowText);
        // Disabled controls are greyed on purpose, but never vanish.
        EXPECT_GE(Contrast(fore, background), w->isEnabled() ? 4.5 : 1.3) << name;
      }
    }
    if (sheet != v->TabSheet7) {
      EXPECT_GT(checked, 0) << where;
    }
  }
  // The tab captions themselves.
  const QPalette& tabs = v->PageControl1->palette();
  EXPECT_GE(Contrast(tabs.color(QPalette::WindowText), tabs.color(QPalette::Window)), 4.5);
}

INSTANTIATE_TEST_SUITE_P(Styles, OptionsPages, ::testing::Range(0, 11));
