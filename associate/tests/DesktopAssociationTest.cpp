// The desktop's side of the associations without the program: MIME types from the shared-mime-info
// database, the desktop entry, and the changes to mimeapps.list.
#include <gtest/gtest.h>

#include "shared/core/tests/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "associate/Association.h"
#include "associate/DesktopAssociation.h"
#include "associate/FileRegGroups.h"
#include "platform/ini/IniDocument.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

QString Default(const QString& text, const QString& type) {
  return IniDocument(text).Value(kDefaultApplicationsGroup, type).value_or("<none>");
}
QString Previous(const QString& text, const QString& type) {
  return IniDocument(text).Value(kPreviousDefaultsGroup, type).value_or("<none>");
}

TEST(DesktopAssociation, MimeTypesComeFromTheSharedMimeDatabase) {
  struct Case {
    const char* extension;
    QStringList types;
  };
  const Case cases[] = {
      {".jpg", {"image/jpeg"}},
      {".jpe", {"image/jpeg"}},
      {".png", {"image/png"}},
      {".tiff", {"image/tiff"}},
      {".webp", {"image/webp"}},
      {".vst", {"image/x-tga"}},         // also a Visio template: the image type alone
      {".dcm", {"application/dicom"}},   // no image type: the database's own
      {".nef", {"image/x-nikon-nef"}},
      {".pxm", {}},                      // unknown to the database
      {".heifs", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MimeTypesForExtension(c.extension), c.types) << c.extension;
  EXPECT_EQ(MimeTypesForExtensions({".jpg", ".jpe", ".jpeg", ".png"}), (QStringList{"image/jpeg", "image/png"}));
  // Every group that holds an extension the database knows gives at least one type, never a
  // catch-all one.
  for (const FileRegGroup& group : FileRegGroups()) {
    const QStringList types = MimeTypesForExtensions(group.extensions);
    for (const QString& type : types) {
      EXPECT_NE(type, "application/octet-stream");
      EXPECT_NE(type, "text/plain");
    }
  }
}

TEST(DesktopAssociation, ExecArgumentsAreQuotedAndEscaped) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/korvana/bin/Viewer.exe", R"("/opt/korvana/bin/Viewer.exe")"},
      {"/home/a b/Viewer.exe", R"("/home/a b/Viewer.exe")"},
      {"/x/100%/Viewer.exe", R"("/x/100%%/Viewer.exe")"},
      {"/x/$HOME/`id`/Viewer.exe", R"("/x/\\$HOME/\\`id\\`/Viewer.exe")"},
      {"/x/say \"hi\"/Viewer.exe", R"("/x/say \\"hi\\"/Viewer.exe")"},
      {"/x/back\\slash/Viewer.exe", R"("/x/back\\\\slash/Viewer.exe")"},
      {"/x/line\nbreak/Viewer.exe", ""},
      {"", ""},
  };
  for (const auto& [path, exec] : cases) EXPECT_EQ(DesktopExecArgument(path), exec) << path;
  EXPECT_EQ(DesktopStringValue("/x/back\\slash"), "/x/back\\\\slash");
  EXPECT_EQ(DesktopStringValue("/x/a\rb"), "");
}

TEST(DesktopAssociation, TheViewersEntryNamesItsPathIconAndTypes) {
  const QString templateText = ViewerDesktopTemplate();
  ASSERT_FALSE(templateText.isEmpty());
  EXPECT_FALSE(ViewerIconSvg().isEmpty());
  const QString entry = DesktopEntryFromTemplate(templateText, "/opt/k v/Viewer.exe", {"image/jpeg", "image/png"});
  const IniDocument doc(entry);
  EXPECT_EQ(doc.Value("Desktop Entry", "Exec"), R"("/opt/k v/Viewer.exe" %f)");
  EXPECT_EQ(doc.Value("Desktop Entry", "TryExec"), "/opt/k v/Viewer.exe");
  EXPECT_EQ(doc.Value("Desktop Entry", "Icon"), QString::fromLatin1(kViewerIconName));
  EXPECT_EQ(doc.Value("Desktop Entry", "MimeType"), "image/jpeg;image/png;");
  EXPECT_EQ(doc.Value("Desktop Entry", "Type"), "Application");
  EXPECT_FALSE(entry.contains('\r'));
  EXPECT_FALSE(entry.contains('@'));
  // Without types no MimeType line; a path that cannot be written gives no entry.
  EXPECT_FALSE(IniDocument(DesktopEntryFromTemplate(templateText, "/v", {})).ValueExists("Desktop Entry", "MimeType"));
  EXPECT_EQ(DesktopEntryFromTemplate(templateText, "/a\nb", {"image/png"}), "");
}

