#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "editor/batch/core/BatchJob.h"
#include "shared/lists/VflFile.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace korvana::editor::batch {
namespace {

QByteArray FileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QImage Gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 255) / std::max(1, w - 1), (y * 7) % 256, 200));
  return image;
}

TEST(BatchLists, CaptionsAndOrders) {
  EXPECT_EQ(ActionKindNames().size(), kActionKindCount);
  EXPECT_EQ(ActionKindNames().first(), "Rotate CW");
  EXPECT_EQ(ActionKindNames().at(15), "Auto White Balance (Gray World)");
  EXPECT_EQ(ActionKindIndex("Metadata"), 17);
  EXPECT_EQ(ActionKindIndex(""), -1);
  EXPECT_EQ(JpegQualityNames().size(), 25);
  EXPECT_EQ(JpegQualityNames().at(8), "20");
  EXPECT_EQ(JpegQualityNames().at(9), "25");
  EXPECT_EQ(JpegQualityNames().last(), "100");
  EXPECT_EQ(PngCompressionNames().size(), 10);
  EXPECT_EQ(OutputTypes().size(), 9);
  EXPECT_EQ(OutputTypes().at(8).extension, ".pdf");
  EXPECT_EQ(TiffCompressionNames().at(TCompression{}.tiff), "TIFF_LZW");
  EXPECT_EQ(PdfCompressionNames().at(TCompression{}.pdf), "PDF_LZW");
  EXPECT_EQ(TransformationNames().at(TLosslessParams{}.transformation), "Rotate image 180 degrees.");
  EXPECT_EQ(ResampleFilterCaptions().at(TResizeParams{}.filter), "Bicubic");
}

TEST(BatchResize, TargetSizes) {
  struct Case {
    QString w, h;
    TUnit wu, hu;
    bool aspect, byWidth;
    QSize image, expected;
  };
  const TUnit P = TUnit::Percent, X = TUnit::Pixels;
  const Case cases[] = {
      {"50", "600", P, X, true, true, {801, 601}, {400, 300}},    // halves to the even neighbour
      {"50", "600", P, X, true, true, {803, 603}, {402, 302}},    // 401.5 -> 402, 301.5 -> 302
      {"800", "600", X, X, true, true, {1600, 1200}, {800, 600}},
      {"800", "300", X, X, true, false, {1600, 1200}, {400, 300}},
      {"800", "25", X, P, true, true, {1600, 1200}, {400, 300}},  // the height's percent for both
      {"10", "20", P, P, true, true, {1000, 500}, {100, 50}},     // both percent: the width's percent
      {"10", "20", P, X, false, true, {1000, 500}, {100, 20}},
      {"30", "40", X, P, false, true, {1000, 500}, {30, 200}},
      {"", "600", X, X, true, true, {1600, 1200}, {0, 0}},        // an empty width gives no size
  };
  for (const Case& c : cases) {
    TResizeParams params;
    params.width = c.w, params.height = c.h, params.widthUnit = c.wu, params.heightUnit = c.hu;
    params.aspectRatio = c.aspect, params.byWidth = c.byWidth;
    EXPECT_EQ(ResizeTarget(params, c.image), c.expected) << c.w.toStdString() << " x " << c.h.toStdString();
  }
}

