// Runs the tests inside the application object, headless unless a display
// has been chosen for them, on the tests' own system services: no test
// sounds the desktop's beep, and a test that sets a service of its own makes
// its own services for that.
#include "TestServices.h"
#include "vcl/Forms.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    Application->SetTitle("\x83\x82\x83\x55\x83\x43\x83\x4A"); // the program's title in code page 932
    TTestServices services;
    return RUN_ALL_TESTS();
}
