#include "platform/ini/IniDocument.h"

#include <QSet>

#include "platform/text/TextCodec.h"

namespace korvana {
namespace {

// Names are nearly always ASCII; the Unicode fold is only needed for the rest.
QString Fold(const QString& s) {
  QString out(s.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    if (u >= 0x80) return s.toCaseFolded();
    d[i] = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
  }
  return out;
}

bool IsBlank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

void IniDocument::Clear() {
  sections_.clear();
  byName_.clear();
  sections_.push_back(Section{});
}

void IniDocument::Parse(const QString& text) {
  Clear();
  const QStringList lines = SplitLines(text);
  for (const QString& raw : lines) {
    const QString t = raw.trimmed();
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') {
      Section s;
      s.name = t.mid(1, t.size() - 2).trimmed();
      s.header = raw;
      sections_.push_back(std::move(s));
      continue;
    }
    Line line;
    line.text = raw;
    if (!t.isEmpty() && t.front() != u';' && t.front() != u'#' && sections_.size() > 1) {
      const qsizetype eq = raw.indexOf(u'=');
      if (eq > 0) {
        QString key = raw.left(eq).trimmed();
        if (!key.isEmpty()) {
          line.key = std::move(key);
          line.value = raw.mid(eq + 1).trimmed();
          line.entry = true;
        }
      }
    }
    sections_.back().lines.push_back(std::move(line));
  }
  for (Section& s : sections_) Reindex(s);
  RebuildSectionIndex();
}

void IniDocument::Reindex(Section& s) {
  s.index.clear();
  // Backwards, so that the first line of a key named twice is the one indexed.
  for (int i = int(s.lines.size()) - 1; i >= 0; --i) {
    const Line& l = s.lines[size_t(i)];
    if (l.entry) s.index.insert(Fold(l.key), i);
  }
}

void IniDocument::RebuildSectionIndex() {
  byName_.clear();
  for (int i = 1; i < int(sections_.size()); ++i) byName_[Fold(sections_[size_t(i)].name)].push_back(i);
}

QString IniDocument::ToText() const {
  QStringList out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0) out.append(s.header);
    for (const Line& l : s.lines) out.append(l.text);
  }
  return JoinLinesCrLf(out);
}

std::vector<int> IniDocument::Occurrences(const QString& section) const {
  auto it = byName_.constFind(Fold(section.trimmed()));
  return it == byName_.constEnd() ? std::vector<int>{} : it.value();
}

const IniDocument::Line* IniDocument::Find(const QString& section, const QString& key) const {
  const QString k = Fold(key.trimmed());
  for (int si : Occurrences(section)) {
    const Section& s = sections_[size_t(si)];
    auto it = s.index.constFind(k);
    if (it != s.index.constEnd()) return &s.lines[size_t(it.value())];
  }
  return nullptr;
}

bool IniDocument::SectionExists(const QString& section) const { return !Occurrences(section).empty(); }

bool IniDocument::ValueExists(const QString& section, const QString& key) const {
  return Find(section, key) != nullptr;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
  const Line* l = Find(section, key);
  if (!l) return std::nullopt;
  return l->value;
}

QStringList IniDocument::Sections() const {
  QStringList out;
  QSet<QString> seen;
  for (size_t i = 1; i < sections_.size(); ++i) {
    const QString f = Fold(sections_[i].name);
    if (!seen.contains(f)) {
      seen.insert(f);
      out.append(sections_[i].name);
    }
  }
  return out;
}

QList<QPair<QString, QString>> IniDocument::Entries(const QString& section) const {
  QList<QPair<QString, QString>> out;
  QSet<QString> seen;
  for (int si : Occurrences(section)) {
    for (const Line& l : sections_[size_t(si)].lines) {
      if (!l.entry) continue;
      const QString f = Fold(l.key);
      if (seen.contains(f)) continue;
      seen.insert(f);
      out.append({l.key, l.value});
    }
  }
  return out;
}

QStringList IniDocument::Keys(const QString& section) const {
  QStringList out;
  for (const auto& e : Entries(section)) out.append(e.first);
  return out;
}

bool IniDocument::IsValidSectionName(const QString& section) {
  const QString t = section.trimmed();
  return !t.isEmpty() && !t.contains(u'\r') && !t.contains(u'\n') && !t.contains(u']');
}

bool IniDocument::IsValidKeyName(const QString& key) {
  const QString t = key.trimmed();
  if (t.isEmpty() || t.contains(u'\r') || t.contains(u'\n') || t.contains(u'=')) return false;
  const QChar first = t.front();
  return first != u'[' && first != u';' && first != u'#';
}

bool IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  if (!IsValidSectionName(section) || !IsValidKeyName(key)) return false;
  const QString sec = section.trimmed();
  const QString k = key.trimmed();
  QString v = value;
  v.replace(u'\r', u' ').replace(u'\n', u' ');
  Line entry{k + u'=' + v, k, v.trimmed(), true};

  const std::vector<int> occ = Occurrences(sec);
  const QString fk = Fold(k);
  for (int si : occ) {
    Section& s = sections_[size_t(si)];
    auto it = s.index.constFind(fk);
    if (it != s.index.constEnd()) {
      s.lines[size_t(it.value())] = std::move(entry);
      return true;
    }
  }
  if (!occ.empty()) {
    Section& s = sections_[size_t(occ.front())];
    int at = -1;
    for (int i = int(s.lines.size()) - 1; i >= 0 && at < 0; --i)
      if (s.lines[size_t(i)].entry) at = i;
    for (int i = int(s.lines.size()) - 1; i >= 0 && at < 0; --i)
      if (!IsBlank(s.lines[size_t(i)].text)) at = i;
    s.lines.insert(s.lines.begin() + (at + 1), std::move(entry));
    Reindex(s);
    return true;
  }
  // A new section at the end, one blank line after the content before it.
  Section& last = sections_.back();
  const bool hasContent = sections_.size() > 1 || !last.lines.empty();
  const bool endsBlank = !last.lines.empty() ? IsBlank(last.lines.back().text) : sections_.size() == 1;
  if (hasContent && !endsBlank) last.lines.push_back(Line{});
  Section s;
  s.name = sec;
  s.header = u'[' + sec + u']';
  s.lines.push_back(std::move(entry));
  Reindex(s);
  sections_.push_back(std::move(s));
  byName_[Fold(sec)].push_back(int(sections_.size()) - 1);
  return true;
}

void IniDocument::DeleteKey(const QString& section, const QString& key) {
  const QString fk = Fold(key.trimmed());
  for (int si : Occurrences(section)) {
    Section& s = sections_[size_t(si)];
    if (!s.index.contains(fk)) continue;
    std::erase_if(s.lines, [&](const Line& l) { return l.entry && Fold(l.key) == fk; });
    Reindex(s);
  }
}

void IniDocument::EraseSection(const QString& section) {
  const std::vector<int> occ = Occurrences(section);
  if (occ.empty()) return;
  for (auto it = occ.rbegin(); it != occ.rend(); ++it) sections_.erase(sections_.begin() + *it);
  RebuildSectionIndex();
}

}  // namespace korvana
