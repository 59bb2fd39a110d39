#include "platform/registry/RegistryFile.h"

#include "platform/text/TextCodec.h"

#include <algorithm>

namespace korvana {
namespace {

QString FoldName(const QString& name) { return name.toCaseFolded(); }

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool NeedsEscape(QChar ch) {
  const char16_t u = ch.unicode();
  return u < 0x20 || u == 0x7F || u == u'%' || u == u'"';
}

QString Escape(const QString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  if (std::none_of(text.begin(), text.end(), NeedsEscape)) return text;
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b == '%' || b == '"') {
      out.append('%').append(kHex[b >> 4]).append(kHex[b & 0xF]);
    } else {
      out.append(c);
    }
  }
  return QString::fromUtf8(out);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The inverse of Escape; nullopt for a broken escape or a raw double quote.
std::optional<QString> Unescape(QStringView text) {
  if (!text.contains(u'%')) {
    if (text.contains(u'"')) return std::nullopt;
    return text.toString();
  }
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  out.reserve(utf8.size());
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '"') return std::nullopt;
    if (c != '%') {
      out.append(c);
      continue;
    }
    const int hi = i + 1 < utf8.size() ? HexDigit(utf8[i + 1]) : -1;
    const int lo = i + 2 < utf8.size() ? HexDigit(utf8[i + 2]) : -1;
    if (hi < 0 || lo < 0) return std::nullopt;
    out.append(char(hi * 16 + lo));
    i += 2;
  }
  return QString::fromUtf8(out);
}

// A quoted field: '"', escaped text, '"', nothing after.
std::optional<QString> UnquoteWhole(QStringView field) {
  if (field.size() < 2 || field.front() != u'"' || field.back() != u'"') return std::nullopt;
  return Unescape(field.mid(1, field.size() - 2));
}

std::optional<RegValue> ParseValueLine(QStringView line) {
  RegValue value;
  QStringView rest;
  if (line.startsWith(u'@')) {
    rest = line.mid(1);
  } else if (line.startsWith(u'"')) {
    const qsizetype close = line.indexOf(u'"', 1);
    if (close < 0) return std::nullopt;
    auto name = Unescape(line.mid(1, close - 1));
    if (!name || name->isEmpty() || name->size() > kRegMaxValueNameLength) return std::nullopt;
    value.name = *name;
    rest = line.mid(close + 1);
  } else {
    return std::nullopt;
  }
  if (!rest.startsWith(u'=')) return std::nullopt;
  rest = rest.mid(1);
  if (rest.startsWith(u"sz:")) {
    auto text = UnquoteWhole(rest.mid(3));
    if (!text) return std::nullopt;
    value.type = RegDataType::String;
    value.text = *text;
    return value;
  }
  if (rest.startsWith(u"dword:")) {
    const QStringView digits = rest.mid(6);
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    quint32 number = 0;
    for (QChar ch : digits) {
      const int d = ch.unicode() < 0x80 ? HexDigit(char(ch.unicode())) : -1;
      if (d < 0) return std::nullopt;
      number = number * 16 + quint32(d);
    }
    value.type = RegDataType::Integer;
    value.number = number;
    return value;
  }
  return std::nullopt;
}

QString ValueLine(const RegValue& v) {
  QString line = v.name.isEmpty() ? QStringLiteral("@") : u'"' + Escape(v.name) + u'"';
  line += u'=';
  if (v.type == RegDataType::Integer) {
    line += QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0'));
  } else {
    line += QStringLiteral("sz:\"") + Escape(v.text) + u'"';
  }
  return line;
}

void SerializeKey(const RegKey& key, const QString& path, bool isRoot, QString& out) {
  if (!key.values().empty() || (!isRoot && !key.hasSubkeys())) {
    out += u'[' + path + QStringLiteral("]\n");
    for (const RegValue& v : key.values()) out += ValueLine(v) + u'\n';
  }
  for (const RegKey* child : key.subkeys()) {
    const QString name = Escape(child->name());
    SerializeKey(*child, isRoot ? name : path + u'\\' + name, false, out);
  }
}

}  // namespace

RegKey* RegKey::subkey(const QString& name) {
  auto it = subkeys_.find(FoldName(name));
  return it == subkeys_.end() ? nullptr : it->second.get();
}

const RegKey* RegKey::subkey(const QString& name) const {
  auto it = subkeys_.find(FoldName(name));
  return it == subkeys_.end() ? nullptr : it->second.get();
}

