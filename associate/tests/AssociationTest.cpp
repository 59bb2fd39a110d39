// Associate's logic over a registry store in a test folder: the group table, registration and
// unregistration of extensions, argument matching, the registry root and the failure path.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <set>

#include "associate/Association.h"
#include "associate/FileRegGroups.h"
#include "tests/support/TestEnv.h"

using namespace korvana;

namespace {

const QString kViewer = QStringLiteral("/opt/korvana suite/Viewer.exe");

// The 23 tokens the Viewer sends: "FRn" for a selected group, "0" for the others.
QStringList Tokens(const std::set<int>& selected) {
  QStringList tokens;
  for (int n = 1; n <= kFileRegGroupCount; ++n) tokens << (selected.count(n) ? FileRegToken(n) : QStringLiteral("0"));
  return tokens;
}

std::set<int> AllGroups() {
  std::set<int> all;
  for (int n = 1; n <= kFileRegGroupCount; ++n) all.insert(n);
  return all;
}

class Store {
 public:
  explicit Store(const char* name) : dir_(test::freshDir(name) + QStringLiteral("/reg")) {}

  const QString& dir() const { return dir_; }
  bool modern = true;
  int notices = 0;

  AssociationContext context() {
    AssociationContext c;
    c.registryFolder = dir_;
    c.isModernWindows = [this] { return modern; };
    return c;
  }

  AssociateRun run(const QStringList& args) {
    return RunAssociate(QStringList{"/opt/korvana suite/Associate.exe"} + args, kViewer, context(), [this] { ++notices; });
  }

  // A text value below the association root (nullopt when the key or value is missing or no text).
  std::optional<QString> text(const QString& key, const QString& name = {}) const {
    const AssociationRoot where = AssociationRootFor(modern);
    TRegistry reg(where.root, dir_);
    if (!reg.openKeyReadOnly(where.prefix + key)) return std::nullopt;
    QString value;
    if (reg.readString(name, &value) != RegStatus::Ok) return std::nullopt;
    return value;
  }
  bool hasKey(const QString& key) const {
    const AssociationRoot where = AssociationRootFor(modern);
    return TRegistry(where.root, dir_).keyExists(where.prefix + key);
  }
  bool hasValue(const QString& key, const QString& name) const {
    const AssociationRoot where = AssociationRootFor(modern);
    TRegistry reg(where.root, dir_);
    return reg.openKeyReadOnly(where.prefix + key) && reg.valueExists(name);
  }
  void setText(const QString& key, const QString& name, const QString& value) {
    const AssociationRoot where = AssociationRootFor(modern);
    TRegistry reg(where.root, dir_);
    ASSERT_TRUE(reg.openKey(where.prefix + key, true));
    ASSERT_TRUE(reg.writeString(name, value));
  }
  void setNumber(const QString& key, const QString& name, quint32 value) {
    const AssociationRoot where = AssociationRootFor(modern);
    TRegistry reg(where.root, dir_);
    ASSERT_TRUE(reg.openKey(where.prefix + key, true));
    ASSERT_TRUE(reg.writeInteger(name, value));
  }
  // Groups whose every extension points to its ProgID.
  std::set<int> registeredGroups() const {
    std::set<int> groups;
    for (const FileRegGroup& g : FileRegGroups()) {
      bool all = true;
      for (const QString& ext : g.extensions) all = all && text(ext) == AssociationProgIdFor(ext).progId;
      if (all) groups.insert(g.number);
    }
    return groups;
  }

 private:
  QString dir_;
};

}  // namespace