TEST(BatchOk, EnabledTable) {
  struct Case {
    TGoWith mode;
    TSource source;
    QString sourceEdit, output;
    bool actions;
    int open;
    bool expected;
  };
  const auto A = TGoWith::Actions, AC = TGoWith::ActionsConverting, C = TGoWith::Converting;
  const auto O = TSource::OpenedFiles, F = TSource::Folder, V = TSource::Favorites;
  const Case cases[] = {
      {A, O, "", "", true, 1, true},        {A, O, "", "", true, 0, false},
      {A, O, "", "", false, 1, false},      {A, F, "/x", "", true, 0, true},
      {A, F, "", "", true, 3, false},       {AC, O, "", "/out", true, 1, true},
      {AC, O, "", "", true, 1, false},      {AC, V, "/l.vfl", "/out", true, 0, true},
      {AC, V, "/l.vfl", "/out", false, 0, false}, {C, O, "", "/out", false, 0, false},
      {C, O, "", "/out", false, 2, true},   {C, F, "/x", "/out", false, 0, true},
      {C, F, "/x", "", false, 0, false},    {A, TSource::None, "/x", "/out", true, 1, false},
  };
  for (const Case& c : cases) {
    TBatchJob job;
    job.goWith = c.mode, job.source = c.source, job.sourceEdit = c.sourceEdit, job.outputFolder = c.output;
    if (c.actions) job.actions << "Sepia";
    EXPECT_EQ(OkEnabled(job, c.open), c.expected)
        << int(c.mode) << " " << int(c.source) << " " << c.sourceEdit.toStdString() << " " << c.open;
  }
}

TEST(BatchOutput, NamesAndFolders) {
  struct Case {
    QString input, folder;
    int type;
    bool keep;
    QStringList existing;
    int run;
    QString expected;
  };
  const Case cases[] = {
      {"/p/a.jpg", "Same as Source", 2, false, {}, 1, "/p/a.png"},
      {"/p/a.jpg", "Same as Source", 1, false, {"/p/a.jpg"}, 3, "/p/a.jpg"},  // overwritten in place
      {"/p/a.jpg", "Same as Source", 1, true, {"/p/a.jpg"}, 3, "/p/3_a.jpg"},
      {"/p/a.jpg", "Same as Source", 1, true, {}, 3, "/p/a.jpg"},
      {"/p/a.jpg", "Same as Source", 1, true, {"/p/a.jpg", "/p/3_a.jpg"}, 3, "/p/3_2_a.jpg"},
      {"/p/noext", "/out", 3, false, {}, 1, "/out/noext.tif"},
      {"/p/x.tar.gz", "/out/", 8, false, {}, 1, "/out/x.tar.pdf"},
      {"/p/a.jpg", "same as source", 2, false, {}, 1, "same as source/a.png"},  // only the exact text
  };
  for (const Case& c : cases) {
    TBatchJob job;
    job.outputFolder = c.folder, job.outputType = c.type, job.keepOriginal = c.keep;
    const auto exists = [&](const QString& f) { return c.existing.contains(f); };
    EXPECT_EQ(OutputFilename(c.input, job, c.run, exists), c.expected) << c.input.toStdString();
  }
  EXPECT_EQ(ProgressText(3, 10), "3/10 done......Please wait...");
}

TEST(BatchOutput, SaveOptionsFollowTheCompressionGroup) {
  TBatchJob job;
  job.outputType = 1, job.compression.jpegQuality = 35;
  EXPECT_EQ(SaveOptionsFor(job).jpegQuality, 35);
  job.outputType = 2, job.compression.png = 9;
  EXPECT_EQ(SaveOptionsFor(job).pngCompression, 9);
  job.outputType = 3, job.compression.tiff = 0;
  EXPECT_EQ(SaveOptionsFor(job).tiffCompression, imaging::TiffCompression::Uncompressed);
  job.compression.tiff = 4;
  EXPECT_EQ(SaveOptionsFor(job).tiffCompression, imaging::TiffCompression::Group4);
  EXPECT_EQ(SaveOptionsFor(TBatchJob{}).tiffCompression, imaging::TiffCompression::Lzw);
  EXPECT_EQ(SaveOptionsFor(TBatchJob{}).pdfCompression, imaging::PdfCompression::Lzw);
  EXPECT_FALSE(SaveOptionsFor(TBatchJob{}).bmpRle);
  EXPECT_TRUE(SaveOptionsFor(TBatchJob{}).pcxRle);
  job.compression.bmp = 1, job.compression.pcx = 0, job.compression.pdf = 4;
  EXPECT_TRUE(SaveOptionsFor(job).bmpRle);
  EXPECT_FALSE(SaveOptionsFor(job).pcxRle);
  EXPECT_EQ(SaveOptionsFor(job).pdfCompression, imaging::PdfCompression::Jpeg);
}

