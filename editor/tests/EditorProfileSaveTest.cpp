// Saving a picture that had an embedded profile: the saved file shows the colours the opened one
// showed, whether colour management converted the document's pixels on opening or not.
#include <gtest/gtest.h>

#include <QFile>

#include "editor/document/MDIChild.h"
#include "editor/frame/MainForm.h"
#include "editor/tests/EditorFrameFixture.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/tests/ProfileFixtures.h"

namespace korvana::editor {
namespace {

constexpr QRgb kStored[4] = {0xFFD03010, 0xFF20C040, 0xFF3050E0, 0xFFB0B0B0};

class EditorProfileSaveTest : public EditorFrameFixture {
 protected:
  void SetUp() override { MakeFolders("editor-profile-save"); }
  void TearDown() override {
    EditorFrameFixture::TearDown();
    imaging::EnableCMS = cmsBefore;
  }
  bool cmsBefore = imaging::CmsEnabled();
};

int Distance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(EditorProfileSaveTest, SavedFileKeepsTheColoursTheDocumentShows) {
  const QByteArray icc = imaging::test::TableRgbProfile();
  const QString source = pictures + "/wide.jpg";
  {
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(imaging::test::RgbJpeg(kStored, 64, 48, icc));
  }
  TMainForm& m = Make();
  for (bool cms : {false, true}) {
    for (const char* ext : {"jpg", "png", "tif"}) {
      SCOPED_TRACE(std::string(cms ? "converted, " : "as stored, ") + ext);
      imaging::EnableCMS = cms;
      TMDIChild* child = m.OpenDocument(source, false);
      ASSERT_TRUE(child);
      const QString out = pictures + QString("/saved-%1.%2").arg(cms ? "on" : "off", ext);
      TMainForm::SaveChooser() = [&](QWidget*, const QStringList&, int* index) {
        *index = 3;
        return out;
      };
      ASSERT_TRUE(m.SaveDocumentAs(child));
      imaging::EnableCMS = false;
      const imaging::DecodeResult asStored = imaging::DecodeImage(out);
      imaging::EnableCMS = true;
      const imaging::DecodeResult managed = imaging::DecodeImage(out);
      ASSERT_TRUE(asStored.ok() && managed.ok());
      // Pixels left as stored keep their profile; converted ones are sRGB and carry none.
      EXPECT_EQ(asStored.iccProfile, cms ? QByteArray() : icc);
      for (int q = 0; q < 4; ++q) {
        const QColor shown = imaging::test::RgbInSrgb(icc, kStored[q]);
        EXPECT_LE(Distance(imaging::test::QuadrantAt(managed.image, q), shown), 12) << "quadrant " << q;
        const QColor pixels = cms ? shown : QColor(kStored[q]);
        EXPECT_LE(Distance(imaging::test::QuadrantAt(asStored.image, q), pixels), 12) << "quadrant " << q;
      }
      child->Changed = false;
      m.FileCloseItemClick();
    }
  }
}

}  // namespace
}  // namespace korvana::editor
