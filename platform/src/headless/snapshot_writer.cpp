/*
 * Renders windows to numbered PNG files as they open and as their pixels change. Nothing is drawn
 * until setDirectory has accepted a directory. The last picture of each window is kept by handle
 * for comparison and dropped when the window closes.
 */
#include "platform/headless/snapshot_writer.h"

#include "platform/paint/png_writer.h"
#include "platform/paint/raster_font.h"
#include "platform/ui/window.h"
#include "platform/ui/window_render.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {

Result<void> SnapshotWriter::setDirectory(std::string directory) {
    if (access(directory.c_str(), W_OK | X_OK) != 0)
        return Error::ofErrno(errno, "cannot write snapshots to " + directory + ": " + std::strerror(errno));
    // directory_ is set after both checks, so a failed call leaves the earlier setting in force.
    if (auto font = rasterFont(FontSpec{"MS Sans Serif", 8}); !font) return font.error();
    directory_ = std::move(directory);
    return success();
}

void SnapshotWriter::windowOpened(Window& window) { snapshot(window, "open"); }

void SnapshotWriter::windowChanged(Window& window) { snapshot(window, "change"); }

void SnapshotWriter::windowClosed(Window& window) { lastPicture_.erase(window.handle()); }

// An image of the window, unless it looks as it did in the last one.
void SnapshotWriter::snapshot(Window& w, const char* event) {
    if (directory_.empty()) return;
    auto picture = renderWindow(w);
    if (!picture) return reportError(picture.error().message);
    Picture& last = lastPicture_[w.handle()];
    Picture now{picture.value().width(), picture.value().rgb()};
    // An opening is written even when its picture equals the kept one.
    if (now == last && std::strcmp(event, "open") != 0) return;
    last = std::move(now);
    char name[64];
    // One count serves all windows: the third picture, a change of window 12, becomes
    // "/0003-w12-change.png".
    std::snprintf(name, sizeof name, "/%04u-w%u-%s.png", ++count_, static_cast<unsigned>(w.handle()), event);
    if (auto written = writePng(picture.value(), directory_ + name); !written) reportError(written.error().message);
}

void SnapshotWriter::reportError(const std::string& message) {
    // Once per kind of failure: a full disk would say so at every change.
    if (message == lastError_) return;
    // Just the latest message is held, so failures A, B, A print three lines.
    lastError_ = message;
    std::fprintf(stderr, "snapshot: %s\n", message.c_str());
}

}  // namespace plat
