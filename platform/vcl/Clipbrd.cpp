#include "vcl/Clipbrd.h"

#include "codecs/PictureLimits.h"
#include "rtl/Exceptions.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "win32/Drop.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QUrl>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

// The MIME type of a picture format.
QString MimeTypeOf(TClipboardFormat format)
{
    switch (format) {
    case CF_PNG:
        return QStringLiteral("image/png");
    case CF_JFIF:
        return QStringLiteral("image/jpeg");
    case CF_DIB:
        return QStringLiteral("image/bmp");
    default:
        return QString();
    }
}

// The first entry of a list of addresses, one a line; lines that start with
// "#" are comments (RFC 2483). Only that entry is read, however long the list.
QByteArray FirstEntry(const QByteArray& list, qsizetype from)
{
    while (from < list.size()) {
        qsizetype end = list.indexOf('\n', from);
        if (end < 0)
            end = list.size();
        QByteArray line = list.mid(from, end - from).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            return line;
        from = end + 1;
    }
    return QByteArray();
}

// The local path of the first file the clipboard names, as the system's
// bytes; empty when it names none or the first is not a local file.
std::string FirstCopiedFile(const QMimeData* mime)
{
    if (!mime)
        return std::string();
    QByteArray entry;
    if (mime->hasFormat(kUriList)) {
        entry = FirstEntry(mime->data(kUriList), 0);
    } else if (mime->hasFormat(kGnomeCopiedFiles)) {
        // "copy" or "cut" on the first line, then the files.
        const QByteArray list = mime->data(kGnomeCopiedFiles);
        const qsizetype operation = list.indexOf('\n');
        if (operation >= 0)
            entry = FirstEntry(list, operation + 1);
    }
    const QUrl url = QUrl::fromEncoded(entry, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return std::string();
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

const QMimeData* ClipboardData()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

constexpr int kPreviewWidth = 160;

} // namespace

TDataObject::TDataObject() : mime_(std::make_unique<QMimeData>()), preview_(std::make_unique<QImage>()) {}

TDataObject::~TDataObject() = default;

void TDataObject::SetBitmap(TBitmap& bitmap)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.Image().save(&buffer, "PNG"))
        throw EOutOfMemory();
    mime_->setData(MimeTypeOf(CF_PNG), png);
    *preview_ = bitmap.Image().scaledToWidth(kPreviewWidth, Qt::SmoothTransformation);
}

void TDataObject::SetJpeg(TJPEGImage& jpeg)
{
    const std::vector<unsigned char>& data = jpeg.Data();
    mime_->setData(MimeTypeOf(CF_JFIF), QByteArray(reinterpret_cast<const char*>(data.data()),
                                                   static_cast<qsizetype>(data.size())));
}

void TDataObject::SetFile(const std::string& path)
{
    const QByteArray uri =
        QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))).toEncoded();
    mime_->setData(kUriList, uri + "\r\n");
    mime_->setData(kGnomeCopiedFiles, "copy\n" + uri);
    filePath_ = path;
}

bool TDataObject::Empty() const
{
    return mime_->formats().isEmpty();
}

std::unique_ptr<QMimeData> TDataObject::TakeMimeData()
{
    auto ordered = std::make_unique<QMimeData>();
    // The file's path as text, for a terminal or a text field. It goes first:
    // xfce4-clipman's copy of the clipboard leaves out the first format
    // offered, and the text is the one that may go, since its other forms
    // (STRING, TEXT) stay.
    if (!filePath_.empty())
        ordered->setText(QFile::decodeName(QByteArray::fromStdString(filePath_)));
    for (const QString& format : mime_->formats())
        ordered->setData(format, mime_->data(format));
    mime_ = std::make_unique<QMimeData>();
    filePath_.clear();
    return ordered;
}

// ---------------------------------------------------------------------------

// The clipboard object, as the system calls it.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool TClipboard::HasFormat(TClipboardFormat format) const
{
    if (format == CF_HDROP)
        return !FirstCopiedFile(ClipboardData()).empty();
    const QMimeData* mime = ClipboardData();
    const QString type = MimeTypeOf(format);
    return mime && !type.isEmpty() && mime->hasFormat(type);
}

// The clipboard object, as the system calls it.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
HDROP TClipboard::GetAsHandle(TClipboardFormat format) const
{
    if (format != CF_HDROP)
        return nullptr;
    std::string path = FirstCopiedFile(ClipboardData());
    if (path.empty())
        return nullptr;
    return NewDrop({std::move(path)});
}

// The clipboard object, as the system calls it.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
std::vector<unsigned char> TClipboard::GetAsData(TClipboardFormat format) const
{
    const QMimeData* mime = ClipboardData();
    const QString type = MimeTypeOf(format);
    if (!mime || type.isEmpty())
        return {};
    const QByteArray data = mime->data(type);
    if (static_cast<std::size_t>(data.size()) > kMaxPictureFileBytes)
        throw EClipboardTooLarge(type.toStdString());
    return {data.begin(), data.end()};
}

// The clipboard object, as the system calls it.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void TClipboard::SetDataObject(TDataObject& data)
{
    QGuiApplication::clipboard()->setMimeData(data.TakeMimeData().release(), QClipboard::Clipboard);
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}
