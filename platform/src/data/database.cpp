/*
 * Recognises a database file by its first bytes, hands it to that format's reader and presents its
 * tables as typed rows, read forward only. Database::open matches the head of the file against the
 * formats table and opens it through the matching entry. Database::openTable then wraps the
 * reader's cursor in a Recordset, which fills one reused row buffer at each next(). The getters
 * read that buffer, so they speak of the row next() delivered last.
 */
#include "platform/data/database.h"

#include "data/database_format.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace dbformat {

Error databaseError(DatabaseErrc code, std::string message) {
    return {ErrorDomain::Database, static_cast<int>(code), std::move(message)};
}

const std::vector<Format>& formats() {
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL bytes inside each magic. As plain C strings the two that begin
    // with NUL would be empty, and an empty magic matches every file.
    static const std::vector<Format> table = {
        {"SQLite", "SQLite format 3\0"sv, &openSqlite},
        // The Windows product's host.mdb: told apart so that a copied old file
        // gets an error that says what it is.
        {"Jet (Microsoft Access)", "\0\1\0\0Standard Jet DB\0"sv, nullptr},
        {"Access (ACE)", "\0\1\0\0Standard ACE DB\0"sv, nullptr},
    };
    return table;
}

}  // namespace dbformat

namespace {

using dbformat::databaseError;

// The first bytes of the file, enough for every format's magic.
Result<std::string> fileStart(const std::string& path) {
    // O_NONBLOCK keeps a FIFO at this path from hanging the open until a writer comes; the check
    // for a regular file then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return databaseError(DatabaseErrc::NotFound, path + ": no such file");
        return databaseError(DatabaseErrc::ReadFailed, path + ": cannot be opened: " + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return databaseError(DatabaseErrc::NotADatabase, path + ": not a regular file");
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return databaseError(DatabaseErrc::TooLarge, path + ": " + std::to_string(st.st_size) +
                                                         " bytes, more than the " + std::to_string(kMaxFileBytes) +
                                                         " a database file may have");
    }
    // The longest magic in the table has 20 bytes. A format with one longer than 32 needs a larger
    // buffer, or it would never match.
    std::string head(32, '\0');
    ssize_t got = ::read(fd, head.data(), head.size());
    // Saved before close, which may change errno.
    int err = errno;
    ::close(fd);
    if (got < 0) return databaseError(DatabaseErrc::ReadFailed, path + ": cannot be read: " + std::strerror(err));
    // A file shorter than the buffer gives a shorter head, and an empty file an empty one.
    head.resize(static_cast<std::size_t>(got));
    return head;
}

}  // namespace

// Makes the same cast as databaseError, so the two must change together.
bool isDatabaseError(const Error& error, DatabaseErrc code) {
    return error.is(ErrorDomain::Database, static_cast<int>(code));
}

Result<Database> Database::open(const std::string& path) {
    auto head = fileStart(path);
    if (!head) return head.error();
    for (const dbformat::Format& format : dbformat::formats()) {
        // A head shorter than the magic compares unequal, so a short file is passed over without a
        // length check.
        if (head.value().compare(0, format.magic.size(), format.magic) != 0) continue;
        if (!format.open)
            return databaseError(DatabaseErrc::UnsupportedFormat,
                                 path + ": a " + format.name + " database, which cannot be read here");
        auto reader = format.open(path);
        if (!reader) return reader.error();
        return Database(path, std::move(reader.value()));
    }
    // An empty file ends here too, although SQLite itself would take it for an empty database.
    return databaseError(DatabaseErrc::NotADatabase, path + ": not a database file");
}

Database::Database(std::string path, std::unique_ptr<dbformat::FormatReader> reader)
    : path_(std::move(path)), reader_(std::move(reader)) {}
// These are defaulted here because deleting through the unique_ptr needs the full FormatReader,
// which database_format.h defines.
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() = default;

// The order of columns fixes the positions the getters take. The SQLite cursor shares ownership of
// its connection, so such a Recordset can outlive the Database.
Result<Recordset> Database::openTable(std::string_view table, const std::vector<ColumnSpec>& columns,
                                      const std::vector<std::string>& sortColumns) {
    auto cursor = reader_->openTable(table, columns, sortColumns);
    if (!cursor) return cursor.error().within(path_);
    return Recordset(columns, std::move(cursor.value()));
}

Result<std::vector<std::string>> Database::tableNames() {
    auto names = reader_->tableNames();
    if (!names) return names.error().within(path_);
    return names;
}

std::string_view Database::formatName() const { return reader_->name(); }

// row_ is sized from the member because the parameter has been moved from by then; this needs
// columns_ declared before row_.
Recordset::Recordset(std::vector<ColumnSpec> columns, std::unique_ptr<dbformat::TableCursor> cursor)
    : columns_(std::move(columns)), cursor_(std::move(cursor)), row_(columns_.size()) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

Result<bool> Recordset::next() {
    // Once the rows have ended or failed, each later call answers false. Stepping a finished
    // SQLite statement again would restart it at the first row.
    if (done_) return false;
    auto more = cursor_->next(row_);
    if (!more || !more.value()) {
        // An error ends the set as well and is reported only this once, so a caller must tell it
        // from a plain false.
        done_ = true;
        return more;
    }
    ++rowNumber_;
    return true;
}

// A wrong position or type is a mistake in the calling code, not in the file, so it throws instead
// of returning an Error. The type must equal the one requested in openTable; nothing is converted.
const CellValue& Recordset::cell(std::size_t column, ColumnType type) const {
    if (column >= columns_.size()) throw std::logic_error("recordset: no column at position " + std::to_string(column));
    if (columns_[column].type != type)
        throw std::logic_error("recordset: column " + columns_[column].name + " read as another type");
    return row_[column];
}

std::int32_t Recordset::getLong(std::size_t column) const { return cell(column, ColumnType::Long).number; }
// The reference points into the row buffer, so copy the text if it is needed after the following
// next().
const std::string& Recordset::getText(std::size_t column) const { return cell(column, ColumnType::Text).text; }
bool Recordset::getYesNo(std::size_t column) const { return cell(column, ColumnType::YesNo).yes; }

}  // namespace plat
