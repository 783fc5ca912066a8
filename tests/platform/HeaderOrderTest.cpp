// The JPEG library's header and the layer's Win32 types both define the truth
// values; this file includes the library's first, which once failed to
// compile.
#include <cstdio>
#include <jpeglib.h>

#include "rtl/Types.h"

#include <gtest/gtest.h>

TEST(HeaderOrderTest, TruthValuesAgreeWithTheJpegLibrary)
{
    const BOOL accept = TRUE;
    const boolean libraryTrue = TRUE;
    EXPECT_EQ(accept, 1);
    EXPECT_EQ(libraryTrue, 1);
    EXPECT_EQ(FALSE, 0);
}
