// The five badge modes: white or black digits, white or black letters, or no
// badges. The mode has no field of its own; it is the check marks of the five
// items together with the badges' captions, colour and visibility.
#include "CellTable.h"
#include "MainWindow1.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/ShadowLabel.h"

#include <array>

namespace {

const std::array<const char8_t*, 9> kDigits = {u8"①", u8"②", u8"③", u8"④", u8"⑤", u8"⑥", u8"⑦", u8"⑧", u8"⑨"};
const std::array<const char8_t*, 9> kLetters = {u8"Ａ", u8"Ｂ", u8"Ｃ", u8"Ｄ", u8"Ｅ",
                                                u8"Ｆ", u8"Ｇ", u8"Ｈ", u8"Ｉ"};

// The five mode items, in menu order.
constexpr std::array<TMenuItem * TMainForm1::*, 5> kModeItems = {
    &TMainForm1::N6, &TMainForm1::N7, &TMainForm1::N10, &TMainForm1::N11, &TMainForm1::N8};

// Marks the chosen item and clears the other four in menu order.
void CheckOnly(TMainForm1& form, TMenuItem* chosen)
{
    chosen->SetChecked(true);
    for (TMenuItem* TMainForm1::*item : kModeItems) {
        if (form.*item != chosen)
            (form.*item)->SetChecked(false);
    }
}

// Marks the chosen item, then gives every badge its caption, shows it and
// sets its colour.
void ShowBadges(TMainForm1& form, TMenuItem* chosen, const std::array<const char8_t*, 9>& captions,
                TColor colour)
{
    CheckOnly(form, chosen);
    for (size_t n = 0; n < Cells.size(); ++n) {
        TShadowLabel* badge = form.*Cells[n].Label;
        badge->SetCaption(captions[n]);
        badge->SetVisible(true);
        badge->Font()->SetColor(colour);
    }
}

} // namespace

void TMainForm1::N6Click(TObject*)
{
    ShowBadges(*this, N6, kDigits, clWhite);
}
void TMainForm1::N7Click(TObject*)
{
    ShowBadges(*this, N7, kDigits, clBlack);
}
void TMainForm1::N10Click(TObject*)
{
    ShowBadges(*this, N10, kLetters, clWhite);
}
void TMainForm1::N11Click(TObject*)
{
    ShowBadges(*this, N11, kLetters, clBlack);
}

void TMainForm1::N8Click(TObject*)
{
    CheckOnly(*this, N8);
    for (const TCellEntry& cell : Cells)
        (this->*cell.Label)->SetVisible(false);
}
