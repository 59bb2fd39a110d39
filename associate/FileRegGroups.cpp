#include "associate/FileRegGroups.h"

namespace korvana {

const std::vector<FileRegGroup>& FileRegGroups() {
  static const std::vector<FileRegGroup> groups = {
      {1, {".bmp", ".rle", ".dib"}},
      {2, {".jpg", ".jpe", ".jpeg"}},
      {3, {".jp2", ".j2k", ".jpc", ".j2c"}},
      {4, {".jif", ".emf", ".wmf"}},
      {5, {".gif"}},
      {6, {".tif", ".tiff"}},
      {7, {".tga", ".targa", ".vst", ".icb", ".vda"}},
      {8, {".ico"}},
      {9, {".cur"}},
      {10, {".pcx"}},
      {11, {".dcx"}},
      {12, {".ppm", ".pgm", ".pbm", ".pxm"}},
      {13, {".g3n", ".g3f", ".pix", ".xif"}},
      {14, {".psd", ".psb"}},
      {15, {".svg"}},
      {16, {".fax"}},
      {17, {".wbmp"}},
      {18, {".png"}},
      {19, {".dcm", ".dic", ".dicom"}},
      {20, {".webp"}},
      {21, {".wdp", ".hdp", ".jxr"}},
      {22, {".dds", ".heic", ".heif", ".heics", ".avcs", ".heifs"}},
      {23, {".crw", ".cr2", ".cr3", ".dng", ".nef", ".raw", ".raf", ".x3f", ".orf", ".srf", ".mrw", ".dcr",
            ".bay", ".pef", ".sr2", ".arw", ".kdc", ".mef", ".3fr", ".k25", ".erf", ".cam", ".cs1", ".dc2",
            ".dcs", ".fff", ".mdc", ".mos", ".nrw", ".ptx", ".pxn", ".rdc", ".rw2", ".rwl", ".iiq", ".srw"}},
  };
  return groups;
}

QString FileRegToken(int number) { return QStringLiteral("FR") + QString::number(number); }

AssociationProgId AssociationProgIdFor(const QString& extension) {
  if (extension == u".jpg" || extension == u".jpe" || extension == u".jpeg") {
    return {QStringLiteral("Korvana.jpegfile"), QStringLiteral("JPEG file")};
  }
  if (extension == u".tif" || extension == u".tiff") {
    return {QStringLiteral("Korvana.tiffile"), QStringLiteral("TIFF file")};
  }
  AssociationProgId id{QStringLiteral("Korvana") + extension + QStringLiteral("file"), {}};
  if (extension == u".j2c") {
    id.description = QStringLiteral("JPC file");
  } else if (extension == u".ico") {
    id.description = QStringLiteral("ico file");
  } else {
    id.description = extension.mid(1).toUpper() + QStringLiteral(" file");
  }
  return id;
}

}  // namespace korvana
