#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <stdexcept>

#include "editor/engine/previews/ProcessingRunner.h"
#include "editor/engine/processing/Colour.h"
#include "editor/engine/processing/tests/Fixtures.h"

namespace korvana::editor::previews {
namespace {

using processing::testing::Noise;
using processing::testing::SameBytes;
using TState = TProcessingOutcome::TState;

TEST(ProcessingRunner, SmallAndLargePicturesGiveTheOperationsResult) {
  const QImage img = Noise(40, 30);
  const auto small = RunProcessing(nullptr, "Negative", img, processing::Negative);
  ASSERT_EQ(small.state, TState::Done);
  EXPECT_TRUE(SameBytes(small.image, processing::Negative(img)));
  std::atomic<bool> offThread{false};
  const Qt::HANDLE gui = QThread::currentThreadId();
  const auto large = RunProcessing(nullptr, "Negative", img, [&](const QImage& i) {
    offThread = QThread::currentThreadId() != gui;
    return processing::Negative(i);
  }, 100);
  ASSERT_EQ(large.state, TState::Done);
  EXPECT_TRUE(offThread);
  EXPECT_TRUE(SameBytes(large.image, processing::Negative(img)));
}

TEST(ProcessingRunner, CancelReturnsAtOnceAndDropsTheResult) {
  const QImage img = Noise(40, 30);
  std::atomic<bool> release{false};
  QObject guard;  // ends the timer below with the test
  QTimer::singleShot(10000, &guard, [&] { release = true; });  // never hang the test
  QTimer::singleShot(400, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QProgressDialog*>(w)) Q_EMIT p->canceled();  // as its Cancel button does
  });
  const auto out = RunProcessing(nullptr, "Blur", img, [&](const QImage& i) {
    while (!release) QThread::msleep(5);
    return processing::Negative(i);
  }, 100);
  release = true;
  EXPECT_EQ(out.state, TState::Cancelled);
  EXPECT_TRUE(out.image.isNull());
  QThreadPool::globalInstance()->waitForDone();
}

TEST(ProcessingRunner, AFailingOperationGivesAMessage) {
  const auto out = RunProcessing(nullptr, "Blur", Noise(4, 4), [](const QImage&) -> QImage {
    throw std::runtime_error("out of memory");
  });
  EXPECT_EQ(out.state, TState::Failed);
  EXPECT_EQ(out.error, "out of memory");
  EXPECT_TRUE(out.image.isNull());
}

}  // namespace
}  // namespace korvana::editor::previews
