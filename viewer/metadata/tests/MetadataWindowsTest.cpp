// The metadata windows on the offscreen platform: the geo-tag picker fetches its tiles from a tile
// server on 127.0.0.1 (never the internet) and a click on the map becomes GPS values that exiv2
// reads back after "Save EXIF Info"; the pane's edits and the batch writer's run reach the files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTreeWidget>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include "platform/imaging/tests/Fixtures.h"
#include "platform/sys/SpecialFolders.h"
#include "tests/support/E2E.h"
#include "tests/support/TestEnv.h"
#include "viewer/metadata/ImageGeoInfoForm.h"
#include "viewer/metadata/ImageInfoForm.h"
#include "viewer/metadata/MetadataPart.h"
#include "viewer/metadata/SetImageInfoForm.h"
#include "viewer/metadata/SlippyMap.h"
#include "platform/text/TextCodec.h"
#include "viewer/metadata/core/GeoTag.h"
#include "viewer/metadata/core/MapSettings.h"

using namespace korvana;
using namespace korvana::viewer;
using namespace korvana::imaging::test;
using korvana::test::freshDir;
using korvana::test::readAll;
using korvana::test::writeAll;

namespace {

// Serves 256-pixel PNG tiles: a colour per tile and its "z/x/y" written on it.
class TileServer : public QObject {
 public:
  TileServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Answer(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString pattern() const { return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server_.serverPort()); }
  int requests = 0;
  QByteArray lastUserAgent;

 private:
  void Answer(QTcpSocket* s) {
    QByteArray& buffer = pending_[s];
    buffer += s->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = buffer.left(end);
    buffer.remove(0, end + 4);
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    for (const QByteArray& l : lines)
      if (l.toLower().startsWith("user-agent:")) lastUserAgent = l.mid(11).trimmed();
    ++requests;
    const QStringList parts = QString::fromLatin1(request.value(1)).split(u'/', Qt::SkipEmptyParts);
    QImage tile(256, 256, QImage::Format_RGB32);
    const int x = parts.value(1).toInt(), y = parts.value(2).section(u'.', 0, 0).toInt();
    tile.fill(QColor::fromHsv((x * 47 + y * 91) % 360, 90, 235));
    QPainter p(&tile);
    p.setPen(QPen(Qt::darkBlue, 2));
    p.drawRect(1, 1, 253, 253);
    p.setFont(QFont(QStringLiteral("Sans"), 20));
    p.drawText(tile.rect(), Qt::AlignCenter, parts.join(u'/'));
    p.end();
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    tile.save(&b, "PNG");
    s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\nContent-Length: " +
             QByteArray::number(png.size()) + "\r\n\r\n" + png);
  }
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> pending_;
};

std::string Exif(const QString& path, const char* key) {
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  const auto it = image->exifData().findKey(Exiv2::ExifKey(key));
  return it == image->exifData().end() ? "<none>" : it->toString();
}

std::vector<std::string> Iptc(const QString& path, const char* key) {
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path.toStdString());
  image->readMetadata();
  std::vector<std::string> out;
  for (const Exiv2::Iptcdatum& d : image->iptcData())
    if (d.key() == key) out.push_back(d.toString());
  return out;
}