TEST(DesktopAssociation, TakingKeepsThePreviousDefaultOnceAndReleasingRestoresOnlyOurs) {
  const QString start =
      "# the user's own comment\n"
      "[Added Associations]\n"
      "image/png=gimp.desktop;\n"
      "\n"
      "[Default Applications]\n"
      "image/jpeg=org.gnome.eog.desktop;other.desktop;\n"
      "text/plain=gedit.desktop;\n";
  const QString id = kViewerDesktopId;
  QString text = UpdateMimeAppsList(start, id, {"image/jpeg", "image/png"}, {});
  EXPECT_EQ(Default(text, "image/jpeg"), id + ";");
  EXPECT_EQ(Default(text, "image/png"), id + ";");
  EXPECT_EQ(Previous(text, "image/jpeg"), "org.gnome.eog.desktop;other.desktop;");
  EXPECT_EQ(Previous(text, "image/png"), "");  // there was none: kept empty
  EXPECT_EQ(Default(text, "text/plain"), "gedit.desktop;");
  EXPECT_TRUE(text.startsWith("# the user's own comment\n[Added Associations]\nimage/png=gimp.desktop;\n"));
  EXPECT_FALSE(text.contains('\r'));

  // A second registration finds its own default and keeps the first one's backup.
  text = UpdateMimeAppsList(text, id, {"image/jpeg"}, {});
  EXPECT_EQ(Previous(text, "image/jpeg"), "org.gnome.eog.desktop;other.desktop;");

  // Another program took PNG since: releasing leaves its choice and drops the backup.
  IniDocument changed(text);
  changed.SetValue(kDefaultApplicationsGroup, "image/png", "gimp.desktop;");
  text = UpdateMimeAppsList(changed.ToText(), id, {}, {"image/jpeg", "image/png"});
  EXPECT_EQ(Default(text, "image/jpeg"), "org.gnome.eog.desktop;other.desktop;");
  EXPECT_EQ(Default(text, "image/png"), "gimp.desktop;");
  EXPECT_FALSE(IniDocument(text).SectionExists(kPreviousDefaultsGroup));
  EXPECT_EQ(Default(text, "text/plain"), "gedit.desktop;");
  EXPECT_TRUE(text.startsWith("# the user's own comment\n"));

  // A type that had no default before loses ours; releasing a type never taken changes nothing.
  text = UpdateMimeAppsList(UpdateMimeAppsList("", id, {"image/gif"}, {}), id, {}, {"image/gif", "image/bmp"});
  EXPECT_EQ(Default(text, "image/gif"), "<none>");
  EXPECT_EQ(Default(text, "image/bmp"), "<none>");
}

// Writes a registry state through the real registration and applies the desktop's side to it.
class DesktopSync : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString root = test::freshDir("desktop");
    context.registryFolder = root + "/reg";
    context.isModernWindows = [] { return true; };
    places = {root + "/data/applications", root + "/data/icons/hicolor/scalable/apps", root + "/config/mimeapps.list"};
  }
  bool Run(bool registered, const QStringList& extensions) {
    for (const QString& extension : extensions) {
      const AssociationProgId id = AssociationProgIdFor(extension);
      const bool ok = registered ? RegisterExtension(context, extension, id.progId, id.description, viewer,
                                                     AssociationIconText(viewer))
                                 : UnregisterExtension(context, extension);
      if (!ok) return false;
    }
    return ApplyDesktopAssociations(context, {registered, extensions}, viewer, places, &error);
  }
  QString MimeApps() const { return QString::fromUtf8(test::readAll(places.mimeAppsList)); }
  QString Entry() const { return QString::fromUtf8(test::readAll(places.applicationsFolder + "/" + kViewerDesktopId)); }

  AssociationContext context;
  DesktopPlaces places;
  QString viewer = "/opt/korvana/Viewer.exe";
  QString error;
};

TEST_F(DesktopSync, RegisterInstallsEntryAndIconAndUnregisterKeepsOtherGroups) {
  test::writeAll(places.mimeAppsList, "[Default Applications]\nimage/jpeg=eog.desktop;\n");
  ASSERT_TRUE(Run(true, {".jpg", ".jpe", ".jpeg"})) << error.toStdString();
  ASSERT_TRUE(Run(true, {".png"})) << error.toStdString();
  EXPECT_EQ(IniDocument(Entry()).Value("Desktop Entry", "MimeType"), "image/jpeg;image/png;");
  EXPECT_EQ(test::readAll(places.iconFolder + "/korvana-viewer.svg"), ViewerIconSvg());
  EXPECT_EQ(Default(MimeApps(), "image/jpeg"), QString(kViewerDesktopId) + ";");
  EXPECT_EQ(Previous(MimeApps(), "image/jpeg"), "eog.desktop;");
  EXPECT_FALSE(QFileInfo::exists(places.mimeAppsList + ".korvana-lock"));

  ASSERT_TRUE(Run(false, {".jpg", ".jpe", ".jpeg"})) << error.toStdString();
  EXPECT_EQ(Default(MimeApps(), "image/jpeg"), "eog.desktop;");
  EXPECT_EQ(Default(MimeApps(), "image/png"), QString(kViewerDesktopId) + ";");
  EXPECT_EQ(IniDocument(Entry()).Value("Desktop Entry", "MimeType"), "image/png;");

  ASSERT_TRUE(Run(false, {".png"}));
  EXPECT_EQ(Default(MimeApps(), "image/png"), "<none>");
  EXPECT_FALSE(IniDocument(Entry()).ValueExists("Desktop Entry", "MimeType"));
}

TEST_F(DesktopSync, AnUnwritablePlaceFailsTheRun) {
  // A file where the applications folder must be.
  test::writeAll(places.applicationsFolder, "not a folder");
  EXPECT_FALSE(Run(true, {".gif"}));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(places.mimeAppsList));
}

}  // namespace
