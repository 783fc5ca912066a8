// The entry routine: the application with its one board window.
#include "MainWindow1.h"
#include "rtl/Exceptions.h"
#include "vcl/Forms.h"

int main(int, char**)
{
    try {
        Application->Initialize();
        Application->SetTitle(u8"モザイカ");
        Application->CreateForm(MainForm1);
        Application->Run();
    } catch (const Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        const Exception exception("");
        Application->ShowException(&exception);
    }
    return 0;
}
