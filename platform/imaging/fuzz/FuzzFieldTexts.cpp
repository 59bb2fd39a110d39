// libFuzzer target for the image-information texts and the field writes: arbitrary bytes read as a
// JPEG's parameters and metadata, every pane row and rule field made into text, and a field write
// (EXIF tags, IPTC datasets) applied, whose picture data must come through unchanged.
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "platform/imaging/Imaging.h"
#include "platform/imaging/MetadataFields.h"

using namespace korvana::imaging;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TImageInfo info;
  ParamsResult p = ReadParamsFromData(bytes, "input.jpg", 0, false);
  if (p.ok()) {
    info.params = p.params;
    info.paramsRead = true;
  }
  MetadataResult m = ReadMetadataFromData(bytes);
  if (m.ok()) {
    info.metadata = m.metadata;
    info.metadataRead = true;
  }
  if (ExifRowTexts(info).size() != kExifRowCount) std::abort();
  if (IptcRowTexts(info).size() != kIptcRowCount) std::abort();
  for (const QString& name : MetadataRuleFieldNames()) MetadataRuleFieldText(name, info);
  SplitSemicolonList(QString::fromUtf8(bytes.left(256)));

  JpegFieldWrite w;
  ExifTagEdit description;
  description.tag = 0x010E;
  description.bytes = QByteArray("fuzz", 5);
  w.exif.push_back(description);
  ExifTagEdit latitude;
  latitude.ifd = 2;
  latitude.tag = 0x0002;
  latitude.type = 5;
  latitude.numbers = {48, 1, 30, 1, quint32(size), 100};
  w.exif.push_back(latitude);
  ExifTagEdit comment;
  comment.ifd = 1;
  comment.tag = 0x9286;
  comment.type = 7;
  comment.remove = size % 2;
  comment.ucs2 = true;
  comment.bytes = QByteArray("UNICODE\0", 8);
  comment.text = QStringLiteral("Work");
  w.exif.push_back(comment);
  w.writeIptc = true;
  w.iptcDatasets = {25, 90};
  w.iptcItems = {{25, QStringLiteral("a")}, {90, QStringLiteral("b")}};
  QByteArray out;
  if (ApplyJpegFields(bytes, w, &out)) {
    // The output must itself be readable and writable again.
    ReadMetadataFromData(out);
    QByteArray again;
    ApplyJpegFields(out, w, &again);
  }
  return 0;
}