TEST(BatchSources, FolderAndFavorites) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"a.JPG", "notes.txt", "b.tiff", "noext", ".a.JPG.korvana-tmp-abc123"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QDir(dir.path()).mkdir("sub.png");
  EXPECT_EQ(FolderPictures(dir.path()), QStringList({dir.filePath("a.JPG"), dir.filePath("b.tiff")}));
  EXPECT_TRUE(FolderPictures(dir.filePath("missing")).isEmpty());
  EXPECT_EQ(NoPicturesMessage("/x"), "/x\n\rdoes not contain any supported image file, please select another folder");

  const QString list = dir.filePath("list.vfl");
  ASSERT_TRUE(WriteVflFile(list, {"/p/one.jpg|caption|3", "/p/two.png", ""}));
  QStringList paths;
  ASSERT_TRUE(FavoritesPictures(list, &paths));
  EXPECT_EQ(paths, QStringList({"/p/one.jpg", "/p/two.png"}));
  EXPECT_FALSE(FavoritesPictures(dir.filePath("none.vfl"), &paths));
}

TEST(BatchWork, PictureActions) {
  const QImage source = Gradient(6, 4);
  TActionParams params;
  {
    TPicture pic{source, {}};
    ASSERT_TRUE(ApplyPictureAction(TActionKind::RotateCW, params, &pic, nullptr, nullptr));
    ASSERT_EQ(pic.image.size(), QSize(4, 6));
    // Clockwise: the top-left pixel moves to the top-right corner.
    EXPECT_EQ(pic.image.pixel(3, 0), source.pixel(0, 0));
    ASSERT_TRUE(ApplyPictureAction(TActionKind::RotateCCW, params, &pic, nullptr, nullptr));
    EXPECT_EQ(pic.image.convertToFormat(QImage::Format_RGB32), source);
  }
  {
    params.gamma.position = 25;
    params.gamma.green = params.gamma.blue = false;
    TPicture pic{source, {}};
    ASSERT_TRUE(ApplyPictureAction(TActionKind::GammaCorrection, params, &pic, nullptr, nullptr));
    const QRgb before = source.pixel(2, 1), after = pic.image.pixel(2, 1);
    EXPECT_NEAR(qRed(after), 255 * std::pow(qRed(before) / 255.0, 1 / 2.5), 1);
    EXPECT_EQ(qGreen(after), qGreen(before));
    EXPECT_EQ(qBlue(after), qBlue(before));
  }
  {
    params.blurSharpen.blurValue = "";
    TPicture pic{source, {}};
    QString error;
    EXPECT_FALSE(ApplyPictureAction(TActionKind::BlurSharpen, params, &pic, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(pic.image, source);
  }
  {
    params.colors = TOutputColors::Gray16;
    TPicture pic{source, {}};
    QString caption;
    ASSERT_TRUE(ApplyPictureAction(TActionKind::ChangeImageColors, params, &pic, &caption, nullptr));
    EXPECT_EQ(caption, "16 Shades of Gray");
    EXPECT_EQ(pic.params.bitsPerSample, 4);
    EXPECT_EQ(pic.params.samplesPerPixel, 1);
    const QRgb px = pic.image.pixel(1, 1);
    EXPECT_TRUE(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px));
  }
}

TEST(BatchWork, ProcessFileResizesGraysAndNeverTouchesTheSource) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString src = dir.filePath("pic.jpg");
  ASSERT_TRUE(imaging::SaveImage(Gradient(40, 20), src));
  const QByteArray before = FileHash(src);

  TBatchJob job;
  job.goWith = TGoWith::ActionsConverting;
  job.actions = {"Resize Image", "Grayscale"};
  job.params.resize.width = "10";
  job.outputFolder = kSameAsSource;
  job.outputType = 2;  // PNG
  QString written, error;
  ASSERT_TRUE(ProcessFile(src, job, 1, &written, &error)) << error.toStdString();
  EXPECT_EQ(written, dir.filePath("pic.png"));
  const QImage out(written);
  ASSERT_EQ(out.size(), QSize(10, 5));
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const QRgb px = out.pixel(x, y);
      ASSERT_TRUE(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px)) << x << "," << y;
    }
  EXPECT_EQ(FileHash(src), before);

  // "Keep Original File" with the same format beside the source: a numbered copy, source untouched.
  job.outputType = 1;
  job.keepOriginal = true;
  ASSERT_TRUE(ProcessFile(src, job, 4, &written, &error)) << error.toStdString();
  EXPECT_EQ(written, dir.filePath("4_pic.jpg"));
  EXPECT_EQ(FileHash(src), before);
  ASSERT_TRUE(ProcessFile(src, job, 4, &written, &error));
  EXPECT_EQ(written, dir.filePath("4_2_pic.jpg"));

  // A folder that does not exist is created by the writer; an unreadable source fails cleanly.
  const QString broken = dir.filePath("broken.png");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  job.keepOriginal = false;
  EXPECT_FALSE(ProcessFile(broken, job, 1, &written, &error));
  EXPECT_TRUE(written.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("broken.jpg")));
}