TEST(FileRegGroupsTable, MatchesTheCaptionsOfTheAssociationPage) {
  // The captions of the Viewer's 23 boxes (group 23: its hint), an independent list of the same groups.
  const char* captions[kFileRegGroupCount] = {
      "*.BMP;*.RLE;*.DIB", "*.JPG;*.JPE;*.JPEG", "*.JP2;*.J2K;*.JPC;*.J2C", "*.JIF;*.EMF;*.WMF", "*.GIF",
      "*.TIF;*.TIFF", "*.TGA;*.TARGA;*.VST;*.ICB;*.VDA", "*.ICO", "*.CUR", "*.PCX", "*.DCX",
      "*.PPM;*.PGM;*.PBM;*.PXM", "*.G3N;*.G3F;*.PIX;*.XIF", "*.PSD;*.PSB", "*.SVG", "*.FAX", "*.WBMP", "*.PNG",
      "*.DCM;*.DIC;*.DICOM", "*.WEBP", "*.WDP;*.HDP;*.JXR", "*.DDS;*.HEIC;*.HEIF;*.HEICS;*.AVCS;*.HEIFS",
      "*.CRW;*.CR2;*.CR3;*.DNG;*.NEF;*.RAW;*.RAF;*.X3F;*.ORF;*.SRF;*.MRW;*.DCR;*.BAY;*.PEF;*.SR2;*.ARW;*.KDC;"
      "*.MEF;*.3FR;*.K25;*.ERF;*.CAM;*.CS1;*.DC2;*.DCS;*.FFF;*.MDC;*.MOS;*.NRW;*.PTX;*.PXN;*.RDC;*.RW2;*.RWL;"
      "*.IIQ;*.SRW"};
  const auto& groups = FileRegGroups();
  ASSERT_EQ(groups.size(), size_t(kFileRegGroupCount));
  std::set<QString> seen;
  int total = 0;
  for (int i = 0; i < kFileRegGroupCount; ++i) {
    EXPECT_EQ(groups[i].number, i + 1);
    QStringList expected;
    for (const QString& pattern : QString::fromLatin1(captions[i]).split(u';')) expected << pattern.mid(1).toLower();
    EXPECT_EQ(groups[i].extensions, expected) << "group " << i + 1;
    for (const QString& ext : groups[i].extensions) EXPECT_TRUE(seen.insert(ext).second) << ext.toStdString();
    total += int(groups[i].extensions.size());
  }
  EXPECT_EQ(total, 88);
  EXPECT_EQ(groups[22].extensions.size(), 36);
  EXPECT_EQ(FileRegToken(1), "FR1");
  EXPECT_EQ(FileRegToken(23), "FR23");
}

TEST(FileRegGroupsTable, GivesEachExtensionItsProgIdAndDescription) {
  struct Case {
    QString ext, progId, description;
  };
  const Case cases[] = {
      {".bmp", "Korvana.bmpfile", "BMP file"},       {".3fr", "Korvana.3frfile", "3FR file"},
      {".jpg", "Korvana.jpegfile", "JPEG file"},     {".jpe", "Korvana.jpegfile", "JPEG file"},
      {".jpeg", "Korvana.jpegfile", "JPEG file"},    {".tif", "Korvana.tiffile", "TIFF file"},
      {".tiff", "Korvana.tiffile", "TIFF file"},     {".j2c", "Korvana.j2cfile", "JPC file"},
      {".jpc", "Korvana.jpcfile", "JPC file"},       {".ico", "Korvana.icofile", "ico file"},
      {".dicom", "Korvana.dicomfile", "DICOM file"}, {".heifs", "Korvana.heifsfile", "HEIFS file"},
      {".x3f", "Korvana.x3ffile", "X3F file"},
  };
  for (const Case& c : cases) {
    const AssociationProgId id = AssociationProgIdFor(c.ext);
    EXPECT_EQ(id.progId, c.progId) << c.ext.toStdString();
    EXPECT_EQ(id.description, c.description) << c.ext.toStdString();
  }
  // Only the two shared classes are shared: every other extension has a class of its own.
  std::set<QString> classes;
  for (const FileRegGroup& g : FileRegGroups())
    for (const QString& ext : g.extensions) classes.insert(AssociationProgIdFor(ext).progId);
  EXPECT_EQ(classes.size(), size_t(88 - 2 - 1));
}

