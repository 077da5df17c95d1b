#pragma once
// The dialog " Source Data": lists the source waves of a chart and has its data window
// create, edit and delete them.

#include <string>
#include <vector>

#include "framework/Rt_forms.h"

class QListWidget;
class QPushButton;

namespace korvel {

class TSimDataWindow;
class TWaveChart;

class TSourceDataDialog : public rt::TServerDialog {
 public:
  explicit TSourceDataDialog(QWidget* owner = nullptr);

  // Keeps the chart and its window and lists the chart's source waves.
  void Setup(TWaveChart* chart, TSimDataWindow* window);

  void ListBoxClick();
  void CreateButtonClick();
  void EditButtonClick();
  void DeleteButtonClick();
  void StoreButtonClick();
  void RecallButtonClick();
  // One selected wave enables editing and storing; any selection enables deleting.
  void UpdateButtons();

  QListWidget* WaveListBox;
  QPushButton* CreateButton;
  QPushButton* EditButton;
  QPushButton* DeleteButton;
  QPushButton* StoreButton;
  QPushButton* RecallButton;
  QPushButton* DoneButton;

 private:
  void FillList();

  TWaveChart* Chart = nullptr;
  TSimDataWindow* Window = nullptr;
};

}  // namespace korvel
