#pragma once

#include "vcl/Graphics.h"

#include <memory>
#include <vector>

// A PNG picture: decoded whole when it is loaded, so that data the PNG
// library refuses is refused then, and the cell keeps what it had.
class TPngImage : public TGraphic {
public:
    TPngImage();
    ~TPngImage() override;

    bool Empty() const override;
    int Width() const override;
    int Height() const override;

    void LoadFromData(std::vector<unsigned char> data) override;
    const QImage* Pixels() override;

private:
    std::unique_ptr<QImage> image_;
};
