/*
 * Loads, holds and draws pictures. It covers a bitmap that keeps a BMP file's bytes and decodes
 * them only when its pixels are asked for, and a canvas that copies pixels between bitmaps. It
 * also has a picture that owns one graphic, chosen by file extension or clipboard format, and a
 * font setting read from a form description. A load builds a new graphic and reads its data, then
 * replaces the held graphic and fires the change and load callbacks. TBitmap works from either its
 * file bytes (file_) or its decoded pixels (image_), and Realise moves it from the first to the
 * second.
 */
#include "vcl/Graphics.h"

#include "codecs/BmpReader.h"
#include "codecs/PictureLimits.h"
#include "codecs/Stretch.h"
#include "files/FileBytes.h"
#include "rtl/Cp932.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/BusyCursor.h"
#include "vcl/FormReader.h"
#include "vcl/Jpeg.h"
#include "vcl/PngImage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

TGraphic::~TGraphic() = default;

void TGraphic::LoadFromFile(const std::string& path)
{
    // The file is read under the kMaxPictureFileBytes limit passed to ReadFileBytes, and the bytes
    // are then handed by value to the subclass's LoadFromData.
    LoadFromData(ReadFileBytes(path, kMaxPictureFileBytes));
}

QImage TGraphic::Rendition(int width, int height)
{
    const QImage* pixels = Pixels();
    // A graphic without pixels gives a null image; otherwise StretchNearest scales its pixels to
    // the asked size.
    return pixels ? StretchNearest(*pixels, width, height) : QImage();
}

// ---------------------------------------------------------------------------

namespace {

// The picture file kinds: an extension and the graphic it gives.
struct TGraphicFileKind {
    const char* extension;
    std::unique_ptr<TGraphic> (*make)();
};

// TPicture::LoadFromFile searches this table in order, and GraphicFileExtensions lists it in the
// same order, so the two never disagree; each make builds an empty graphic of its kind.
const TGraphicFileKind kGraphicFileKinds[] = {
    {".BMP", [] { return std::unique_ptr<TGraphic>(std::make_unique<TBitmap>()); }},
    {".JPG", [] { return std::unique_ptr<TGraphic>(std::make_unique<TJPEGImage>()); }},
    {".JPEG", [] { return std::unique_ptr<TGraphic>(std::make_unique<TJPEGImage>()); }},
};

char AsciiUpper(char c)
{
    // Only ASCII a to z are folded, 32 apart from A to Z; any other byte, such as one of a
    // multibyte character, compares as it is.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool SameExtension(const std::string& a, const char* b)
{
    // The lengths must match too: ".jp" fails against ".JPG", while ".jpeg" matches ".JPEG". The
    // extension compared carries its leading dot, as the substr(1) in LoadFromFile shows.
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

} // namespace

const std::vector<std::string>& GraphicFileExtensions()
{
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> all;
        for (const TGraphicFileKind& kind : kGraphicFileKinds)
            all.emplace_back(kind.extension);
        return all;
    }();
    return extensions;
}

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}

TBitmap::~TBitmap() = default;

bool TBitmap::Empty() const
{
    // A bitmap holding file bytes counts as non-empty before its pixels exist; file_ is only kept
    // when its header gave a non-empty size.
    return file_.empty() && image_->isNull();
}

int TBitmap::Width() const
{
    // While bytes are held, the size comes from the header read at load, so asking for it never
    // decodes.
    return file_.empty() ? image_->width() : fileWidth_;
}

int TBitmap::Height() const
{
    return file_.empty() ? image_->height() : fileHeight_;
}

void TBitmap::SetSize(int width, int height)
{
    // At the same size, the pixels and any held file bytes are kept as they are.
    if (width == Width() && height == Height())
        return;
    QImage resized(width, height, QImage::Format_RGB32);
    // A null image for a positive size means the allocation failed; a zero or negative size just
    // gives an empty bitmap.
    if (resized.isNull() && width > 0 && height > 0)
        throw EOutOfMemory();
    // Old content is not carried over: growing 10x10 to 20x20 leaves all 400 pixels white.
    resized.fill(Qt::white);
    *image_ = std::move(resized);
    // Dropping the bytes makes Width, Height and Empty follow the new image.
    file_ = std::vector<unsigned char>();
}

void TBitmap::Assign(TGraphic* source)
{
    // Pixels() may decode the source first; a null source, or one without pixels, leaves this
    // bitmap empty.
    const QImage* pixels = source ? source->Pixels() : nullptr;
    *image_ = pixels ? *pixels : QImage();
    file_ = std::vector<unsigned char>();
}

void TBitmap::LoadFromData(std::vector<unsigned char> data)
{
    // Only the headers are read now; every check a file can fail is made on
    // them, so the pixels drawn later never fail.
    const QSize size = ReadBmpSize(data.data(), data.size());
    *image_ = QImage();
    // Should ReadBmpSize throw, image_ has not been touched yet and the old contents stay. A
    // header giving an empty size drops the bytes, so the bitmap reads as empty.
    file_ = size.isEmpty() ? std::vector<unsigned char>() : std::move(data);
    fileWidth_ = size.width();
    fileHeight_ = size.height();
}

void TBitmap::Realise()
{
    // An in-memory or already realised bitmap returns at once, which keeps Realise cheap before
    // every pixel access.
    if (file_.empty())
        return;
    *image_ = ReadBmp(file_.data(), file_.size());
    // Once decoded, the bytes are released and the bitmap behaves as one made in memory.
    file_ = std::vector<unsigned char>();
}

const QImage* TBitmap::Pixels()
{
    Realise();
    return image_->isNull() ? nullptr : image_.get();
}

