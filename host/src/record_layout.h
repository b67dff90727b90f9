// A fixed-layout record described as data: each field's name, offset, width
// and fill, in record order.
//
// The engine's records are blocks of bytes cut into fields by position: the
// transaction record the setters fill, the request the builder cuts from it,
// the reply the parser reads. One table per record says where every field
// sits; the code that writes or reads a field takes its place from the table
// and never restates a width. The checks below run at compile time, so a
// table whose fields overlap, leave a gap where none may be, or run past the
// record does not build. Field names are the record's own (szTranAmt).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

namespace marten {

struct FieldLayout {
    std::string_view name;
    std::size_t offset = 0;
    std::size_t width = 0;
    char fill = '\0';          // what clearing the record writes
    std::size_t filled = 0;    // how many leading positions it writes: the width, fewer, or none

    constexpr std::size_t end() const { return offset + width; }
};

// A field that clearing the record fills whole.
constexpr FieldLayout FilledField(std::string_view name, std::size_t offset, std::size_t width, char fill) {
    return {name, offset, width, fill, width};
}

// A field that clearing the record fills only in its first `filled` positions
// (the rest, a terminator position, keeps its content).
constexpr FieldLayout PartlyFilledField(std::string_view name, std::size_t offset, std::size_t width, char fill,
                                        std::size_t filled) {
    return {name, offset, width, fill, filled};
}

// A field that clearing the record leaves alone.
constexpr FieldLayout KeptField(std::string_view name, std::size_t offset, std::size_t width) {
    return {name, offset, width, '\0', 0};
}

template <std::size_t N>
struct RecordLayout {
    std::size_t length;                 // bytes of the whole record
    std::array<FieldLayout, N> fields;  // in record order

    // The position of the field called `name`. In a constant expression a
    // name the table does not hold fails to compile.
    constexpr std::size_t IndexOf(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (fields[i].name == name) return i;
        throw "no such field in the record layout";
    }
    constexpr const FieldLayout& operator[](std::string_view name) const { return fields[IndexOf(name)]; }

    // Every field inside the record, each after the one before it, none
    // overlapping the next, none filling more than its width, no name twice.
    constexpr bool IsOrderedWithoutOverlap() const {
        for (std::size_t i = 0; i < N; ++i) {
            const FieldLayout& f = fields[i];
            if (f.width == 0 || f.end() > length || f.filled > f.width) return false;
            if (i > 0 && f.offset < fields[i - 1].end()) return false;
            for (std::size_t j = 0; j < i; ++j)
                if (fields[j].name == f.name) return false;
        }
        return true;
    }

    // The fields from `first` through `last` follow each other without a gap,
    // so their widths add up to the stretch of the record they cover.
    constexpr bool IsContiguous(std::string_view first, std::string_view last) const {
        const std::size_t from = IndexOf(first);
        const std::size_t to = IndexOf(last);
        if (to < from) return false;
        std::size_t widths = 0;
        for (std::size_t i = from; i <= to; ++i) {
            if (i > from && fields[i].offset != fields[i - 1].end()) return false;
            widths += fields[i].width;
        }
        return widths == fields[to].end() - fields[from].offset;
    }

    // The fields cover the whole record, from its first byte to its last.
    constexpr bool Tiles() const {
        return N > 0 && fields[0].offset == 0 && fields[N - 1].end() == length &&
               IsContiguous(fields[0].name, fields[N - 1].name);
    }

    // Clearing: each field takes its fill; bytes outside the fields keep theirs.
    void Clear(char* record) const {
        for (const FieldLayout& f : fields) std::memset(record + f.offset, f.fill, f.filled);
    }

    std::span<char> Bytes(char* record, std::size_t index) const {
        return {record + fields[index].offset, fields[index].width};
    }
    std::span<const char> Bytes(const char* record, std::size_t index) const {
        return {record + fields[index].offset, fields[index].width};
    }
};

template <std::size_t N>
RecordLayout(std::size_t, std::array<FieldLayout, N>) -> RecordLayout<N>;

}  // namespace marten
