// Pastes one thing from the clipboard as a cell takes it, in a process of its
// own, so that a test can measure what that alone costs from outside.
// Usage: clipboard_probe png FILE    PNG data (the file's bytes) loaded into a
//                                    picture and drawn at the cell's size
//        clipboard_probe files FILE  a file list (the file's bytes, as
//                                    text/uri-list) on the clipboard, its
//                                    first file taken as a paste takes it
// Prints "picture WxH", "file PATH", "nothing" or "refused: " and the message
// of the platform exception raised, then, on a second line, the process's
// resident memory in kB before the data was read; exits 0.
#include "ResidentMemory.h"
#include "rtl/Exceptions.h"
#include "vcl/Clipbrd.h"
#include "vcl/Graphics.h"
#include "win32/ShellApi.h"

#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string PastePng(const char* file, long& before)
{
    std::vector<unsigned char> data;
    {
        std::ifstream in(file, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    before = ResidentKilobytes();
    TPicture picture;
    picture.LoadFromClipboardFormat(CF_PNG, std::move(data));
    const QImage drawn = picture.Graphic() ? picture.Graphic()->Rendition(160, 120) : QImage();
    return drawn.isNull() ? "nothing"
                          : "picture " + std::to_string(drawn.width()) + "x" + std::to_string(drawn.height());
}

std::string PasteFiles(const char* file, long& before)
{
    QFile list(QString::fromLocal8Bit(file));
    if (!list.open(QIODevice::ReadOnly))
        return "cannot read " + std::string(file);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), list.readAll());
    QGuiApplication::clipboard()->setMimeData(mime);
    before = ResidentKilobytes();
    if (!Clipboard()->HasFormat(CF_HDROP))
        return "nothing";
    const TDropHandle drop(Clipboard()->GetAsHandle(CF_HDROP));
    const UINT files = DragQueryFileA(drop.get(), 0xFFFFFFFFu, nullptr, 0);
    std::string path(DragQueryFileA(drop.get(), 0, nullptr, 0), '\0');
    DragQueryFileA(drop.get(), 0, path.data(), static_cast<UINT>(path.size() + 1));
    return "file " + path + " of " + std::to_string(files);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "png") != 0 && std::strcmp(argv[1], "files") != 0)) {
        std::fprintf(stderr, "usage: clipboard_probe png|files FILE\n");
        return 2;
    }
    const QGuiApplication application(argc, argv);
    long before = ResidentKilobytes();
    std::string outcome;
    try {
        outcome = std::strcmp(argv[1], "png") == 0 ? PastePng(argv[2], before) : PasteFiles(argv[2], before);
    } catch (const Exception& e) {
        outcome = "refused: " + e.MessageUtf8();
    }
    std::printf("%s\n%ld\n", outcome.c_str(), before);
    return 0;
}
