/*
 * Builds a blank 8-bit grey image in memory and answers for the size, depth and colours of the
 * image held. Create prepares header and pixels in locals and hands both to Take at the end, so a
 * failure before that leaves the previous image in place. The getters read straight from the
 * header block, and PaletteOf builds its palette through them.
 */
#include "hostui/dib.h"

#include "dib/dib_layout.h"

#include "platform/paint/bmp_reader.h"
#include "support/trace_log.h"

#include <new>

namespace hostui {

using namespace dib;

CDIB::CDIB() { Create(16, 16); }

bool CDIB::Create(int width, int height) {
    auto note = [this](const char* what) {
        if (trace_) trace_->LineText(1, support::CTraceLog::kPlain, std::string("----------\n") + what);
    };
    // The trailing parentheses zero the block, so compression and colours used stay 0 and
    // ColorCount falls back to the depth's 256.
    std::unique_ptr<std::uint8_t[]> header(new (std::nothrow) std::uint8_t[kDibHeaderBlockSize]());
    if (!header) {
        note("Out of memory for DIB header");
        return false;
    }
    std::uint8_t* info = header.get();
    put32(info, kSize, kDibInfoHeaderSize);
    put32(info, kWidth, static_cast<std::uint32_t>(width));
    put32(info, kHeight, static_cast<std::uint32_t>(height));
    put16(info, kPlanes, 1);
    put16(info, kBitCount, 8);
    // Entry i is grey level i, which makes the zeroed pixels below black.
    for (std::size_t i = 0; i < kDibColorEntries; ++i) {
        std::uint8_t* entry = info + kDibInfoHeaderSize + 4 * i;
        entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>(i);
    }
    // A size past the reader's limits is one no memory should be asked for.
    std::vector<std::uint8_t> bits;
    if (DescribesUsableImage(info)) {
        try {
            // Rows are padded to 4 bytes: a width of 17 gives (17 * 8 + 31) / 32 * 4 = 20 bytes.
            bits.assign(dib::RowBytes(info) * static_cast<std::size_t>(height), 0);
        } catch (const std::bad_alloc&) {
            bits.clear();
        }
    }
    // A refused size and a failed allocation both arrive here as an empty vector.
    if (bits.empty()) {
        note("Out of memory for DIB bits");
        return false;
    }
    Take(std::move(header), std::move(bits));
    return true;
}

void CDIB::Take(std::unique_ptr<std::uint8_t[]> header, std::vector<std::uint8_t> bits) {
    header_ = std::move(header);
    ownedBits_ = std::move(bits);
    // Read from the member after the move, so the pointer refers to the buffer this object now
    // owns.
    bits_ = ownedBits_.data();
    bitsSize_ = ownedBits_.size();
    ownsBits_ = true;
    resource_.reset();
}

int CDIB::Width() const { return static_cast<int>(get32(header_.get(), kWidth)); }
int CDIB::Height() const { return static_cast<int>(get32(header_.get(), kHeight)); }
int CDIB::BitCount() const { return static_cast<int>(get16(header_.get(), kBitCount)); }
int CDIB::ColorCount() const { return static_cast<int>(dib::ColorCount(header_.get())); }
std::size_t CDIB::RowBytes() const { return dib::RowBytes(header_.get()); }

plat::Color CDIB::ColorAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= kDibColorEntries) return {};
    const std::uint8_t* entry = header_.get() + kDibInfoHeaderSize + 4 * static_cast<std::size_t>(index);
    // The table stores blue, green, red; plat::Color takes red first.
    return {entry[2], entry[1], entry[0]};
}

std::optional<plat::LogicalPalette> PaletteOf(const CDIB& dib) {
    const int count = dib.ColorCount();
    // Depths above 8 bits have no table unless the header states a colour count.
    if (count <= 0) return std::nullopt;
    plat::LogicalPalette palette;
    palette.entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const plat::Color c = dib.ColorAt(i);
        palette.entries.push_back({c.r, c.g, c.b, 0});
    }
    return palette;
}

}  // namespace hostui
