#include "db/database.h"

#include "text/gbk.h"

#include <charconv>
#include <sqlite3.h>

namespace divuza::db {
namespace {

std::string toUtf8(std::string_view gbk) {
    return text::gbkToUtf8(gbk);
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string toGbk(std::string_view utf8) {
    // Everything stored went in as GBK, so this only fails on foreign files; keep what converts.
    if (auto g = text::utf8ToGbk(utf8))
        return *g;
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (auto g = text::utf8ToGbk(utf8.substr(i, len)))
            out += *g;
        i += len;
    }
    return out;
}

} // namespace

std::string Row::text(size_t column) const {
    if (column >= values_.size())
        return {};
    const Value &v = values_[column];
    if (auto s = std::get_if<std::string>(&v))
        return *s;
    if (auto i = std::get_if<int64_t>(&v))
        return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    if (auto b = std::get_if<Blob>(&v))
        return b->bytes;
    return {};
}

std::string Row::text(std::string_view columnName) const {
    if (names_)
        for (size_t i = 0; i < names_->size(); ++i)
            if ((*names_)[i] == columnName)
                return text(i);
    return {};
}

int64_t Row::integer(size_t column) const {
    if (column >= values_.size())
        return 0;
    const Value &v = values_[column];
    if (auto i = std::get_if<int64_t>(&v))
        return *i;
    if (auto d = std::get_if<double>(&v))
        return static_cast<int64_t>(*d);
    if (auto s = std::get_if<std::string>(&v)) {
        int64_t out = 0;
        std::from_chars(s->data(), s->data() + s->size(), out);
        return out;
    }
    return 0;
}

double Row::real(size_t column) const {
    if (column >= values_.size())
        return 0;
    const Value &v = values_[column];
    if (auto d = std::get_if<double>(&v))
        return *d;
    if (auto i = std::get_if<int64_t>(&v))
        return static_cast<double>(*i);
    return 0;
}

std::string Row::bytes(size_t column) const {
    if (column >= values_.size())
        return {};
    if (auto b = std::get_if<Blob>(&values_[column]))
        return b->bytes;
    return text(column);
}

std::string Row::take(size_t column) {
    if (column < values_.size())
        if (auto s = std::get_if<std::string>(&values_[column]))
            return std::move(*s);
    return text(column);
}

bool Row::isNull(size_t column) const {
    return column >= values_.size() || std::holds_alternative<std::monostate>(values_[column]);
}

std::optional<Database> Database::open(const std::filesystem::path &file, std::string *error, int *errorCode) {
    sqlite3 *raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        if (errorCode)
            *errorCode = rc & 0xff;
        sqlite3_close(raw);
        return std::nullopt;
    }
    Database db(raw);
    // A file that is not a database (or an empty one written from broken packed data) fails here.
    sqlite3_busy_timeout(raw, 2000);
    if (const int rc2 = sqlite3_exec(raw, "PRAGMA journal_mode=WAL; SELECT count(*) FROM sqlite_master;", nullptr,
                                     nullptr, nullptr);
        rc2 != SQLITE_OK) {
        if (error)
            *error = sqlite3_errmsg(raw);
        if (errorCode)
            *errorCode = rc2 & 0xff;
        return std::nullopt;
    }
    sqlite3_exec(raw, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    return db;
}

Database::Database(sqlite3 *db) : db_(db) {}

Database::Database(Database &&o) noexcept
    : db_(o.db_), cache_(std::move(o.cache_)), error_(std::move(o.error_)), errorCode_(o.errorCode_),
      failed_(o.failed_) {
    o.db_ = nullptr;
    o.cache_.clear();
}

Database &Database::operator=(Database &&o) noexcept {
    if (this != &o) {
        forgetStatements();
        sqlite3_close(db_);
        db_ = o.db_;
        cache_ = std::move(o.cache_);
        error_ = std::move(o.error_);
        errorCode_ = o.errorCode_;
        failed_ = o.failed_;
        o.db_ = nullptr;
        o.cache_.clear();
    }
    return *this;
}

Database::~Database() {
    forgetStatements();
    if (db_)
        sqlite3_close(db_);
}

void Database::forgetStatements() {
    for (auto &[sql, statement] : cache_)
        sqlite3_finalize(statement.st);
    cache_.clear();
}

const Database::Statement *Database::prepare(std::string_view sqlGbk) {
    if (auto it = cache_.find(sqlGbk); it != cache_.end()) {
        sqlite3_reset(it->second.st); // every parameter is bound again before the next step
        return &it->second;
    }
    const std::string sql = toUtf8(sqlGbk);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        errorCode_ = sqlite3_errcode(db_) & 0xff;
        sqlite3_finalize(st);
        return nullptr;
    }
    auto names = std::make_shared<std::vector<std::string>>();
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
        names->push_back(toGbk(sqlite3_column_name(st, i)));
    return &cache_.emplace(std::string(sqlGbk), Statement{st, std::move(names)}).first->second;
}

