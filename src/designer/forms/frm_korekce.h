#pragma once
// The print-correction window: a shift of the whole print in whole
// millimetres on each axis. The main window fills and reads it.

#include "classlib/controls/image.h"
#include "classlib/controls/spin_edit.h"
#include "classlib/controls/std_controls.h"
#include "classlib/forms/form.h"

// The largest shift of the print either way, in whole millimetres: labels lie
// a few millimetres from a sheet's edges, so a printer that misses by more
// than this needs mending, not a correction.
constexpr int MaxPrintCorrection = 50;

class TFrmKorekce : public TForm {
public:
    TV_CLASS_NAME(TFrmKorekce)
    explicit TFrmKorekce(TComponent* owner);
    ~TFrmKorekce() override;

    // The window was closed with OK.
    bool IsConfirmed() const { return FConfirmed; }

    TLabel* lbPrKor1 = nullptr;
    TLabel* lbPrKor2 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image2 = nullptr;
    TLabel* Label1 = nullptr; // "Offset X:"
    TLabel* Label2 = nullptr; // "Offset Y:"
    TLabel* Label3 = nullptr; // "mm"
    TLabel* Label4 = nullptr; // "mm"
    TSpinEdit* offx = nullptr;
    TSpinEdit* offy = nullptr;
    TButton* btnOK1 = nullptr;
    TButton* btnStorno1 = nullptr;

    void FormShow(TComponent* sender);
    void btnOK1Click(TComponent* sender);
    void btnStorno1Click(TComponent* sender);

private:
    // A whole number beyond the largest correction: the field is named in a
    // message with the range, gets the focus, and false. Text that is no whole
    // number counts as 0.
    bool CheckOffset(TSpinEdit* edit, const TLabel* label);
    bool FConfirmed = false;
};

extern TFrmKorekce* FrmKorekce;