QImage TBitmap::Rendition(int width, int height)
{
    // While bytes are held, the rendition is read straight from them at the target size, without
    // making the full pixels.
    if (!file_.empty())
        return ReadBmpRendition(file_.data(), file_.size(), width, height);
    return TGraphic::Rendition(width, height);
}

TCanvas* TBitmap::Canvas()
{
    // The canvas draws on image_, so held bytes must be decoded first or drawing would go to a
    // null image.
    Realise();
    // Made once and reused: its grab function and its surface both point into this bitmap, which
    // owns the canvas. image_ stays the same QImage object across SetSize and Assign, so the
    // surface pointer stays valid.
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(
            [this](const TRect& r) {
                // Realised again because LoadFromData may have put new bytes in since the canvas
                // was made.
                Realise();
                return image_->copy(r.Left, r.Top, r.Width(), r.Height());
            },
            image_.get());
    return canvas_.get();
}

QImage& TBitmap::Image()
{
    // Realising first means writes through the reference are not overwritten later by a decode of
    // stale bytes.
    Realise();
    return *image_;
}

TCanvas::TCanvas(std::function<QImage(const TRect&)> grab, QImage* surface)
    : grab_(std::move(grab)), surface_(surface)
{
}

TCanvas::~TCanvas() = default;

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    // A canvas built without a surface, such as a window's, can only be read; the message is given
    // in UTF-8 and converted with Utf8ToCp932.
    if (!surface_)
        throw Exception(Utf8ToCp932("キャンバスには描画できません"));
    const QImage pixels = source->Grab(sourceRect);
    QPainter painter(surface_);
    // Source mode replaces the destination pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // With a target rectangle, drawImage scales the grabbed pixels when dest and sourceRect differ
    // in size.
    painter.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), pixels);
}

QImage TCanvas::Grab(const TRect& rect) const
{
    return grab_(rect);
}

// ---------------------------------------------------------------------------

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Assign(TGraphic* graphic)
{
    if (!graphic) {
        graphic_.reset();
    } else {
        // Even a bitmap source is copied into a fresh TBitmap, so the picture never holds the
        // caller's graphic object.
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(graphic);
        graphic_ = std::move(copy);
    }
    Changed();
}

TBitmap* TPicture::Bitmap()
{
    // Any other graphic, or none, is replaced by an empty bitmap and the change is reported; an
    // existing bitmap is returned without notice.
    auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get());
    if (!bitmap) {
        graphic_ = std::make_unique<TBitmap>();
        bitmap = static_cast<TBitmap*>(graphic_.get());
        Changed();
    }
    return bitmap;
}

void TPicture::LoadFromFile(const std::string& path)
{
    const BusyCursor busy;
    const std::string ext = ExtractFileExt(path);
    const auto* kind = std::ranges::find_if(
        kGraphicFileKinds, [&ext](const TGraphicFileKind& k) { return SameExtension(ext, k.extension); });
    // An unknown extension is raised lower-cased and without its dot, so ".PNG" gives "png"; an
    // empty extension gives an empty string.
    if (kind == std::end(kGraphicFileKinds)) {
        std::string lower = ext.empty() ? ext : ext.substr(1);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        throw EInvalidGraphicFormat(lower);
    }
    std::unique_ptr<TGraphic> loaded = kind->make();
    // The file is read into the new graphic first; if that throws, graphic_ still holds the old
    // picture.
    loaded->LoadFromFile(path);
    Loaded(std::move(loaded));
}

void TPicture::LoadFromClipboardFormat(TClipboardFormat format, std::vector<unsigned char> data)
{
    const BusyCursor busy;
    std::unique_ptr<TGraphic> loaded;
    if (format == CF_PNG)
        loaded = std::make_unique<TPngImage>();
    else if (format == CF_JFIF)
        loaded = std::make_unique<TJPEGImage>();
    else if (format == CF_DIB)
        loaded = std::make_unique<TBitmap>();
    else
        throw EInvalidGraphicFormat(std::to_string(format));
    loaded->LoadFromData(std::move(data));
    Loaded(std::move(loaded));
}

void TPicture::Loaded(std::unique_ptr<TGraphic> loaded)
{
    // The change is reported before the load callback, so change listeners already see the new
    // graphic when the owner is told to draw it.
    graphic_ = std::move(loaded);
    Changed();
    if (onLoad_)
        onLoad_();
}

void TPicture::Changed()
{
    if (onChange_)
        onChange_();
}

// ---------------------------------------------------------------------------

void TFont::SetName(const AnsiString& name)
{
    // Each setter reports a change even when the value is the same.
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    height_ = height;
    Changed();
}

void TFont::SetStyle(unsigned style)
{
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    color_ = color;
    Changed();
}

void TFont::Changed()
{
    if (onChange_)
        onChange_();
}

// Returns whether the setting was taken. A Charset other than the two named ones is refused and
// changes nothing, and Style keeps only fsBold and fsItalic.
bool TFont::ReadProperty(const std::string& name, const std::string& value, TFormReader& reader)
{
    if (name == "Name")
        SetName(reader.Text(value));
    else if (name == "Height")
        SetHeight(reader.Int(value));
    else if (name == "Color")
        SetColor(reader.Color(value));
    else if (name == "Charset")
        return value == "SHIFTJIS_CHARSET" ||
               value == "DEFAULT_CHARSET"; // faces here carry every character set
    else if (name == "Style")
        SetStyle((reader.HasFlag(value, "fsBold") ? fsBold : 0u) |
                 (reader.HasFlag(value, "fsItalic") ? fsItalic : 0u));
    else
        return false;
    return true;
}
