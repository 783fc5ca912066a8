// Filling and emptying the cells: hover targeting, file drops, pastes, double
// clicks and Clear all.
#include "CellTable.h"
#include "MainWindow1.h"
#include "rtl/SysUtils.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "win32/ShellApi.h"

#include <algorithm>
#include <string>

namespace {

// The picture kinds' extensions, tried in order with the system's comparison.
bool IsPictureExtension(const std::string& ext)
{
    return std::ranges::any_of(GraphicFileExtensions(),
                               [&ext](const std::string& known) { return AnsiCompareText(ext, known) == 0; });
}

void Empty(TImage* image)
{
    image->Picture()->Assign(nullptr);
}

} // namespace

void TMainForm1::Image1MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[0].Key;
}
void TMainForm1::Image2MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[1].Key;
}
void TMainForm1::Image3MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[2].Key;
}
void TMainForm1::Image4MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[3].Key;
}
void TMainForm1::Image5MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[4].Key;
}
void TMainForm1::Image6MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[5].Key;
}
void TMainForm1::Image7MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[6].Key;
}
void TMainForm1::Image8MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[7].Key;
}
void TMainForm1::Image9MouseMove(TObject*, TShiftState, int, int)
{
    FHoverCell = Cells[8].Key;
}

void TMainForm1::Image1DblClick(TObject*)
{
    Empty(Image1);
}
void TMainForm1::Image2DblClick(TObject*)
{
    Empty(Image2);
}
void TMainForm1::Image3DblClick(TObject*)
{
    Empty(Image3);
}
void TMainForm1::Image4DblClick(TObject*)
{
    Empty(Image4);
}
void TMainForm1::Image5DblClick(TObject*)
{
    Empty(Image5);
}
void TMainForm1::Image6DblClick(TObject*)
{
    Empty(Image6);
}
void TMainForm1::Image7DblClick(TObject*)
{
    Empty(Image7);
}
void TMainForm1::Image8DblClick(TObject*)
{
    Empty(Image8);
}
void TMainForm1::Image9DblClick(TObject*)
{
    Empty(Image9);
}

void TMainForm1::D1Click(TObject*)
{
    for (const TCellEntry& cell : Cells)
        Empty(this->*cell.Image);
}

void TMainForm1::WMDropFiles(TMessage& Message)
{
    // The drop's handle belongs to the handler until it returns, on every path.
    // The message carries the drop's handle in its word parameter, as the
    // platform's WM_DROPFILES does.
    const TDropHandle drop(reinterpret_cast<HDROP>(Message.WParam)); // NOLINT(performance-no-int-to-ptr)
    Message.Result = 0;
    LoadDroppedFile(drop.get());
}

void TMainForm1::LoadDroppedFile(HDROP Drop)
{
    if (DragQueryFileA(Drop, 0xFFFFFFFFu, nullptr, 0) == 0)
        return;
    // The path is taken whole, however long, as the system gave it.
    const UINT length = DragQueryFileA(Drop, 0, nullptr, 0);
    std::string path(length + 1, '\0');
    DragQueryFileA(Drop, 0, path.data(), length + 1);
    path.resize(length);
    if (!IsPictureExtension(ExtractFileExt(path)))
        return;
    if (TImage* image = HoveredImage())
        image->Picture()->LoadFromFile(path);
}

TImage* TMainForm1::HoveredImage() const
{
    // All nine keys are compared; they differ, so at most one matches.
    TImage* hovered = nullptr;
    for (const TCellEntry& cell : Cells) {
        if (FHoverCell == cell.Key)
            hovered = this->*cell.Image;
    }
    return hovered;
}

// Ctrl+V: copied files go the drop's way, to the same cell; picture data
// goes into the hovered cell as a file of its kind would.
void TMainForm1::PasteCell1Execute(TObject*)
{
    TClipboard* clipboard = Clipboard();
    // Null where the clipboard names no file first; the list is read once.
    const TDropHandle drop(clipboard->GetAsHandle(CF_HDROP));
    if (drop.get()) {
        LoadDroppedFile(drop.get());
        return;
    }
    // The lossless format first, where the picture is offered in several.
    for (const TClipboardFormat format : {CF_PNG, CF_JFIF, CF_DIB}) {
        if (!clipboard->HasFormat(format))
            continue;
        if (TImage* image = HoveredImage())
            image->Picture()->LoadFromClipboardFormat(format, clipboard->GetAsData(format));
        return;
    }
}
