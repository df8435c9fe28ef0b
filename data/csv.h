#pragma once
// The one CSV writer of the system. Every export that a spreadsheet program opens goes through
// it, so that a label can never turn into a formula or shift the columns:
// - a field that holds the separator, a double quote or a line break is enclosed in double
//   quotes, its quotes doubled (RFC 4180);
// - a text field that begins with "=", "+", "-" or "@" is prefixed with an apostrophe;
// - numbers are written with the decimal mark of the format ("." in comma-separated files);
// - the file is encoded in Windows-1252, every line ends with CR LF.
// The caller gives the header line, the column order and the file name.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QSaveFile;

namespace kv::data::csv {

// One field: a text (written as stored, made safe) or a number.
struct Cell {
    Cell() = default;
    Cell(const QString& t) : text(t) {}                        // NOLINT: a text is the common case
    Cell(const char* t) : text(QString::fromUtf8(t)) {}         // NOLINT
    static Cell number(double value, int decimals = -1);       // -1: shortest exact form

    bool isNumber = false;
    QString text;
    double value = 0;
    int decimals = -1;
};
using Row = std::vector<Cell>;

struct Format {
    QChar separator = QLatin1Char(',');
    QChar decimalMark = QLatin1Char('.');
    // The apostrophe before a text that begins like a formula: for the files a spreadsheet
    // opens; a file read by another program (the planning tool) keeps its texts as they are.
    bool formulaGuard = true;
};
// The statistics export: semicolons, decimal comma.
inline Format semicolon_format() { return {QLatin1Char(';'), QLatin1Char(',')}; }

// One field and one line as they are written (without the line end).
QString format_field(const Cell& cell, const Format& format = {});
QString format_line(const Row& cells, const Format& format = {});

// Windows-1252 bytes of a text: Latin-1 as is, the 0x80-0x9F characters of the code page
// (€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ), "?" for anything else.
QByteArray encode_windows1252(const QString& text);

// Writes the whole file (header, then the rows), replacing a file of the same name; the file
// appears only once complete. Returns false with a French description in *error when the file
// cannot be written; nothing is left half-written.
bool write_file(const QString& path, const Row& header, const std::vector<Row>& rows,
                const Format& format = {}, QString* error = nullptr);

// The same file written a row at a time, for an export of more rows than are worth holding:
// the header is written at open, each row as it comes; the file appears only at commit, and a
// writer destroyed without commit leaves nothing (nor any file it would have replaced changed).
class FileWriter {
public:
    FileWriter(const QString& path, const Row& header, const Format& format = {});
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void put(const Row& row);
    // false with the French description in *error when the file could not be created or written.
    bool commit(QString* error = nullptr);

private:
    void flush();

    std::unique_ptr<QSaveFile> file_;
    QString path_;
    Format format_;
    bool opened_ = false;
    QString line_;      // the row being formed
    QByteArray block_;  // the rows formed, not yet handed to the file
};

}  // namespace kv::data::csv
