/*
 * Maps each board position key to the panel, picture view and badge that belong to it.
 */
#include "CellTable.h"

// Entry n holds Image n+1 and Label n+1: hover handlers read Cells[n].Key, and the badge modes
// give badge n caption n.
const std::array<TCellEntry, 9> Cells = {{
    {u8"左上", &TMainForm1::Shape1, &TMainForm1::Image1, &TMainForm1::Label1},
    {u8"上", &TMainForm1::Shape2, &TMainForm1::Image2, &TMainForm1::Label2},
    {u8"右上", &TMainForm1::Shape3, &TMainForm1::Image3, &TMainForm1::Label3},
    {u8"左", &TMainForm1::Shape4, &TMainForm1::Image4, &TMainForm1::Label4},
    {u8"中央", &TMainForm1::Shape5, &TMainForm1::Image5, &TMainForm1::Label5},
    {u8"右", &TMainForm1::Shape6, &TMainForm1::Image6, &TMainForm1::Label6},
    {u8"左下", &TMainForm1::Shape7, &TMainForm1::Image7, &TMainForm1::Label7},
    {u8"下", &TMainForm1::Shape8, &TMainForm1::Image8, &TMainForm1::Label8},
    {u8"右下", &TMainForm1::Shape9, &TMainForm1::Image9, &TMainForm1::Label9},
}};
