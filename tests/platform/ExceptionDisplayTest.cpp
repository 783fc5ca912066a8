// The application's default exception display: caption, icon, one button,
// and a "." added where the message's last character sorts above ".".
#include "Modals.h"
#include "rtl/Cp932.h"
#include "rtl/Exceptions.h"
#include "vcl/Forms.h"

#include <QMessageBox>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// A "." is added after "abc" and "42", since both 'c' and '2' sort above '.'. Text ending in '!'
// or ')' sorts below and is left as it is, and an empty message stays empty.
TEST(ExceptionDisplayTest, DotRuleCaptionIconAndButton)
{
    struct Row {
        const char* message;
        const char* shown;
    };
    const Row rows[] = {
        {"", ""},
        {"abc", "abc."},
        {"abc.", "abc."},
        {"ends!", "ends!"},
        {"(x)", "(x)"},
        {"42", "42."},
        {"ファイル a は開けません", "ファイル a は開けません."},
    };
    ModalWatcher modals;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        // The watcher is cleared for each row, so each row sees only the box it raised.
        modals.Clear();
        // The exception holds code page 932 text, and the box is compared as UTF-8, so the display
        // converts it back.
        const Exception e(Utf8ToCp932(row.message));
        Application->ShowException(&e);
        ASSERT_EQ(modals.Boxes().size(), 1u);
        const SeenBox& box = modals.Boxes().front();
        EXPECT_EQ(box.text.toStdString(), row.shown);
        EXPECT_EQ(box.title, QString::fromUtf8("モザイカ"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons.size(), 1);
    }
}

// Exceptions that are not the platform's own, even a plain int, still get a box with the caption,
// but with no text.
TEST(ExceptionDisplayTest, ExceptionsOfOtherKindsShowAnEmptyMessage)
{
    ModalWatcher modals;
    Application->HandleException(std::make_exception_ptr(std::runtime_error("not ours")));
    Application->HandleException(std::make_exception_ptr(42));
    ASSERT_EQ(modals.Boxes().size(), 2u);
    for (const SeenBox& box : modals.Boxes()) {
        EXPECT_EQ(box.text, QString());
        EXPECT_EQ(box.title, QString::fromUtf8("モザイカ"));
    }
}

} // namespace
