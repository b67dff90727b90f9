// Taking a CDIB from a bitmap resource of the module. A resource is a packed
// bitmap: the information header, its colour table and the rows, with no
// file header; the image points into a writable copy of it.
#include "hostui/dib.h"

#include "dib/dib_layout.h"

#include "platform/automation/module_resources.h"

#include <cstring>

namespace hostui {

using namespace dib;

bool CDIB::LoadResource(std::string_view module, int id) {
    const auto found = plat::findModuleResource(module, id);
    if (!found) return false;
    const std::span<const std::uint8_t> bytes = *found;
    // Resources are built into the module, but checked as any bitmap is.
    if (bytes.size() < kDibInfoHeaderSize || get32(bytes.data(), kSize) != kDibInfoHeaderSize) return false;
    if (!DescribesUsableImage(bytes.data())) return false;
    const std::size_t tableEnd = kDibInfoHeaderSize + 4 * dib::ColorCount(bytes.data());
    const std::size_t rowsNeed = dib::RowBytes(bytes.data()) * get32(bytes.data(), kHeight);
    if (bytes.size() < tableEnd || bytes.size() - tableEnd < rowsNeed) return false;

    std::unique_ptr<std::uint8_t[]> header(new (std::nothrow) std::uint8_t[kDibHeaderBlockSize]());
    if (!header) return false;
    auto copy = std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    std::memcpy(header.get(), copy->data(), tableEnd);

    header_ = std::move(header);
    ownedBits_.clear();
    ownedBits_.shrink_to_fit();
    resource_ = std::move(copy);
    bits_ = resource_->data() + tableEnd;
    bitsSize_ = resource_->size() - tableEnd;
    ownsBits_ = false;
    return true;
}

}  // namespace hostui
