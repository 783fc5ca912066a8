/*
 * Builds the board window from its embedded form description and connects it to the handlers in
 * the other board and export files. The constructor reads the description with a table of named
 * handlers, binds every control field by name, starts with no hovered cell and registers the
 * window for file drops. Dispatch then sends the drop message to WMDropFiles and passes every
 * other message to the base form unchanged.
 */
#include "MainWindow1.h"

#include "vcl/ActnList.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/ShadowLabel.h"
#include "win32/ShellApi.h"

// The window's form description, embedded at build time.
extern const char kMainForm1Description[];
extern const unsigned long kMainForm1DescriptionSize;

TMainForm1* MainForm1 = nullptr;

TMainForm1::TMainForm1(TComponent* Owner) : TForm(Owner)
{
    // The handler table is passed in along with the description, so the handler names in the
    // description can be resolved to these members while it is read.
    ReadForm(std::string_view(kMainForm1Description, kMainForm1DescriptionSize), Methods());
    BindFields();
    // No cell is hovered yet, so HoveredImage finds no match, and a drop or paste made before the
    // pointer has moved over a picture loads nothing.
    FHoverCell = "";
    // Once the window accepts drops, the system sends it WM_DROPFILES, which Dispatch below routes
    // to WMDropFiles.
    DragAcceptFiles(Handle(), TRUE);
}

TMainForm1::~TMainForm1()
{
    FHoverCell.clear();
}

void TMainForm1::Dispatch(void* Message)
{
    auto* message = static_cast<TMessage*>(Message);
    // Only the drop message is handled by the form itself; every other message goes to the base
    // dispatcher untouched.
    if (message->Msg == WM_DROPFILES)
        WMDropFiles(*message);
    else
        TForm::Dispatch(Message);
}

TMethodTable TMainForm1::Methods()
{
    // Each adapter wraps a member handler in a closure that captures this form, so the table's
    // entries are only usable while this form exists.
    const auto move = [this](void (TMainForm1::*handler)(TObject*, TShiftState, int, int)) {
        return TMethod(TMouseMoveEvent([this, handler](TObject* sender, TShiftState shift, int x, int y) {
            (this->*handler)(sender, shift, x, y);
        }));
    };
    const auto notify = [this](void (TMainForm1::*handler)(TObject*)) {
        return TMethod(TNotifyEvent([this, handler](TObject* sender) { (this->*handler)(sender); }));
    };
    const auto startDrag = [this](void (TMainForm1::*handler)(TObject*, TDataObject&)) {
        return TMethod(TStartDragEvent(
            [this, handler](TObject* sender, TDataObject& data) { (this->*handler)(sender, data); }));
    };
    // The three adapters cover the three handler signatures in use: mouse move, plain notification
    // and drag start.
    return {
        {"Image1MouseMove", move(&TMainForm1::Image1MouseMove)},
        {"Image2MouseMove", move(&TMainForm1::Image2MouseMove)},
        {"Image3MouseMove", move(&TMainForm1::Image3MouseMove)},
        {"Image4MouseMove", move(&TMainForm1::Image4MouseMove)},
        {"Image5MouseMove", move(&TMainForm1::Image5MouseMove)},
        {"Image6MouseMove", move(&TMainForm1::Image6MouseMove)},
        {"Image7MouseMove", move(&TMainForm1::Image7MouseMove)},
        {"Image8MouseMove", move(&TMainForm1::Image8MouseMove)},
        {"Image9MouseMove", move(&TMainForm1::Image9MouseMove)},
        {"Image1DblClick", notify(&TMainForm1::Image1DblClick)},
        {"Image2DblClick", notify(&TMainForm1::Image2DblClick)},
        {"Image3DblClick", notify(&TMainForm1::Image3DblClick)},
        {"Image4DblClick", notify(&TMainForm1::Image4DblClick)},
        {"Image5DblClick", notify(&TMainForm1::Image5DblClick)},
        {"Image6DblClick", notify(&TMainForm1::Image6DblClick)},
        {"Image7DblClick", notify(&TMainForm1::Image7DblClick)},
        {"Image8DblClick", notify(&TMainForm1::Image8DblClick)},
        {"Image9DblClick", notify(&TMainForm1::Image9DblClick)},
        {"Save1Click", notify(&TMainForm1::Save1Click)},
        {"M1Click", notify(&TMainForm1::M1Click)},
        {"D1Click", notify(&TMainForm1::D1Click)},
        {"N4Click", notify(&TMainForm1::N4Click)},
        {"N6Click", notify(&TMainForm1::N6Click)},
        {"N7Click", notify(&TMainForm1::N7Click)},
        {"N8Click", notify(&TMainForm1::N8Click)},
        {"N10Click", notify(&TMainForm1::N10Click)},
        {"N11Click", notify(&TMainForm1::N11Click)},
        {"CopyBoard1Execute", notify(&TMainForm1::CopyBoard1Execute)},
        {"PasteCell1Execute", notify(&TMainForm1::PasteCell1Execute)},
        {"FormStartDrag", startDrag(&TMainForm1::FormStartDrag)},
    };
}

void TMainForm1::BindFields()
{
// The # operator turns the field's own identifier into the name it is bound by, so the field and
// its name cannot drift apart.
#define BIND(field) Bind(field, #field)
    // Every control field the header declares is bound here, in declaration order; commas let
    // several binds share one statement.
    BIND(Image1), BIND(Image2), BIND(Image3), BIND(Image4), BIND(Image5);
    BIND(Image6), BIND(Image7), BIND(Image8), BIND(Image9);
    BIND(Shape1), BIND(Shape2), BIND(Shape3), BIND(Shape4), BIND(Shape5);
    BIND(Shape6), BIND(Shape7), BIND(Shape8), BIND(Shape9);
    BIND(PopupMenu1), BIND(Save1), BIND(SavePictureDialog1), BIND(Image0);
    BIND(M1), BIND(N1), BIND(N2);
    BIND(Label1), BIND(Label2), BIND(Label3), BIND(Label4), BIND(Label5);
    BIND(Label6), BIND(Label7), BIND(Label8), BIND(Label9);
    BIND(N3), BIND(N4), BIND(D1), BIND(N6), BIND(N7), BIND(N8), BIND(N10), BIND(N11), BIND(N9);
    BIND(ActionList1), BIND(CopyBoard1), BIND(PasteCell1);
#undef BIND
}
