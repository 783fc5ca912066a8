#pragma once

#include "rtl/Types.h"

#include <memory>
#include <string>
#include <vector>

class QImage;
class QMimeData;
class TBitmap;
class TJPEGImage;

// Clipboard formats, numbered as the platform numbers them: the standard
// ones by their own numbers, PNG and JPEG data by numbers from the range of
// formats registered by name. On this desktop each is one or two of the
// clipboard's MIME types.
using TClipboardFormat = unsigned;
// A bitmap file's bytes: image/bmp.
inline constexpr TClipboardFormat CF_DIB = 8;
// Files: text/uri-list, or x-special/gnome-copied-files as file managers copy them.
inline constexpr TClipboardFormat CF_HDROP = 15;
// PNG data: image/png.
inline constexpr TClipboardFormat CF_PNG = 0xC001;
// JPEG data: image/jpeg.
inline constexpr TClipboardFormat CF_JFIF = 0xC002;

// What a copy or a drag carries: one thing in several formats at once.
class TDataObject {
public:
    TDataObject();
    ~TDataObject();
    TDataObject(const TDataObject&) = delete;
    TDataObject& operator=(const TDataObject&) = delete;

    // The bitmap's pixels, lossless, as PNG.
    void SetBitmap(TBitmap& bitmap);
    // The JPEG picture's compressed data, byte for byte.
    void SetJpeg(TJPEGImage& jpeg);
    // A file, for whoever takes it to copy: a file manager, a mail program.
    void SetFile(const std::string& path);
    bool Empty() const;

    // Platform side: hands the data on as the toolkit carries it, and a
    // small picture of it for the pointer during a drag.
    std::unique_ptr<QMimeData> TakeMimeData();
    const QImage& Preview() const { return *preview_; }

private:
    std::unique_ptr<QMimeData> mime_;
    std::unique_ptr<QImage> preview_;
    std::string filePath_;
};

// The desktop's clipboard.
class TClipboard {
public:
    bool HasFormat(TClipboardFormat format) const;
    // CF_HDROP: a drop of the first file copied, the others left out, for the
    // caller to release with DragFinish; null when the clipboard names no
    // local file first.
    HDROP GetAsHandle(TClipboardFormat format) const;
    // The bytes of a picture format (CF_PNG, CF_JFIF, CF_DIB). Raises
    // EClipboardTooLarge for more than a picture file may hold.
    std::vector<unsigned char> GetAsData(TClipboardFormat format) const;
    // Puts the data object's formats on the clipboard, replacing what it held.
    void SetDataObject(TDataObject& data);
};

TClipboard* Clipboard();
