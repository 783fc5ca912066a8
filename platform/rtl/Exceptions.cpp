/*
 * Builds each exception's message as UTF-8 from a fixed template, with the placeholder filled by
 * the given path, size, code or reason. A code page 932 message is converted to UTF-8 once, when
 * it is made. Message converts back to code page 932 on each call.
 */
#include "rtl/Exceptions.h"

#include "rtl/Cp932.h"

#include <cstdio>

namespace {

// Only the first occurrence of the placeholder is replaced, and text without it comes back
// unchanged. A value that itself holds the placeholder is not expanded again.
std::string Replace(std::string text, std::string_view placeholder, const std::string& value)
{
    const auto at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// A message naming a picture's size in place of %w and %h.
std::string WithSize(const std::string& text, long long width, long long height)
{
    // Width goes in first, then height: for 640 and 480, "%w × %h" becomes "640 × 480".
    return Replace(Replace(text, "%w", std::to_string(width)), "%h", std::to_string(height));
}

} // namespace

Exception::Exception(const AnsiString& message) : message_(Cp932ToUtf8(message)) {}

Exception::Exception(Utf8 message) : message_(std::move(message.text)) {}

Exception::~Exception() = default;

AnsiString Exception::Message() const
{
    return Utf8ToCp932(message_);
}

EReadError::EReadError() : Exception(Utf8{"ストリームからの読み込みエラー"}) {}

EFOpenError::EFOpenError(const std::string& path)
    : Exception(Utf8{Replace("ファイル %s は開けません", "%s", path)})
{
}

EFCreateError::EFCreateError(const std::string& path)
    : Exception(Utf8{Replace("ファイル %s を作成できません", "%s", path)})
{
}

EWriteError::EWriteError(const std::string& path)
    : Exception(Utf8{Replace("ファイル %s に書き込めません", "%s", path)})
{
}

EInvalidGraphic::EInvalidGraphic() : Exception(Utf8{"ビットマップイメージが不正です"}) {}

EInvalidGraphicFormat::EInvalidGraphicFormat(const std::string& extension)
    : Exception(Utf8{Replace("不明な拡張子のイメージファイルです (.%s)", "%s", extension)})
{
}

EPictureTooLarge::EPictureTooLarge(long long width, long long height)
    : Exception(Utf8{WithSize("画像 %w × %h ピクセルは大きすぎて読み込めません", width, height)})
{
}

EPictureTooCostly::EPictureTooCostly(long long width, long long height)
    : Exception(
          Utf8{WithSize("画像 %w × %h ピクセルはファイルの大きさに見合わない処理を要するため読み込めません",
                        width, height)})
{
}

EFileTooLarge::EFileTooLarge(const std::string& path)
    : Exception(Utf8{Replace("ファイル %s は大きすぎて読み込めません", "%s", path)})
{
}

// The code is kept whole beside the message, for MessageCode.
EJPEG::EJPEG(int messageCode)
    : Exception(Utf8{Replace("JPEG エラー #%d", "%d", std::to_string(messageCode))}), code_(messageCode)
{
}

EClipboardTooLarge::EClipboardTooLarge(const std::string& format)
    : Exception(Utf8{Replace("クリップボードのデータ (%s) は大きすぎて読み込めません", "%s", format)})
{
}

// An empty reason leaves the parentheses out, so no empty "()" is shown.
EPNG::EPNG(const std::string& reason)
    : Exception(Utf8{reason.empty() ? std::string("PNG イメージが不正です")
                                    : Replace("PNG イメージが不正です (%s)", "%s", reason)})
{
}

EOutOfMemory::EOutOfMemory() : Exception(Utf8{"メモリが不足しています"}) {}
