#include "viewer/association/core/AssociationCommand.h"

#include <QFileInfo>

#include "platform/sys/Launcher.h"

namespace korvana::viewer {

const TAssociationGroup& AssociationGroup(int n) {
  static const TAssociationGroup kGroups[kAssociationGroupCount] = {
      {"*.BMP;*.RLE;*.DIB", "*.BMP;*.RLE;*.DIB"},
      {"*.JPG;*.JPE;*.JPEG", "*.JPG;*.JPE;*.JPEG"},
      {"*.JP2;*.J2K;*.JPC;*.J2C", "*.JP2;*.J2K;*.JPC;*.J2C"},
      {"*.JIF;*.EMF;*.WMF", "*.JIF;*.EMF;*.WMF"},
      {"*.GIF", "*.GIF"},
      {"*.TIF;*.TIFF", "*.TIF;*.TIFF"},
      {"*.TGA;*.TARGA;*.VST;*.ICB;*.VDA", "*.TGA;*.TARGA;*.VST;*.ICB;*.VDA"},
      {"*.ICO", "*.ICO"},
      {"*.CUR", "*.CUR"},
      {"*.PCX", "*.PCX"},
      {"*.DCX", "*.DCX"},
      {"*.PPM;*.PGM;*.PBM;*.PXM", "*.PPM;*.PGM;*.PBM;*.PXM"},
      {"*.G3N;*.G3F;*.PIX;*.XIF", "*.G3N;*.G3F;*.PIX;*.XIF"},
      {"*.PSD;*.PSB", "*.PSD;*.PSB"},
      {"*.SVG", "*.SVG"},
      {"*.FAX", "*.FAX"},
      {"*.WBMP", "*.WBMP"},
      {"*.PNG", "*.PNG"},
      {"*.DCM;*.DIC;*.DICOM", "*.DCM;*.DIC;*.DICOM"},
      {"*.WEBP", "*.WEBP"},
      {"*.WDP;*.HDP;*.JXR", "*.WDP;*.HDP;*.JXR"},
      {"*.DDS;*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS", "*.DDS;*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS"},
      {"*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F...",
       "*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F;*.ORF;*.SRF;*.MRW;*.DCR;*.BAY;*.PEF;*.SR2;*.ARW;*.KDC;*.MEF;"
       "*.3FR;*.K25;*.ERF;*.CAM;*.CS1;*.DC2;*.DCS;*.FFF;*.MDC;*.MOS;*.NRW;*.PTX;*.PXN;*.RDC;*.RW2;*.RWL;*.IIQ;*.SRW"},
  };
  return kGroups[n - 1];
}

QStringList AssociationArguments(TAssociationCommand command, const TAssociationBoxes& boxes) {
  QStringList args{command == TAssociationCommand::Register ? QStringLiteral("/register")
                                                            : QStringLiteral("/unregister")};
  for (int n = 1; n <= kAssociationGroupCount; ++n)
    args << (boxes[n - 1] ? QStringLiteral("FR%1").arg(n) : QStringLiteral("0"));
  return args;
}

QString AssociationParameterText(TAssociationCommand command, const TAssociationBoxes& boxes) {
  return AssociationArguments(command, boxes).join(QLatin1Char(' '));
}

bool AnyBoxTicked(const TAssociationBoxes& boxes) {
  for (bool b : boxes)
    if (b) return true;
  return false;
}

bool RunElevated(const QString& file, const QStringList& parameters) {
  return LaunchProgram(QStringLiteral("runas"), file, parameters);
}

TAssociateRun RunAssociate(const QString& exeFolder, TAssociationCommand command, const TAssociationBoxes& boxes,
                           WindowsVersion version) {
  if (!AnyBoxTicked(boxes)) return TAssociateRun::NothingTicked;
  const QString tool = exeFolder + QLatin1Char('/') + QString::fromLatin1(kAssociateExe);
  if (!QFileInfo(tool).isFile()) return TAssociateRun::ToolMissing;
  const QStringList args = AssociationArguments(command, boxes);
  const bool started = IsWindows10OrLater(version) ? RunElevated(tool, args)
                                                   : LaunchProgram(QStringLiteral("open"), tool, args);
  return started ? TAssociateRun::Started : TAssociateRun::StartFailed;
}

bool AssociationPageUsable(const QStringList& arguments) {
  return !(arguments.size() == 1 && arguments[0] == QLatin1String("/portable"));
}

}  // namespace korvana::viewer
