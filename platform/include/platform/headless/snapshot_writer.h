// The snapshot writer: a desktop observer that keeps a picture of each window
// a display shows (window_render.h), written as a PNG file as the window
// opens and each time what it shows changes.
//
// The files are DIRECTORY/NNNN-wHANDLE-open.png and NNNN-wHANDLE-change.png,
// NNNN counting the pictures from 0001; a change that leaves the picture as
// it was writes none. A window's picture is its own frame and client area,
// wherever it stands on the screen.
//
// Rules: user-interface thread only. Without a directory it writes nothing.
// A write that fails is told on standard error once per kind of failure, and
// the run goes on.
#pragma once

#include "platform/base/result.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/desktop_observer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat {

class SnapshotWriter : public DesktopObserver {
public:
    // From now on, writes the pictures to the directory. Fails when it
    // cannot be written to or the font cannot be loaded.
    Result<void> setDirectory(std::string directory);

    void windowOpened(Window& window) override;
    void windowChanged(Window& window) override;
    void windowClosed(Window& window) override;

private:
    struct Picture {
        int width = 0;
        std::vector<std::uint8_t> rgb;
        bool operator==(const Picture&) const = default;
    };
    void snapshot(Window& w, const char* event);
    void reportError(const std::string& message);

    std::string directory_;   // empty: no snapshots
    std::map<WindowHandle, Picture> lastPicture_;
    unsigned count_ = 0;
    std::string lastError_;
};

}  // namespace plat
