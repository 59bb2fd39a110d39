// The store's file format: what a tree writes, what a damaged or hostile file reads as.
#include <gtest/gtest.h>

#include "platform/registry/RegistryFile.h"

using namespace korvana;

namespace {

// One line per key and value, in a stable order, for comparing trees.
QString Dump(const RegKey& key, const QString& path = {}) {
  QString out;
  for (const RegValue& v : key.values()) {
    out += path + u'|' + (v.name.isEmpty() ? QStringLiteral("@") : v.name) + u'=' +
           (v.type == RegDataType::Integer ? QStringLiteral("#%1").arg(v.number) : v.text) + u'\n';
  }
  for (const RegKey* child : key.subkeys()) {
    const QString childPath = path.isEmpty() ? child->name() : path + u'\\' + child->name();
    if (child->values().empty() && !child->hasSubkeys()) out += childPath + QStringLiteral("|\n");
    out += Dump(*child, childPath);
  }
  return out;
}

}  // namespace

TEST(RegistryFile, SplitsKeyPaths) {
  struct Case {
    QString path;
    std::optional<QStringList> names;
  };
  const QString longName(kRegMaxKeyNameLength + 1, u'x');
  const QString maxName(kRegMaxKeyNameLength, u'x');
  QString tooDeep;
  for (int i = 0; i <= kRegMaxKeyDepth; ++i) tooDeep += QStringLiteral("k\\");
  const Case cases[] = {
      {"", QStringList{}},
      {"\\", QStringList{}},
      {"Software\\Classes\\.jpg", QStringList{"Software", "Classes", ".jpg"}},
      {"\\Software\\Classes\\", QStringList{"Software", "Classes"}},
      {"a\\\\b", std::nullopt},
      {longName, std::nullopt},
      {maxName, QStringList{maxName}},
      {tooDeep, std::nullopt},
      {"Control Panel\\Desktop", QStringList{"Control Panel", "Desktop"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitRegKeyPath(c.path), c.names) << c.path.left(40).toStdString();
}

TEST(RegistryFile, WritesAndReadsBackEveryKindOfNameAndValue) {
  RegKey root;
  RegKey* ext = root.create({"Software", "Classes", ".jpg"});
  ext->setValue({"", RegDataType::String, "Korvana.jpegfile", 0});
  ext->setValue({"Korvana.bak", RegDataType::String, "", 0});
  RegKey* odd = root.create({"odd \"key\" 100% [x]", "line\r\nbreak\ttab"});
  odd->setValue({"name with \"quotes\" and = and \\", RegDataType::String, QString::fromUtf8("caf\xC3\xA9 \"q\" %41\r\n\x01"), 0});
  odd->setValue({"Style", RegDataType::Integer, {}, 0xFFFFFFFFu});
  odd->setValue({"Zero", RegDataType::Integer, {}, 0});
  root.create({"Empty", "Leaf"});
  root.setValue({"at root", RegDataType::String, "r", 0});

  const QString text = SerializeRegistry(root, "HKEY_CURRENT_USER");
  for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
    EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\t')) << line.toStdString();
  }
  int skipped = -1;
  auto back = ParseRegistryText(text, &skipped);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(Dump(*back), Dump(root));
  EXPECT_EQ(SerializeRegistry(*back, "HKEY_CURRENT_USER"), text);
  ASSERT_NE(back->find({"Empty", "Leaf"}), nullptr);
  EXPECT_EQ(back->find({"ODD \"KEY\" 100% [X]"})->subkeys().size(), 1u);
}

TEST(RegistryFile, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  RegKey root;
  root.create({"Software", "Classes"});
  RegKey* again = root.create({"SOFTWARE", "classes", "Korvana.jpegfile"});
  EXPECT_EQ(root.subkeys().size(), 1u);
  EXPECT_EQ(root.subkeys()[0]->name(), "Software");
  EXPECT_EQ(root.find({"software", "CLASSES"})->subkeys()[0], again);
  EXPECT_TRUE(again->setValue({"Value", RegDataType::String, "1", 0}));
  EXPECT_FALSE(again->setValue({"VALUE", RegDataType::String, "1", 0}));  // same data: no change
  EXPECT_TRUE(again->setValue({"VALUE", RegDataType::Integer, {}, 1}));
  ASSERT_EQ(again->values().size(), 1u);
  EXPECT_EQ(again->values()[0].name, "Value");
  EXPECT_EQ(again->value("value")->type, RegDataType::Integer);
  EXPECT_TRUE(again->removeValue("vALUE"));
  EXPECT_FALSE(again->removeValue("Value"));
}

TEST(RegistryFile, DamagedFilesReadAsFarAsTheyAreConsistent) {
  struct Case {
    const char* what;
    QByteArray bytes;
    QString dump;
    int skipped;
  };
  const Case cases[] = {
      {"empty", "", "", 0},
      {"truncated last value", "[A]\n@=sz:\"x\"\n\"B\"=sz:\"unfinish", "A|@=x\n", 1},
      {"truncated key line", "[A]\n@=sz:\"x\"\n[Softw", "A|@=x\n", 1},
      {"values before any key", "@=sz:\"lost\"\n[K]\n", "K|\n", 1},
      {"values below a bad key are dropped", "[a\\\\b]\n@=sz:\"x\"\n[C]\n@=sz:\"y\"\n", "C|@=y\n", 2},
      {"escaped separator is not a key name", "[a%5Cb]\n@=sz:\"x\"\n", "", 2},
      {"unknown type", "[K]\n\"v\"=qword:1\n\"w\"=dword:1f\n", "K|w=#31\n", 1},
      {"dword too long or not hex", "[K]\n\"v\"=dword:123456789\n\"w\"=dword:xyz\n\"x\"=dword:\n", "K|\n", 3},
      {"broken escapes", "[K]\n@=sz:\"%4\"\n\"a\"=sz:\"%G0\"\n\"b\"=sz:\"ok%25\"\n", "K|b=ok%\n", 2},
      {"raw quote inside text", "[K]\n@=sz:\"a\"b\"\n", "K|\n", 1},
      {"empty quoted name", "[K]\n\"\"=sz:\"a\"\n", "K|\n", 1},
      {"junk and comments", "; note\n\n garbage\n[K]\n  @=sz:\"v\"  \r\n", "K|@=v\n", 1},
      {"duplicate keys merge, later data wins", "[K]\n\"v\"=sz:\"1\"\n[k]\n\"V\"=sz:\"2\"\n", "K|v=2\n", 0},
      {"raw control characters are taken as they are", QByteArray("[K]\n@=sz:\"a\0b\"\n", 15), QStringLiteral("K|@=a") + QChar(0) + QStringLiteral("b\n"), 0},
  };
  for (const Case& c : cases) {
    int skipped = -1;
    auto tree = ParseRegistryText(QString::fromUtf8(c.bytes), &skipped);
    EXPECT_EQ(Dump(*tree), c.dump) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
}

TEST(RegistryFile, HostileNestingAndLengthsAreRefused) {
  QString deep = QStringLiteral("[");
  for (int i = 0; i < 100000; ++i) deep += QStringLiteral("d\\");
  deep += QStringLiteral("d]\n@=sz:\"x\"\n");
  const QString longKey = u'[' + QString(kRegMaxKeyNameLength + 1, u'n') + QStringLiteral("]\n");
  const QString longValue = QStringLiteral("[K]\n\"") + QString(kRegMaxValueNameLength + 1, u'v') + QStringLiteral("\"=sz:\"x\"\n");
  for (const QString& text : {deep, longKey, longValue}) {
    int skipped = 0;
    auto tree = ParseRegistryText(text, &skipped);
    EXPECT_GE(skipped, 1);
    EXPECT_EQ(tree->find({"d"}), nullptr);
    const RegKey* k = tree->find({"K"});
    if (k) {
      EXPECT_TRUE(k->values().empty());
    }
  }
  // A path at the depth limit is still a key.
  QString atLimit = QStringLiteral("[");
  for (int i = 1; i < kRegMaxKeyDepth; ++i) atLimit += QStringLiteral("k\\");
  atLimit += QStringLiteral("k]\n");
  int skipped = -1;
  auto tree = ParseRegistryText(atLimit, &skipped);
  EXPECT_EQ(skipped, 0);
  EXPECT_NE(tree->find(QStringList(kRegMaxKeyDepth, "k")), nullptr);
}