RegKey* RegKey::addSubkey(const QString& name) {
  auto& slot = subkeys_[FoldName(name)];
  if (!slot) slot = std::make_unique<RegKey>(name);
  return slot.get();
}

bool RegKey::removeSubkey(const QString& name) { return subkeys_.erase(FoldName(name)) > 0; }

std::vector<const RegKey*> RegKey::subkeys() const {
  std::vector<const RegKey*> out;
  out.reserve(subkeys_.size());
  for (const auto& [folded, key] : subkeys_) out.push_back(key.get());
  return out;
}

const RegValue* RegKey::value(const QString& name) const {
  for (const RegValue& v : values_) {
    if (SameName(v.name, name)) return &v;
  }
  return nullptr;
}

bool RegKey::setValue(const RegValue& value) {
  for (RegValue& v : values_) {
    if (!SameName(v.name, value.name)) continue;
    const bool same = v.type == value.type &&
                      (value.type == RegDataType::Integer ? v.number == value.number : v.text == value.text);
    if (same) return false;
    v.type = value.type;
    v.text = value.type == RegDataType::String ? value.text : QString();
    v.number = value.type == RegDataType::Integer ? value.number : 0;
    return true;
  }
  RegValue added = value;
  if (added.type != RegDataType::String) added.text.clear();
  if (added.type != RegDataType::Integer) added.number = 0;
  values_.push_back(std::move(added));
  return true;
}

bool RegKey::removeValue(const QString& name) {
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    if (SameName(it->name, name)) {
      values_.erase(it);
      return true;
    }
  }
  return false;
}

RegKey* RegKey::find(const QStringList& path) {
  RegKey* key = this;
  for (const QString& name : path) {
    key = key->subkey(name);
    if (!key) return nullptr;
  }
  return key;
}

const RegKey* RegKey::find(const QStringList& path) const {
  const RegKey* key = this;
  for (const QString& name : path) {
    key = key->subkey(name);
    if (!key) return nullptr;
  }
  return key;
}

RegKey* RegKey::create(const QStringList& path) {
  RegKey* key = this;
  for (const QString& name : path) key = key->addSubkey(name);
  return key;
}

bool IsValidRegKeyName(const QString& name) {
  return !name.isEmpty() && name.size() <= kRegMaxKeyNameLength && !name.contains(u'\\');
}

std::optional<QStringList> SplitRegKeyPath(const QString& path) {
  QStringView view(path);
  while (view.startsWith(u'\\')) view = view.mid(1);
  while (view.endsWith(u'\\')) view.chop(1);
  QStringList names;
  if (view.isEmpty()) return names;
  for (QStringView part : view.split(u'\\')) {
    if (part.isEmpty() || part.size() > kRegMaxKeyNameLength) return std::nullopt;
    names.append(part.toString());
    if (names.size() > kRegMaxKeyDepth) return std::nullopt;
  }
  return names;
}

std::unique_ptr<RegKey> ParseRegistryText(const QString& text, int* skipped) {
  auto root = std::make_unique<RegKey>();
  int bad = 0;
  RegKey* current = nullptr;  // values before the first good key line have no home
  for (const QString& rawLine : SplitLines(text)) {
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[')) {
      current = nullptr;
      if (!line.endsWith(u']') || line.size() < 2) {
        ++bad;
        continue;
      }
      const QStringView inner = QStringView(line).mid(1, line.size() - 2);
      QStringList names;
      bool ok = true;
      if (!inner.isEmpty()) {
        for (QStringView part : inner.split(u'\\')) {
          auto name = Unescape(part);
          if (!name || !IsValidRegKeyName(*name) || names.size() >= kRegMaxKeyDepth) {
            ok = false;
            break;
          }
          names.append(*name);
        }
      }
      if (!ok) {
        ++bad;
        continue;
      }
      current = root->create(names);
      continue;
    }
    auto value = ParseValueLine(line);
    if (!value || !current) {
      ++bad;
      continue;
    }
    current->setValue(*value);
  }
  if (skipped) *skipped = bad;
  return root;
}

QString SerializeRegistry(const RegKey& root, const QString& rootName) {
  QString out = QStringLiteral("; Korvana registry store: ") + rootName + u'\n';
  SerializeKey(root, QString(), true, out);
  return out;
}

}  // namespace korvana
