#pragma once
// The one reader of the files the integration window takes in: ";"-separated text files that
// makers and taken-over firms send. Every kind reads its file through it, so that the line
// rules, the character set and the refusals of a malformed file are the same for all.
//
// A line is cut at each ";" (compared exactly; quotation marks mean nothing). A kind names its
// number of fields N and its closing field: the pieces before the separators go to fields 1..N
// in turn, and the closing field always receives the text after the last separator, so that
// with more pieces the pieces after N, bar the last, are dropped. A line of fewer pieces than
// the closing field would put its last piece there: the kinds pass such a line over and name
// it (data::passed_over_line), as they do an empty line or one of separators only. Lines are
// trimmed of spaces at both ends; the pieces are not.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kv::integration {

struct FileLine {
    int number = 0;  // line number in the file, from 1 (the header is line 1)
    QString text;    // the line without its line end, spaces removed at both ends
};

struct IntegrationFile {
    QVector<FileLine> lines;  // the lines the kind processes (the header left out when asked)
    QString header;           // the first line when it was left out
    QString error;            // French, naming the file and the line, when the file cannot be taken
    QByteArray digest;        // SHA-256 of the file's bytes: a completed file is recognised by it
    bool ok() const { return error.isEmpty(); }
};

// Reads a whole file through the reader of every file the program takes in
// (data::read_taken_file, `fields` the kind's layout): the character sets, the line ends and the
// refusals of an empty, unreadable or cut file are the same as everywhere; a data line holding a
// control or invisible character (data::control_character) is refused too.
IntegrationFile read_integration_file(const QString& path, bool skipHeader, int fields = 0);

// The same on bytes already read (`name` names the file in the messages).
IntegrationFile read_integration_bytes(QByteArray bytes, const QString& name, bool skipHeader, int fields = 0);

// Fields 1..n of a line (index 0 is field 1) by the rule above, with `closing` (1..n) as the
// closing field.
QStringList split_fields(const QString& line, int n, int closing);
inline QStringList split_fields(const QString& line, int n) { return split_fields(line, n, n); }

// The number of pieces of a line (separators + 1).
int piece_count(const QString& line);

// Spaces removed at both ends (tabs and other blanks stay, as the files' producers keep them).
QString trim_spaces(const QString& text);

// An amount of a file, stored as a number whatever decimal mark the producer used: "12,50",
// "12.50", "1 234,50" are numbers; an empty or blank text is 0; any other text is no amount.
std::optional<double> file_amount(const QString& text);

// A code padded with zeros on the left to `digits` when the text is a whole number
// ("7" -> "007" for 3, "000123" -> "123"), otherwise unchanged.
QString pad_code(const QString& text, int digits);

// An amount as the fixed pattern "#####0.00" gives it: rounded to the cent.
double two_decimals(double value);

// "Ligne 12 du fichier « stock.csv » : " — the head of every message about one line.
QString line_head(const QString& fileName, int line);

}  // namespace kv::integration
