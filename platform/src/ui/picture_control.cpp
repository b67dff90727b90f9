#include "platform/ui/picture_control.h"

#include "platform/paint/canvas.h"

namespace plat {

void PictureControl::setImage(Image image) {
    image_ = std::move(image);
    changed();
}

void PictureControl::paint(Canvas& canvas) const {
    const Rect r{0, 0, rect().width(), rect().height()};
    canvas.fillRect(r, colors::Face);
    // The sunken edge an edit wears: shadow outside, dark shadow inside.
    canvas.edge(r, colors::Shadow, colors::Highlight3d);
    canvas.edge({1, 1, r.right - 1, r.bottom - 1}, colors::DarkShadow, colors::Face);
    ClipScope inside(canvas, {kBorder, kBorder, r.right - kBorder, r.bottom - kBorder});
    canvas.drawImage(0, 0, image_);
}

}  // namespace plat
