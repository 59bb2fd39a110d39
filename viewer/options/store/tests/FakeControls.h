#pragma once
// Controls without a window for the store's tests: values per row, range rules as the dialog's
// controls keep them, and a log of every set and handler run in order.
#include <QHash>
#include <QStringList>

#include "viewer/options/store/OptionStore.h"

namespace korvana::viewer::test {

class FakeControls : public TOptionControls {
 public:
  FakeControls() {
    for (const TOptionDef& d : ViewerOptionTable()) values[d.number] = d.builtIn;
  }
  QString OptionValue(const TOptionDef& def) const override { return values.value(def.number); }
  void SetOptionValue(const TOptionDef& def, const QString& value) override {
    QString v = value;
    if (def.kind == TOptionKind::okItemIndex) {
      const int i = value.toInt();
      if (i < 0 || i > def.maximum) v = QStringLiteral("-1");
    } else if (def.kind == TOptionKind::okPosition || def.kind == TOptionKind::okValue) {
      v = QString::number(qBound(def.minimum, value.toInt(), def.maximum));
    }
    values[def.number] = v;
    log << QStringLiteral("set:") + def.key;
  }
  void RunHandler(THandler handler) override { log << QStringLiteral("run:") + HandlerName(handler); }
  void ActivateFirstPage() override { log << QStringLiteral("first-page"); }
  void SetThumbnailStorageFileName(const QString& name) override { log << QStringLiteral("storage:") + name; }

  QString Value(const char* key) const { return values.value(FindOptionByKey(QString::fromLatin1(key))->number); }
  void SetValue(const char* key, const QString& v) { values[FindOptionByKey(QString::fromLatin1(key))->number] = v; }
  int IndexOf(const QString& entry) const { return int(log.indexOf(entry)); }
  QStringList Runs() const {
    QStringList r;
    for (const QString& e : log)
      if (e.startsWith(QLatin1String("run:"))) r << e.mid(4);
    return r;
  }

  QHash<int, QString> values;
  QStringList log;
};

}  // namespace korvana::viewer::test
