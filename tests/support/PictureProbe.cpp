// Loads one picture file as a cell takes a dropped file, and draws it once at
// the cell's size, in a process of its own, so that a test can measure what
// that alone costs (peak resident memory, CPU time) from outside.
// Usage: picture_probe FILE
// Prints "picture WxH" for the drawn rendition, "nothing" for an empty
// picture, or "refused: " and the message of the platform exception raised,
// then, on a second line, the process's resident memory in kB before the file
// was read; exits 0. Any other failure exits non-zero.
#include "ResidentMemory.h"
#include "rtl/Exceptions.h"
#include "vcl/Graphics.h"

#include <QImage>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_probe FILE\n");
        return 2;
    }
    const long before = ResidentKilobytes();
    try {
        TPicture picture;
        picture.LoadFromFile(argv[1]);
        TGraphic* graphic = picture.Graphic();
        const QImage drawn = graphic ? graphic->Rendition(160, 120) : QImage();
        if (drawn.isNull())
            std::printf("nothing\n");
        else
            std::printf("picture %dx%d\n", drawn.width(), drawn.height());
    } catch (const Exception& e) {
        std::printf("refused: %s\n", e.MessageUtf8().c_str());
    }
    std::printf("%ld\n", before);
    return 0;
}
