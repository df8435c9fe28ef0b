#pragma once
// The one reader of the 8-bit text files the system takes in from other programs (delivery
// files and the like). Such files come in the Windows "ANSI" code page, Windows-1252; some
// producers write UTF-8 instead. A file that starts with a UTF-8 byte-order mark, or that is
// valid UTF-8 and holds bytes above 127, is read as UTF-8; any other file as Windows-1252
// (not Latin-1: "’", "Œ", "€" are in the 0x80-0x9F range). Lines end in CR LF or LF.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv::data {

// The character of a Windows-1252 byte; nothing for the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<QChar> windows1252_char(unsigned char byte);

struct TextLines {
    QStringList lines;   // without their line ends; a last empty line after the final break is dropped
    bool utf8 = false;   // how the file was read
    QString error;       // French, naming the file and the line, when a line cannot be read
};
// Decodes the bytes of a file; `fileName` is only used to name the file in the message.
TextLines decode_text_lines(const QByteArray& bytes, const QString& fileName);

// The first character of a text that has no place in a code, a lot, a label or a key read from
// a file: a control character (a tab excepted), an invisible one that changes how the text reads
// (direction overrides, zero-width marks) or a line or paragraph separator. Nothing when the
// text holds none.
std::optional<QChar> control_character(const QString& text);
// "caractère de contrôle U+202E": how a message names it.
QString control_character_name(QChar c);

// What a line read from a file holds that no code, lot or label takes, as a message names it:
// a control or invisible character ("caractère de contrôle U+202E"), or a pictograph (emoji),
// which typed labels refuse too ("symbole « … » (U+1F600) non accepté…"). "" when it holds none.
QString refused_character(const QString& text);

// "Ligne 12 du fichier « stock.csv » : " — the head of every message about one line of a file
// read; the file is named without its folder.
QString file_line_head(const QString& fileName, int line);

// Why a file whose lines are cut at ";" is not such a file, "" when it may be: none of its filled
// lines holds a ";" while some hold a "," or a tab (a spreadsheet saved with another list
// separator). Looking the lines up by their first column would find no key and pass them all
// over; the message names the file, the separator seen and the file's first line instead.
QString semicolon_file_refusal(const QStringList& lines, const QString& fileName);

// How the end report of a run names the first line of a file it passed over as its header:
// "Ligne 1 du fichier « stock.csv » : ligne de titres passée « ref;lot;qte »".
QString header_line_passed(const QString& fileName, const QString& header);
// The same words after a line's head, for a reader that names its header line at the line it
// found it: "ligne de titres passée « ref;lot;qte »". Every reader names it so.
QString titles_line_passed(const QString& header);

// How the end report names a filled line without any ";", passed over: "Ligne 4 du fichier
// « lpp.csv » : ligne sans « ; » passée « 3146452 1050.25 »".
QString line_without_separator(const QString& fileName, int line, const QString& text);

// The one rule of every reader of ";"-separated lines for a line that gives no values to write:
// an empty line or one of blanks only, a line of separators and blanks only (";;;;"), a filled
// line without any ";" (when the layout has more than one field), a line of fewer pieces than
// the reader needs (its last piece would otherwise land in a field that is not its own). Such a
// line is passed over: never written, counted in no total, and it never refuses the rest of the
// file. Returns how the end report names it ("Ligne 4 du fichier « f.csv » : ligne vide
// passée"), "" for a line the reader takes. `needed` is the number of pieces the reader needs
// (0 or 1: any filled line). A file of another layout cuts its lines at its own `separator`
// (",": "ligne sans « , » passée").
QString passed_over_line(const QString& fileName, int line, const QString& text, int needed,
                         QChar separator = QLatin1Char(';'));
// The same without the line's head ("ligne vide passée"), for a reader that names its lines
// its own way.
QString passed_over_reason(const QString& text, int needed, QChar separator = QLatin1Char(';'));

// A ";"-separated file the program takes in (integration kinds, tool files, the LPP tariff),
// read whole and checked as every reader checks it, so that a malformed file is refused the
// same way wherever it is given. `fields` is the layout's number of fields.
struct TakenFile {
    QStringList lines;  // without their line ends (CR LF, LF or a lone CR)
    QString error;      // French, naming the file (and the line), without the run's closing words
    QByteArray digest;  // SHA-256 of the file's bytes
    bool empty = false; // the file holds no byte: every run says so in the same words
    bool ok() const { return error.isEmpty(); }
};
// Refused: a file that cannot be opened, an empty one, a byte that is no character, a last line
// cut short (no line end, and fewer fields than the layout or than the line before it, as a
// copy interrupted in mid-line leaves it), a file whose lines are not cut at ";".
// A last line without its line end in a file whose other lines end with one may be cut inside
// its last field ("1050" of "1050.25") though it holds all its fields: the operator is asked,
// naming the file and the line, whether to read it as it stands (whole_file_confirmed); "Non"
// refuses the file. A file of one line, or whose lines all lack a line end, is read as it stands.
TakenFile read_taken_file(const QString& path, int fields);
inline const QString kNothingTaken = QStringLiteral(" : rien n'a été intégré");
TakenFile read_taken_bytes(QByteArray bytes, const QString& name, int fields);

// The number of the last line of a file when that line has no line end while the lines before it
// have one, and holds more than blanks: a file that may have been cut in transit. 0 otherwise
// (a file of one line, a file ending with its line end). `lines` are the file's lines as read,
// `endsWithLineEnd` whether its last byte is a line feed or a carriage return.
int open_last_line(bool endsWithLineEnd, const QStringList& lines);
// Whether the last line of such a file, without its line end and holding more than blanks, has
// fewer pieces than the layout's `fields` or than the line before it: a copy interrupted in
// mid-line. The whole file is refused then ("la dernière ligne est incomplète (fichier
// tronqué)", cut_last_line_refusal), not that line passed over as a short one.
bool last_line_cut(bool endsWithLineEnd, const QStringList& lines, int fields, QChar separator = QLatin1Char(';'));
QString cut_last_line_refusal(const QString& fileName, int line);
// The question of such a file: "Fichier « lpp.csv » : la dernière ligne (ligne 3, « 3146452;1050 »)
// n'a pas de fin de ligne : le fichier est peut-être incomplet. L'intégrer quand même ?", asked
// with "Non" as its default. True on "Oui".
QString open_last_line_question(const QString& fileName, int line, const QString& text);
bool whole_file_confirmed(const QString& fileName, int line, const QString& text);
// What a reader says when the operator answered "Non", without the run's closing words.
QString open_last_line_refusal(const QString& fileName, int line);

// The number of lines of a file that hold something other than blanks, counted without
// reading the file into memory; nothing when the file cannot be opened.
std::optional<qint64> count_filled_lines(const QString& path);

}  // namespace kv::data
