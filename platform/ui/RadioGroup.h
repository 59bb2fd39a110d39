#pragma once
// A captioned group box of radio buttons laid out in columns, with an item index (-1: none chosen).
// GUI thread only.
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

namespace korvana {

class TRadioGroup : public QWidget {
  Q_OBJECT
 public:
  // The buttons are named name + "Item" + index; "&&" in an item shows one ampersand.
  TRadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns, QWidget* parent);
  int ItemIndex() const;
  void SetItemIndex(int index);  // no Click; outside the items: none chosen
  int Count() const;
  QString ItemText(int index) const;
  QGroupBox* Box() const { return box_; }
  QRadioButton* Button(int index) const;
 signals:
  void Click();  // a user's choice
 private:
  QGroupBox* box_ = nullptr;
  QButtonGroup* group_ = nullptr;
};

}  // namespace korvana