bool Database::bindAll(sqlite3_stmt *st, const Param *begin, const Param *end, std::string &converted) {
    int index = 1;
    // Texts that need converting go into one buffer, reserved for the longest possible result
    // first, so the pointers bound into it stay valid while it fills.
    size_t room = 0;
    for (const Param *p = begin; p != end; ++p) {
        const std::string_view *text = p->borrowed();
        const std::string *owned = std::get_if<std::string>(&p->value());
        if (text || owned)
            room += 3 * (text ? text->size() : owned->size());
    }
    converted.reserve(room);
    const auto bindText = [&](std::string_view gbk) {
        std::string_view bound = gbk;
        if (!isAscii(gbk)) {
            const size_t at = converted.size();
            text::appendUtf8(converted, gbk);
            bound = std::string_view(converted).substr(at);
        }
        return sqlite3_bind_text(st, index, bound.data(), static_cast<int>(bound.size()), SQLITE_STATIC);
    };
    for (const Param *p = begin; p != end; ++p, ++index) {
        const Value &v = p->value();
        int rc = SQLITE_OK;
        if (const std::string_view *text = p->borrowed()) {
            rc = bindText(*text);
        } else if (std::holds_alternative<std::monostate>(v)) {
            rc = sqlite3_bind_null(st, index);
        } else if (auto i = std::get_if<int64_t>(&v)) {
            rc = sqlite3_bind_int64(st, index, *i);
        } else if (auto d = std::get_if<double>(&v)) {
            rc = sqlite3_bind_double(st, index, *d);
        } else if (auto s = std::get_if<std::string>(&v)) {
            // Bound without a copy (STATIC): the parameter and its converted form live until the
            // statement has run, and its bindings are cleared before they go.
            rc = bindText(*s);
        } else if (auto b = std::get_if<Blob>(&v)) {
            rc = sqlite3_bind_blob(st, index, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_STATIC);
        }
        if (rc != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            errorCode_ = sqlite3_errcode(db_) & 0xff;
            return false;
        }
    }
    return true;
}

bool Database::runStatement(std::string_view sqlGbk, const Param *begin, const Param *end, std::vector<Row> *rows,
                            size_t maxRows, const std::function<bool(Row &)> *each) {
    failed_ = true;
    if (!db_)
        return false;
    const Statement *statement = prepare(sqlGbk);
    std::string converted;
    if (!statement || !bindAll(statement->st, begin, end, converted)) {
        if (statement)
            sqlite3_clear_bindings(statement->st);
        return false;
    }
    sqlite3_stmt *st = statement->st;
    const auto &names = statement->names;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!each && (!rows || rows->size() >= maxRows))
            continue;
        Row row;
        row.names_ = names;
        const int n = sqlite3_column_count(st);
        row.values_.reserve(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                row.values_.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                row.values_.emplace_back(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                row.values_.emplace_back(toGbk(std::string_view(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i))));
                break;
            case SQLITE_BLOB: {
                const char *p = static_cast<const char *>(sqlite3_column_blob(st, i));
                row.values_.emplace_back(Blob{std::string(p ? p : "", sqlite3_column_bytes(st, i))});
                break;
            }
            default:
                row.values_.emplace_back();
            }
        }
        if (each) {
            if (!(*each)(row)) {
                rc = SQLITE_DONE;
                break;
            }
            continue;
        }
        rows->push_back(std::move(row));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        error_ = sqlite3_errmsg(db_);
        errorCode_ = rc & 0xff;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st); // the bound texts were not copied and go out of scope now
    failed_ = !ok;
    return ok;
}

bool Database::exec(std::string_view sqlGbk, std::initializer_list<Param> params) {
    return runStatement(sqlGbk, params.begin(), params.end(), nullptr, 0);
}

bool Database::exec(std::string_view sqlGbk, const std::vector<Param> &params) {
    return runStatement(sqlGbk, params.data(), params.data() + params.size(), nullptr, 0);
}

std::vector<Row> Database::query(std::string_view sqlGbk, std::initializer_list<Param> params) {
    std::vector<Row> rows;
    if (!runStatement(sqlGbk, params.begin(), params.end(), &rows, SIZE_MAX))
        rows.clear();
    return rows;
}

