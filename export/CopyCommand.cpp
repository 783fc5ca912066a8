// Copying the board and dragging it out: the board as the Save command
// captures and encodes it, offered to other programs in the formats they
// take: PNG for chat programs, editors and browsers, the JPEG itself, and a
// file for file managers and mail programs.
#include "BoardSnapshot.h"
#include "MainWindow1.h"
#include "MinuteStamp.h"
#include "mail/Outbox.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"

#include <string>

void TMainForm1::PutBoardInto(TDataObject& Data)
{
    // The file stays in the outbox for whoever pastes or takes the drop,
    // later and at a time of its own choosing.
    const std::string path = NewOutboxFolder() + MinuteStamp() + ".jpg";
    const TBoardExportObjects objects;
    CaptureBoard(*this);
    WriteBoardJpeg(*this, path, objects.Jpeg(), objects.Bitmap());
    Data.SetBitmap(objects.Bitmap());
    Data.SetJpeg(objects.Jpeg());
    Data.SetFile(path);
}

void TMainForm1::CopyBoard1Execute(TObject*)
{
    TDataObject data;
    PutBoardInto(data);
    Clipboard()->SetDataObject(data);
}

void TMainForm1::FormStartDrag(TObject*, TDataObject& Data)
{
    PutBoardInto(Data);
}
