/*
 * Copies the board's area of the form into Image0 and writes that copy out as a JPEG at quality
 * 80, with an owner for the encoder and bitmap those steps share.
 */
#include "BoardSnapshot.h"

#include "MainWindow1.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"

void CaptureBoard(TMainForm1& Form)
{
    // Three cells of 160 x 120 across and three down give 480 x 360.
    const TRect board = Rect(0, 0, 480, 360);
    Form.Image0->Canvas()->CopyRect(board, Form.Canvas(), board);
}

void WriteBoardJpeg(TMainForm1& Form, const std::string& Path, TJPEGImage& Jpeg, TBitmap& Bitmap)
{
    Bitmap.Assign(Form.Image0->Picture()->Graphic());
    Jpeg.Assign(&Bitmap);
    Jpeg.SetCompressionQuality(80);
    Jpeg.SaveToFile(Path);
}

TBoardExportObjects::TBoardExportObjects()
    : jpeg_(std::make_unique<TJPEGImage>()), bitmap_(std::make_unique<TBitmap>())
{
}

TBoardExportObjects::~TBoardExportObjects()
{
    jpeg_.reset();
    bitmap_.reset();
}
