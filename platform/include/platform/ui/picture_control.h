// A picture box: an image in a sunken 3-D border, as a form's picture box
// shows its picture.
//
// The image sits at the top-left corner inside the border and is cut at the
// border; what does not fill the box is the face colour. The text is the
// owner's (a description, say): the transcript shows it, the face does not.
#pragma once

#include "platform/paint/image.h"
#include "platform/ui/window.h"

namespace plat {

class PictureControl : public Window {
public:
    PictureControl(Window* parent, int id, Rect rect) : Window(WindowClass::Picture, parent, id, "", 0, rect) {}

    // Replaces the picture; the desktop hears of the change.
    void setImage(Image image);
    const Image& image() const { return image_; }

    void paint(Canvas& canvas) const override;

    // The border's width on each side: the image starts this far in.
    static constexpr int kBorder = 2;

private:
    Image image_;
};

}  // namespace plat