std::vector<Row> Database::query(std::string_view sqlGbk, const std::vector<Param> &params) {
    std::vector<Row> rows;
    if (!runStatement(sqlGbk, params.data(), params.data() + params.size(), &rows, SIZE_MAX))
        rows.clear();
    return rows;
}

bool Database::each(std::string_view sqlGbk, const std::vector<Param> &params, const std::function<bool(Row &)> &f) {
    return runStatement(sqlGbk, params.data(), params.data() + params.size(), nullptr, 0, &f);
}

std::optional<Row> Database::queryOne(std::string_view sqlGbk, std::initializer_list<Param> params) {
    std::vector<Row> rows;
    if (!runStatement(sqlGbk, params.begin(), params.end(), &rows, 1) || rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

bool Database::exists(std::string_view sqlGbk, std::initializer_list<Param> params) {
    failed_ = true;
    if (!db_)
        return false;
    const Statement *statement = prepare(sqlGbk);
    std::string converted;
    if (!statement || !bindAll(statement->st, params.begin(), params.end(), converted)) {
        if (statement)
            sqlite3_clear_bindings(statement->st);
        return false;
    }
    const int rc = sqlite3_step(statement->st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error_ = sqlite3_errmsg(db_);
        errorCode_ = rc & 0xff;
    }
    sqlite3_reset(statement->st);
    sqlite3_clear_bindings(statement->st);
    failed_ = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
}

bool Database::script(std::string_view sqlGbk) {
    if (!db_)
        return false;
    const std::string sql = toUtf8(sqlGbk);
    char *msg = nullptr;
    if (const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg); rc != SQLITE_OK) {
        error_ = msg ? msg : "error";
        errorCode_ = rc & 0xff;
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool Database::attach(const std::filesystem::path &file, std::string_view alias) {
    if (!db_)
        return false;
    const std::string sql = "ATTACH DATABASE ? AS \"" + std::string(alias) + "\"";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        errorCode_ = sqlite3_errcode(db_) & 0xff;
        return false;
    }
    const std::string path = file.string();
    sqlite3_bind_text(st, 1, path.c_str(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) {
        error_ = sqlite3_errmsg(db_);
        errorCode_ = sqlite3_errcode(db_) & 0xff;
    }
    sqlite3_finalize(st);
    return ok;
}

bool Database::detach(std::string_view alias) {
    return script("DETACH DATABASE \"" + std::string(alias) + "\"");
}

void Database::setBusyTimeout(int milliseconds) {
    if (db_)
        sqlite3_busy_timeout(db_, milliseconds);
}

int64_t Database::lastInsertId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}
int Database::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}
std::filesystem::path Database::file() const {
    const char *name = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
    return name ? std::filesystem::path(name) : std::filesystem::path();
}

void Database::tuneForBulkWork() {
    // 64 MiB of pages keep the name index of a million rows in memory, so each insert and
    // duplicate check stops re-reading and re-writing its pages.
    if (db_)
        sqlite3_exec(db_, "PRAGMA cache_size=-65536; PRAGMA mmap_size=268435456;", nullptr, nullptr, nullptr);
}

bool Database::begin() {
    return script("BEGIN IMMEDIATE");
}
bool Database::commit() {
    return script("COMMIT");
}
bool Database::rollback() {
    // SQLite ends a transaction itself after some failures (a full disk, an I/O error): there is
    // then nothing to roll back, and the failure that ended it stays the one reported.
    if (!db_ || sqlite3_get_autocommit(db_))
        return true;
    const std::string cause = error_;
    const int causeCode = errorCode_;
    const bool ok = script("ROLLBACK");
    if (!cause.empty() || causeCode != 0) {
        error_ = cause;
        errorCode_ = causeCode;
    }
    return ok;
}

} // namespace divuza::db

namespace divuza::db {

std::string failureText(int code, const std::string &detail) {
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "数据库正被另一个程序使用，请稍后再试";
    case SQLITE_FULL:
        return "磁盘已满，无法使用数据库";
    case SQLITE_READONLY:
        return "数据库文件是只读的";
    case SQLITE_IOERR:
        return "读写数据库文件时出错";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return "无法打开数据库文件（权限不足或文件夹不可写）";
    default:
        return "数据库出错（" + toGbk(detail.empty() ? sqlite3_errstr(code) : detail) + "）";
    }
}

bool Database::lastFailureIsDamage() {
    const int code = errorCode_;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR)
        return true;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_FULL || code == SQLITE_READONLY ||
        code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_NOMEM)
        return false;
    return !quickCheck();
}

bool Database::quickCheck() {
    const auto row = queryOne("PRAGMA quick_check");
    return row && row->text(0) == "ok";
}

} // namespace divuza::db