TEST(Association, RegistersGroup2AndUnregisteringRestoresTheFormerDefaults) {
  Store store("roundtrip");
  store.setText(".jpg", "", "PhotoViewer.jpg");
  store.setText(".jpeg", "", "");  // an empty default
  store.setText(".jpeg", "Content Type", "image/jpeg");
  // .jpe has no key at all

  AssociateRun run = store.run(QStringList{"/register"} + Tokens({2}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(store.notices, 1);
  for (const char* ext : {".jpg", ".jpe", ".jpeg"}) EXPECT_EQ(store.text(ext), "Korvana.jpegfile") << ext;
  EXPECT_EQ(store.text(".jpg", "Korvana.bak"), "PhotoViewer.jpg");
  EXPECT_EQ(store.text(".jpe", "Korvana.bak"), "");
  EXPECT_EQ(store.text(".jpeg", "Korvana.bak"), "");
  EXPECT_EQ(store.text("Korvana.jpegfile"), "JPEG file");
  EXPECT_EQ(store.text("Korvana.jpegfile\\DefaultIcon"), kViewer + ",0");
  EXPECT_EQ(store.text("Korvana.jpegfile\\Shell\\Open"), "&Open");
  EXPECT_EQ(store.text("Korvana.jpegfile\\Shell\\Open\\Command"), "\"/opt/korvana suite/Viewer.exe\" \"%1\"");
  EXPECT_EQ(store.registeredGroups(), std::set<int>{2});

  run = store.run(QStringList{"/unregister"} + Tokens({2}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(store.notices, 2);
  EXPECT_EQ(store.text(".jpg"), "PhotoViewer.jpg");
  EXPECT_FALSE(store.hasValue(".jpe", ""));   // had none: cleared
  EXPECT_FALSE(store.hasValue(".jpeg", ""));  // was empty: cleared
  EXPECT_EQ(store.text(".jpeg", "Content Type"), "image/jpeg");
  for (const char* ext : {".jpg", ".jpe", ".jpeg"}) EXPECT_FALSE(store.hasValue(ext, "Korvana.bak")) << ext;
  EXPECT_FALSE(store.hasKey("Korvana.jpegfile"));
  EXPECT_FALSE(store.hasKey("Korvana.jpegfile\\Shell\\Open\\Command"));
}

TEST(Association, ASecondRegistrationKeepsTheFirstBackup) {
  Store store("twice");
  store.setText(".tif", "", "OldTiff");
  store.run(QStringList{"/register"} + Tokens({6}));
  store.run(QStringList{"/register"} + Tokens({6}));
  EXPECT_EQ(store.text(".tif"), "Korvana.tiffile");
  EXPECT_EQ(store.text(".tiff"), "Korvana.tiffile");
  EXPECT_EQ(store.text(".tif", "Korvana.bak"), "OldTiff");
  EXPECT_EQ(store.text(".tiff", "Korvana.bak"), "");
  EXPECT_EQ(store.text("Korvana.tiffile"), "TIFF file");
  store.run(QStringList{"/unregister"} + Tokens({6}));
  EXPECT_EQ(store.text(".tif"), "OldTiff");
  EXPECT_FALSE(store.hasKey("Korvana.tiffile"));
}

TEST(Association, UnregisteringLeavesOtherProgramsAssociationsAlone) {
  Store store("others");
  store.setText(".jpg", "", "Before.jpg");
  store.setText(".png", "", "Photos.png");  // never registered by us
  store.run(QStringList{"/register"} + Tokens({2}));
  store.setText(".jpg", "", "TakenOver.jpg");  // another program took .jpg over since

  const AssociateRun run = store.run(QStringList{"/unregister"} + Tokens({2, 18, 20}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(store.text(".jpg"), "TakenOver.jpg");
  EXPECT_FALSE(store.hasValue(".jpg", "Korvana.bak"));
  EXPECT_FALSE(store.hasValue(".jpe", ""));  // still ours: cleared
  EXPECT_FALSE(store.hasKey("Korvana.jpegfile"));
  EXPECT_EQ(store.text(".png"), "Photos.png");
  EXPECT_FALSE(store.hasKey(".webp"));  // nothing to restore: no key is made
}

TEST(Association, OnlyExactTokensInTheirOwnPlaceSelectGroups) {
  struct Case {
    const char* what;
    QStringList args;
    std::set<int> groups;
  };
  QStringList lowerToken = Tokens(AllGroups());
  lowerToken[1] = "fr2";
  const Case cases[] = {
      {"no arguments", {}, {}},
      {"command alone", {"/register"}, {}},
      {"every group left out", QStringList{"/register"} + Tokens({}), {}},
      {"single first token", {"/register", "FR1"}, {1}},
      {"groups 2 and 23", QStringList{"/register"} + Tokens({2, 23}), {2, 23}},
      {"all groups", QStringList{"/register"} + Tokens(AllGroups()), AllGroups()},
      {"command in other case", QStringList{"/Register"} + Tokens(AllGroups()), {}},
      {"command without slash", QStringList{"register"} + Tokens(AllGroups()), {}},
      {"token in other case", QStringList{"/register"} + lowerToken, [] { auto s = AllGroups(); s.erase(2); return s; }()},
      {"token in the wrong place", {"/register", "FR2"}, {}},
      {"token with a blank", {"/register", "0", "FR2 "}, {}},
      {"every place says FR1", QStringList{"/register"} + QStringList(23, "FR1"), {1}},
      {"arguments after the 24th", QStringList{"/register"} + Tokens({5}) + QStringList{"FR24", "FR1"}, {5}},
  };
  for (const Case& c : cases) {
    Store store("tokens");
    const AssociateRun run = store.run(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.what;
    EXPECT_EQ(run.output, "") << c.what;
    EXPECT_TRUE(run.notified) << c.what;
    EXPECT_EQ(store.notices, 1) << c.what;
    EXPECT_EQ(store.registeredGroups(), c.groups) << c.what;
    if (c.groups.empty()) {
      EXPECT_FALSE(QFileInfo::exists(store.dir())) << c.what << ": the registry was touched";
    }
  }
}

TEST(Association, UnregisterTakesBackOnlyTheSelectedGroups) {
  Store store("partial");
  store.run(QStringList{"/register"} + Tokens(AllGroups()));
  EXPECT_EQ(store.registeredGroups(), AllGroups());
  for (const char* word : {"/UnRegister", "/UNREGISTER", "unregister"}) {
    EXPECT_EQ(store.run(QStringList{word} + Tokens(AllGroups())).exitCode, 0);
    EXPECT_EQ(store.registeredGroups(), AllGroups()) << word;
  }
  const AssociateRun run = store.run(QStringList{"/unregister"} + Tokens({1, 23}));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.extensionsDone, 3 + 36);
  std::set<int> rest = AllGroups();
  rest.erase(1);
  rest.erase(23);
  EXPECT_EQ(store.registeredGroups(), rest);
  EXPECT_FALSE(store.hasKey("Korvana.bmpfile"));
  EXPECT_FALSE(store.hasKey("Korvana.srwfile"));
  EXPECT_TRUE(store.hasKey("Korvana.pngfile"));
}

TEST(Association, TheWindowsVersionDecidesTheRoot) {
  struct Case {
    QByteArray version;
    RootKey root;
    QString key;
  };
  const Case cases[] = {
      {"7", RootKey::HKEY_CLASSES_ROOT, ".png"},
      {"8.1", RootKey::HKEY_CLASSES_ROOT, ".png"},
      {"10", RootKey::HKEY_LOCAL_MACHINE, "Software\\Classes\\.png"},
      {"11", RootKey::HKEY_LOCAL_MACHINE, "Software\\Classes\\.png"},
      {"2016", RootKey::HKEY_LOCAL_MACHINE, "Software\\Classes\\.png"},
      {"2019", RootKey::HKEY_LOCAL_MACHINE, "Software\\Classes\\.png"},
      {"2022", RootKey::HKEY_LOCAL_MACHINE, "Software\\Classes\\.png"},
      {"", RootKey::HKEY_LOCAL_MACHINE, "Software\\Classes\\.png"},  // unset: "10"
  };
  const QByteArray old = qgetenv("KORVANA_WINDOWS_VERSION");
  for (const Case& c : cases) {
    qputenv("KORVANA_WINDOWS_VERSION", c.version);
    const QString dir = test::freshDir("root");
    AssociationContext context;  // the classifier's answer, not a test's
    context.registryFolder = dir;
    const AssociateRun run = RunAssociate(QStringList{"Associate.exe", "/register"} + Tokens({18}), kViewer, context, {});
    EXPECT_EQ(run.exitCode, 0);
    const RootKey other = c.root == RootKey::HKEY_CLASSES_ROOT ? RootKey::HKEY_LOCAL_MACHINE : RootKey::HKEY_CLASSES_ROOT;
    TRegistry reg(c.root, dir);
    ASSERT_TRUE(reg.openKey(c.key, false)) << c.version.constData();
    QString text;
    EXPECT_EQ(reg.readString("", &text), RegStatus::Ok);
    EXPECT_EQ(text, "Korvana.pngfile");
    const QString prefix = c.root == RootKey::HKEY_CLASSES_ROOT ? QString() : QStringLiteral("Software\\Classes\\");
    EXPECT_TRUE(TRegistry(c.root, dir).keyExists(prefix + "Korvana.pngfile\\Shell\\Open\\Command"));
    EXPECT_FALSE(QFileInfo::exists(RegistryFilePath(dir, other))) << c.version.constData();

    const AssociateRun back = RunAssociate(QStringList{"Associate.exe", "/unregister"} + Tokens({18}), kViewer, context, {});
    EXPECT_EQ(back.exitCode, 0);
    EXPECT_FALSE(TRegistry(c.root, dir).keyExists(prefix + "Korvana.pngfile"));
  }
  qputenv("KORVANA_WINDOWS_VERSION", old);
}

TEST(Association, ARegistryErrorStopsTheRunAndEndsWithExitCode1) {
  Store store("error");
  store.setNumber(".vda", "", 7);  // the fifth extension of group 7 has a default that is no text
  const AssociateRun run = store.run(QStringList{"/register"} + Tokens(AllGroups()));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "Oops, Failed to set registry data\n");
  EXPECT_FALSE(run.notified);
  EXPECT_EQ(store.notices, 0);
  EXPECT_FALSE(run.error.isEmpty());
  EXPECT_EQ(run.extensionsDone, 3 + 3 + 4 + 3 + 1 + 2 + 4);
  EXPECT_EQ(store.registeredGroups(), (std::set<int>{1, 2, 3, 4, 5, 6}));
  for (const char* ext : {".tga", ".targa", ".vst", ".icb"}) EXPECT_EQ(store.text(ext), AssociationProgIdFor(ext).progId) << ext;
  EXPECT_FALSE(store.hasValue(".vda", "Korvana.bak"));
  EXPECT_FALSE(store.hasKey("Korvana.vdafile"));
  EXPECT_FALSE(store.hasKey(".ico"));
  EXPECT_FALSE(store.hasKey(".srw"));
}

TEST(Association, FailuresOfUnregistrationAndOfTheStoreEndWithExitCode1) {
  struct Case {
    const char* what;
    std::function<void(Store&)> prepare;
    QStringList args;
  };
  const Case cases[] = {
      {"backup of another type while the default is ours",
       [](Store& s) {
         s.setText(".gif", "", "Korvana.giffile");
         s.setNumber(".gif", "Korvana.bak", 1);
       },
       QStringList{"/unregister"} + Tokens({5})},
      {"a file where the store folder must be", [](Store& s) { test::writeAll(s.dir(), "not a folder"); },
       QStringList{"/register"} + Tokens({1})},
      {"unregister into a store that cannot be written", [](Store& s) { test::writeAll(s.dir(), "not a folder"); },
       QStringList{"/unregister"} + Tokens({1})},
      {"root file that cannot be read", [](Store& s) { QDir().mkpath(RegistryFilePath(s.dir(), RootKey::HKEY_LOCAL_MACHINE)); },
       QStringList{"/register"} + Tokens({1})},
  };
  for (const Case& c : cases) {
    Store store("fail");
    c.prepare(store);
    const AssociateRun run = store.run(c.args);
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_EQ(run.output, "Oops, Failed to set registry data\n") << c.what;
    EXPECT_EQ(store.notices, 0) << c.what;
    EXPECT_EQ(run.extensionsDone, 0) << c.what;
  }
}

TEST(Association, TheDesktopSideFollowsASuccessfulRunOnceAndItsFailureFailsTheRun) {
  Store store("desktop-hook");
  std::vector<AssociationChange> changes;
  bool desktopOk = true;
  auto run = [&](const QStringList& args) {
    AssociationContext context = store.context();
    context.desktop = [&](const AssociationChange& change, QString* error) {
      changes.push_back(change);
      // The registry work is done when the desktop's side runs.
      EXPECT_EQ(IsExtensionRegistered(context, change.extensions.value(0)), change.registered);
      if (!desktopOk) *error = QStringLiteral("disk full");
      return desktopOk;
    };
    return RunAssociate(QStringList{"Associate.exe"} + args, kViewer, context, [&] { ++store.notices; });
  };

  AssociateRun r = run(QStringList{"/register"} + Tokens({2, 18}));
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].registered);
  EXPECT_EQ(changes[0].extensions, (QStringList{".jpg", ".jpe", ".jpeg", ".png"}));
  EXPECT_EQ(store.notices, 1);

  // Nothing selected, or no command: the registry is untouched and so is the desktop.
  run(QStringList{"/register"} + Tokens({}));
  run({});
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(store.notices, 3);

  desktopOk = false;
  r = run(QStringList{"/unregister"} + Tokens({18}));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_FALSE(changes[1].registered);
  EXPECT_EQ(changes[1].extensions, QStringList{".png"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "Oops, Failed to set registry data\n");
  EXPECT_EQ(r.error, "disk full");
  EXPECT_EQ(store.notices, 3);  // no notice after a failure
}
