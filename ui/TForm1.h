// The main window: the day and week counts at the top and two date pickers below them, each a
// month calendar steered by a month list and a year field.
#pragma once

#include "toolkit/TForm.h"
#include "toolkit/controls/TCalendar.h"
#include "toolkit/controls/TComboBox.h"
#include "toolkit/controls/TLabel.h"
#include "toolkit/controls/TSpinEdit.h"

namespace spanly {

class TForm1 : public TForm {
  public:
    // Loads the window and its ten controls from the layout resource "TFORM1".
    explicit TForm1(TComponent* owner);
    // Form1 no longer refers to a window that is gone.
    ~TForm1() override;

    TCalendar* Calendar1 = nullptr;
    TCalendar* Calendar2 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TSpinEdit* SpinEdit1 = nullptr;
    TSpinEdit* SpinEdit2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;

    // Sets each date picker's month list and year field from its calendar.
    void FormCreate(TComponent* Sender);
    // Recounts the days and weeks between the two calendars' dates.
    void Calendar1Change(TComponent* Sender);
    void ComboBox1Change(TComponent* Sender);
    void ComboBox2Change(TComponent* Sender);
    void SpinEdit1Change(TComponent* Sender);
    void SpinEdit2Change(TComponent* Sender);
};

// The one main window, from the moment its memory exists until the end steps.
extern TForm1* Form1;

}  // namespace spanly