TEST(BatchWork, ConvertedFilesCarryTheChosenCompression) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString src = dir.filePath("pic.png");
  ASSERT_TRUE(imaging::SaveImage(Gradient(40, 20), src));
  TBatchJob job;
  job.goWith = TGoWith::Converting;
  job.outputFolder = kSameAsSource;
  struct Case {
    int outputType;
    void (*choose)(TCompression&);
    const char* file;
    QByteArray mark;  // bytes the written file must contain
  } cases[] = {
      {8, [](TCompression& c) { c.pdf = 4; }, "pic.pdf", "/DCTDecode"},
      {8, [](TCompression& c) { c.pdf = 1; }, "pic.pdf", "/RunLengthDecode"},
      // TIFF tag 259 (Compression) of type SHORT, count 1, value 4 (Group 4), little endian.
      {3, [](TCompression& c) { c.tiff = 4; }, "pic.tif", QByteArray::fromHex("030103000100000004000000")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark.toStdString());
    job.outputType = c.outputType;
    job.compression = {};
    c.choose(job.compression);
    QString written, error;
    ASSERT_TRUE(ProcessFile(src, job, 1, &written, &error)) << error.toStdString();
    EXPECT_EQ(written, dir.filePath(c.file));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(c.mark));
  }
}

TEST(BatchWork, LosslessTransformWritesBesideTheSourceWhenKeepingIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString src = dir.filePath("t.jpg");
  ASSERT_TRUE(imaging::SaveImage(Gradient(32, 16), src));
  const QByteArray before = FileHash(src);
  TActionParams params;
  params.lossless.transformation = 5;  // 90 degrees clockwise
  QString result, error;
  ASSERT_TRUE(ApplyFileAction(TActionKind::LosslessTransform, params, src, &result, &error)) << error.toStdString();
  EXPECT_EQ(result, dir.filePath("t_LosslessTransform.jpg"));
  EXPECT_EQ(QImage(result).size(), QSize(16, 32));
  EXPECT_EQ(FileHash(src), before);
  // Other formats are left as they are.
  const QString png = dir.filePath("t.png");
  ASSERT_TRUE(imaging::SaveImage(Gradient(8, 8), png));
  ASSERT_TRUE(ApplyFileAction(TActionKind::LosslessTransform, params, png, &result, &error));
  EXPECT_TRUE(result.isEmpty());
}

}  // namespace
}  // namespace korvana::editor::batch
