#pragma once
// The one database layer. Every statement is prepared and takes its values as bound
// parameters. Texts cross this layer as GBK; SQLite itself holds UTF-8.
//
// A Database object is one connection and belongs to one thread: the window thread and a
// worker each open their own (WAL lets them read while the other writes).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace divuza::db {

/// Raw bytes (an OLE/BLOB column), as opposed to text.
struct Blob {
    std::string bytes;
};

/// A bound value. Text is GBK.
using Value = std::variant<std::monostate, int64_t, double, std::string, Blob>;

/// GBK text that lives until the statement call returns, bound without a copy (for hot paths that
/// pass fields of an object they hold; never keep one in a list of parameters that outlives them).
struct TextRef {
    std::string_view gbk;
};

class Param {
public:
    Param() = default;
    Param(std::nullptr_t) {}
    Param(int v) : v_(int64_t{v}) {}
    Param(int64_t v) : v_(v) {}
    Param(double v) : v_(v) {}
    Param(const char *gbk) : v_(std::string(gbk)) {}
    Param(std::string gbk) : v_(std::move(gbk)) {}
    Param(std::string_view gbk) : v_(std::string(gbk)) {}
    Param(Blob b) : v_(std::move(b)) {}
    Param(TextRef t) : borrowed_(t.gbk), isBorrowed_(true) {}
    const Value &value() const { return v_; }
    /// The borrowed text of a TextRef parameter, or nullptr.
    const std::string_view *borrowed() const { return isBorrowed_ ? &borrowed_ : nullptr; }

private:
    Value v_;
    std::string_view borrowed_;
    bool isBorrowed_ = false;
};

/// One result row; columns by position (0 = first) or by name.
class Row {
public:
    /// The field as GBK text ("" for null; numbers in decimal).
    std::string text(size_t column) const;
    std::string text(std::string_view columnName) const;
    int64_t integer(size_t column) const;
    double real(size_t column) const;
    /// The field's raw bytes (for BLOB columns).
    std::string bytes(size_t column) const;
    bool isNull(size_t column) const;
    /// Moves a text field out (what text() gives; the field is left empty): for rows read once.
    std::string take(size_t column);
    size_t size() const { return values_.size(); }

private:
    friend class Database;
    std::vector<Value> values_;
    std::shared_ptr<const std::vector<std::string>> names_; // GBK column names
};

class Database {
public:
    /// Opens (creating when missing) the database file. Empty optional on failure; `error` gets why
    /// and `errorCode` the SQLite primary result code (SQLITE_BUSY, SQLITE_NOTADB …).
    static std::optional<Database> open(const std::filesystem::path &file, std::string *error = nullptr,
                                        int *errorCode = nullptr);

    Database(Database &&) noexcept;
    Database &operator=(Database &&) noexcept;
    ~Database();

    /// Runs a statement that returns no rows. False on failure (see lastError()).
    bool exec(std::string_view sqlGbk, std::initializer_list<Param> params = {});
    bool exec(std::string_view sqlGbk, const std::vector<Param> &params);
    /// Runs a query; a failing statement gives no rows and sets lastStatementFailed().
    std::vector<Row> query(std::string_view sqlGbk, std::initializer_list<Param> params = {});
    std::vector<Row> query(std::string_view sqlGbk, const std::vector<Param> &params);
    /// Runs a query and hands each row to `f` as it is read (it may take its fields); `f` returning
    /// false stops the query. False when the statement failed.
    bool each(std::string_view sqlGbk, const std::vector<Param> &params, const std::function<bool(Row &)> &f);
    /// The first row of a query, if any.
    std::optional<Row> queryOne(std::string_view sqlGbk, std::initializer_list<Param> params = {});
    /// True when the query gives at least one row (read no further than the first, build nothing).
    bool exists(std::string_view sqlGbk, std::initializer_list<Param> params = {});
    /// Runs several statements without parameters (schema scripts).
    bool script(std::string_view sqlGbk);

    /// ATTACH DATABASE for a file path (the path is passed as it is, not as GBK).
    bool attach(const std::filesystem::path &file, std::string_view alias);
    bool detach(std::string_view alias);

    /// How long a statement waits for another connection's write to finish (workers may wait long).
    void setBusyTimeout(int milliseconds);

    int64_t lastInsertId() const;
    int changes() const;
    const std::string &lastError() const { return error_; }
    /// The SQLite primary result code of the last failure (SQLITE_BUSY, SQLITE_FULL, SQLITE_CORRUPT …).
    int lastErrorCode() const { return errorCode_; }
    /// True when the last exec/query/queryOne failed (as opposed to finding no rows).
    bool lastStatementFailed() const { return failed_; }
    /// PRAGMA quick_check: true when the file's structure is sound.
    bool quickCheck();
    /// True when the last failure means the file is not as this program writes it: not a database,
    /// corrupt, a fixed statement that no longer prepares (a dropped table or column), or a
    /// failing quick_check; false for a busy, locked, full or read-only file.
    bool lastFailureIsDamage();
    sqlite3 *handle() const { return db_; }
    /// The file this connection has open ("" for a database in memory), for workers that open their own.
    std::filesystem::path file() const;

    /// A larger page cache and memory-mapped reads for long runs that write or read many rows; the
    /// durability (journal, synchronous) stays as it is.
    void tuneForBulkWork();

    bool begin();
    bool commit();
    bool rollback();

    /// Begins at construction; rolls back unless commit() was called.
    class Transaction {
    public:
        explicit Transaction(Database &db) : db_(db), open_(db.begin()) {}
        ~Transaction() {
            if (open_)
                db_.rollback();
        }
        bool commit() {
            bool ok = open_ && db_.commit();
            open_ = false;
            return ok;
        }
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;

    private:
        Database &db_;
        bool open_;
    };

private:
    explicit Database(sqlite3 *db);
    struct Statement {
        sqlite3_stmt *st = nullptr;
        std::shared_ptr<const std::vector<std::string>> names; // GBK column names
    };
    // Keyed by the GBK text; looked up by view, without building a key string per call.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const Statement *prepare(std::string_view sqlGbk);
    /// Binds the parameters in order; texts needing conversion are kept in `converted`.
    bool bindAll(sqlite3_stmt *st, const Param *begin, const Param *end, std::string &converted);
    bool runStatement(std::string_view sqlGbk, const Param *begin, const Param *end, std::vector<Row> *rows,
                      size_t maxRows, const std::function<bool(Row &)> *each = nullptr);
    void forgetStatements();

    sqlite3 *db_ = nullptr;
    std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> cache_;
    std::string error_;
    int errorCode_ = 0;
    bool failed_ = false;
};

/// What a failure means for the user (GBK): another program holds the file, the disk is full, the
/// file is read-only … by the SQLite result code; else SQLite's own text `detail`.
std::string failureText(int code, const std::string &detail);

} // namespace divuza::db