QString Text(QWidget* root, const char* name) {
  if (auto* l = root->findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
  if (auto* e = root->findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
  return "<missing>";
}

}  // namespace

TEST(GeoTagPicker, LocalTilesAndAClickThatReachesTheFile) {
  TileServer tiles;
  // The tile server comes from the settings.
  QDir().mkpath(SettingsFolder());
  writeAll(SettingsFolder() + "/Viewer.ini", ("[Map]\r\nTileServer=" + tiles.pattern() + "\r\n").toUtf8());
  ASSERT_EQ(metadata::ReadMapSettings().tileServer, tiles.pattern());

  const QString photo = freshDir("geo") + "/harbour.jpg";
  writeAll(photo, WithMetadata(EncodeJpeg(Quadrants(64, 48), 90), {"Exif.Image.Make=Korvana Optics"}));
  TImageInfoForm pane(nullptr);
  TImageInfoHost host;
  host.paneFile = [photo] { return photo; };
  pane.SetHost(host);
  pane.show();
  pane.ReadParameters(photo);
  EXPECT_FALSE(pane.SaveEXIFinfo->isEnabled());

  TImageGeoInfoForm* picker = GetImageGeoInfoForm(nullptr);
  EXPECT_EQ(picker->edtProvider->text(), tiles.pattern());
  EXPECT_FALSE(picker->OkButton->isEnabled());
  picker->show();
  picker->resize(798, 632);
  QApplication::processEvents();
  TSlippyMapView* map = picker->ImageEnView1;
  ASSERT_TRUE(korvana::test::WaitUntil([&] {
    QApplication::processEvents();
    map->repaint();
    return tiles.requests >= 4 && map->PendingTiles() == 0;
  }, 20000));
  EXPECT_TRUE(tiles.lastUserAgent.contains("Korvana")) << tiles.lastUserAgent.toStdString();
  // The tiles went into the disk cache under LocalSettingsFolder.
  EXPECT_TRUE(QDir(LocalSettingsFolder() + "/MapTiles").exists());
  const QImage shot = picker->grab().toImage();
  const QString shotPath = korvana::test::ShotPath("geotag-picker.png");
  ASSERT_TRUE(shot.save(shotPath));
  std::cout << "screenshot: " << shotPath.toStdString() << std::endl;
  // The map shows the served tiles, not the empty background.
  const QImage mapShot = map->grab().toImage();
  EXPECT_NE(mapShot.pixelColor(mapShot.width() / 2 + 37, mapShot.height() / 2 + 41), QColor(0xE0, 0xE0, 0xE0));

  // A click south-west of the centre at zoom 4 (centre 60.2 N, 25.1 E).
  map->SetCentre(-33.5, -70.25);
  const QPoint at = map->PointPosition() + QPoint(-20, 30);
  const double lat = map->BmpYToLatitude(at.y()), lon = map->BmpXToLongitude(at.x());
  QTest::mouseClick(map, Qt::LeftButton, {}, at);
  EXPECT_EQ(picker->LatEdit->text(), metadata::CoordinateText(lat));
  EXPECT_EQ(Text(picker, "LatRef"), "S");
  EXPECT_EQ(Text(picker, "LongRef"), "W");
  const metadata::GeoResult expected = metadata::ApplyLatLong(metadata::CoordinateText(lat), metadata::CoordinateText(lon));
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(Text(picker, "LatDegrees"), expected.texts.latDegrees);
  EXPECT_EQ(Text(picker, "LongSeconds"), expected.texts.longSeconds);
  ASSERT_TRUE(picker->OkButton->isEnabled());
  picker->OkButtonClick();
  EXPECT_FALSE(picker->isVisible());
  const QStringList cells = pane.ExifCells();
  EXPECT_EQ(cells.mid(57, 9), expected.texts.Rows());
  EXPECT_TRUE(pane.SaveEXIFinfo->isEnabled());
  EXPECT_TRUE(pane.ShowInGoogleMaps->isEnabled());
  pane.SaveEXIFinfoClick();
  EXPECT_EQ(Exif(photo, "Exif.GPSInfo.GPSVersionID"), "2 2 0 0");
  EXPECT_EQ(Exif(photo, "Exif.GPSInfo.GPSLatitudeRef"), "S");
  EXPECT_EQ(Exif(photo, "Exif.GPSInfo.GPSLongitudeRef"), "W");
  const QString degrees = QString::fromStdString(Exif(photo, "Exif.GPSInfo.GPSLatitude")).section(u' ', 0, 0);
  EXPECT_EQ(degrees, expected.texts.latDegrees + "/1");
  EXPECT_EQ(Exif(photo, "Exif.Image.Make"), "Korvana Optics");
  // The pane reads the file back as it now is.
  pane.ReadParameters(photo);
  EXPECT_EQ(pane.ExifCells().mid(57, 9), expected.texts.Rows());

  // Zoom buttons: out stops at level 0.
  map->SetZoom(1);
  picker->ButtonZoomOutClick();
  picker->ButtonZoomOutClick();
  EXPECT_EQ(map->Zoom(), 0);
  picker->ButtonZoomInClick();
  EXPECT_EQ(map->Zoom(), 1);
}

TEST(ImageInfoPane, EditsOfAJpegAndNothingOfAPng) {
  const QString dir = freshDir("pane");
  const QString jpeg = dir + "/a.jpg";
  writeAll(jpeg, WithMetadata(EncodeJpeg(Quadrants(32, 24), 90),
                              {"Exif.Image.Artist=Ann", "Exif.Photo.UserComment=hidden words",
                               "Iptc.Application2.Keywords=old", "Xmp.dc.title=Harbour"}));
  TImageInfoForm pane(nullptr);
  TImageInfoHost host;
  host.paneFile = [jpeg] { return jpeg; };
  pane.SetHost(host);
  pane.show();
  pane.ReadParameters(jpeg);
  EXPECT_EQ(pane.StringGrid1->rowCount(), 96);
  EXPECT_EQ(pane.StringGrid1->item(0, 0)->text(), "Property name");
  EXPECT_EQ(pane.StringGrid1->item(51, 0)->text(), "Artist");
  EXPECT_EQ(pane.StringGrid1->item(51, 1)->text(), "Ann");
  EXPECT_TRUE(pane.StringGrid1->item(1, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(pane.StringGrid1->item(2, 1)->flags() & Qt::ItemIsEditable);  // Make
  pane.SetExifCell(1, "Typed description");
  EXPECT_TRUE(pane.SaveEXIFinfo->isEnabled());
  pane.SaveEXIFinfoClick();
  EXPECT_EQ(Exif(jpeg, "Exif.Image.ImageDescription"), "Typed description");
  EXPECT_EQ(Exif(jpeg, "Exif.Image.Artist"), "Ann");
  // A bad rating names its cell and leaves the file as it was.
  const QByteArray before = readAll(jpeg);
  pane.SetExifCell(57, "five");
  pane.SaveEXIFinfoClick();
  EXPECT_EQ(readAll(jpeg), before);
  pane.SetIptcCell(3, "a; b ;; c");
  EXPECT_TRUE(pane.SaveIPTCinfo->isEnabled());
  pane.SaveIPTCinfoClick();
  EXPECT_EQ(Iptc(jpeg, "Iptc.Application2.Keywords"), (std::vector<std::string>{"a", "b", "c"}));
  // The XMP page fills when it becomes active.
  pane.PageControl1->setCurrentIndex(2);
  ASSERT_GT(pane.TreeView1->topLevelItemCount(), 0);
  EXPECT_TRUE(pane.TreeView1->currentItem() == pane.TreeView1->topLevelItem(0));
  const QString xmpFile = dir + "/xmp.txt";
  ASSERT_TRUE(pane.SaveXMPToFile(xmpFile));
  EXPECT_TRUE(DecodeText(readAll(xmpFile)).text.contains("\t\t\t\t\t\trdf:li\r\n") ||
              DecodeText(readAll(xmpFile)).text.contains("\trdf:li\r\n"));
  ASSERT_TRUE(pane.SaveExifGridAsCsv(dir + "/exif"));
  const QStringList lines = korvana::SplitLines(DecodeText(readAll(dir + "/exif.txt")).text);
  ASSERT_EQ(lines.size(), 96);
  EXPECT_EQ(lines[0], "\"Property name\",");
  EXPECT_EQ(lines[1], "\"Image Description\",\"Typed description\"");
  ASSERT_TRUE(pane.SaveIptcGridAsCsv(dir + "/iptc.TXT"));
  EXPECT_TRUE(QFile::exists(dir + "/iptc.TXT.txt"));

  // A PNG: no EXIF row accepts input and an IPTC edit leaves the save off.
  const QString png = dir + "/b.png";
  QImage image = Quadrants(8, 8);
  image.setText("Comment", QString(300, u'c'));
  ASSERT_TRUE(image.save(png));
  pane.ReadParameters(png);
  EXPECT_FALSE(pane.StringGrid1->item(1, 1)->flags() & Qt::ItemIsEditable);
  pane.SetIptcCell(1, "x");
  EXPECT_FALSE(pane.SaveIPTCinfo->isEnabled());
  pane.PageControl1->setCurrentIndex(3);
  EXPECT_EQ(pane.StringGrid3->item(1, 0)->text(), "Comment");
  EXPECT_TRUE(pane.OtherRichEdit->isVisibleTo(&pane));
  // Nothing available: only the resolutions and the comment code show.
  pane.PageControl1->setCurrentIndex(0);
  pane.ReadParameters(QString());
  EXPECT_EQ(pane.StringGrid1->item(5, 1)->text(), "0.00    ");
  EXPECT_EQ(pane.StringGrid1->item(50, 1)->text(), "Undefined");
  EXPECT_EQ(pane.StringGrid1->item(1, 1)->text(), "");
  EXPECT_FALSE(pane.ShowInGoogleMaps->isEnabled());
}

TEST(SetImageInfo, RunWritesTheJpegFilesOnly) {
  const QString dir = freshDir("batch");
  QStringList paths;
  for (const char* name : {"a.jpg", "b.JPG", "c.jpeg"}) {
    paths << dir + "/" + name;
    writeAll(paths.last(), WithMetadata(EncodeJpeg(Quadrants(16, 16), 90),
                                        {"Exif.Image.Artist=Ann", "Iptc.Application2.City=Aarhus"}));
  }
  paths << dir + "/d.png";
  ASSERT_TRUE(Quadrants(8, 8).save(paths.last()));
  const QByteArray pngBefore = readAll(paths.last());
  TSetImageInfoForm writer(nullptr);
  writer.SetSource([paths] { return paths; });
  writer.show();
  ASSERT_EQ(writer.VST1->topLevelItemCount(), 4);
  EXPECT_EQ(writer.StringGrid1->item(10, 0)->text(), "XP Rating");
  writer.StringGrid1->item(1, 1)->setText("Batch description");
  writer.StringGrid1->item(10, 1)->setText("3");
  writer.StringGrid2->item(3, 1)->setText("a;b");
  writer.GoandSaveEXIFIPTCInfoClick();
  EXPECT_EQ(writer.windowTitle(), "Set Image Info - Done");
  EXPECT_EQ(writer.Progress1->value(), 4);
  EXPECT_FALSE(writer.TopPanel->isEnabled());
  EXPECT_TRUE(writer.Failures().isEmpty());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Exif(paths[i], "Exif.Image.ImageDescription"), "Batch description") << i;
    EXPECT_EQ(Exif(paths[i], "Exif.Image.Rating"), "3") << i;
    EXPECT_EQ(Exif(paths[i], "Exif.Image.Artist"), "Ann") << i;  // an empty row leaves the field
    EXPECT_EQ(Iptc(paths[i], "Iptc.Application2.Keywords"), (std::vector<std::string>{"a", "b"})) << i;
    EXPECT_EQ(Iptc(paths[i], "Iptc.Application2.City"), (std::vector<std::string>{"Aarhus"})) << i;
  }
  EXPECT_EQ(readAll(paths.last()), pngBefore);
  writer.hide();
  // A read-only file is reported and the others are still written.
  QFile::setPermissions(paths[1], QFile::ReadOwner);
  writer.TopPanel->setEnabled(true);
  writer.VST1->show();
  writer.show();
  writer.StringGrid1->item(1, 1)->setText("Second");
  writer.GoandSaveEXIFIPTCInfoClick();
  ASSERT_EQ(writer.Failures().size(), 1);
  EXPECT_TRUE(writer.Failures()[0].startsWith(paths[1]));
  EXPECT_EQ(Exif(paths[0], "Exif.Image.ImageDescription"), "Second");
  EXPECT_EQ(Exif(paths[2], "Exif.Image.ImageDescription"), "Second");
}

TEST(ImageInfoPane, SonyPhotoWithItsMalformedXmp) {
  const QString source = "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";
  if (!QFile::exists(source)) GTEST_SKIP() << "plasma-workspace-wallpapers is not installed";
  TImageInfoForm pane(nullptr);
  pane.show();
  pane.ReadParameters(source);
  EXPECT_EQ(pane.StringGrid1->item(2, 1)->text(), "SONY");
  pane.PageControl1->setCurrentIndex(2);
  // The packet shows as text, and as a tree as far as it reads.
  EXPECT_TRUE(pane.XMPRichEdit->isVisibleTo(&pane));
  EXPECT_TRUE(pane.XMPRichEdit->toPlainText().contains("x:xmpmeta"));
  EXPECT_GT(pane.TreeView1->topLevelItemCount(), 0);
  pane.PageControl1->setCurrentIndex(4);
  pane.PageControl1->setCurrentIndex(0);
}

TEST(ImageInfoCsv, CommandWritesTheTableOfTheList) {
  const QString dir = freshDir("csvcommand");
  QStringList paths;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    paths << dir + "/" + name;
    writeAll(paths.last(), WithMetadata(EncodeJpeg(Quadrants(20, 10), 90), {"Exif.Image.Make=K"}));
  }
  const QString target = dir + "/table.txt";
  ASSERT_TRUE(ExportImageInfo(nullptr, paths, target));
  const QStringList lines = korvana::SplitLines(DecodeText(readAll(target)).text);
  ASSERT_EQ(lines.size(), 4);
  for (const QString& line : lines) EXPECT_EQ(line.split(u'\t').size(), 136);
  EXPECT_EQ(lines[1].split(u'\t')[10], "K");
  // Writing into a place that cannot be written shows the reason and writes nothing.
  EXPECT_FALSE(ExportImageInfo(nullptr, paths, dir + "/a.jpg/table.txt"));
}
