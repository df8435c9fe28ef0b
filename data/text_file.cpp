#include "data/text_file.h"

#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/typed_text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kv::data {

namespace {

// Code points of 0x80-0x9F in Windows-1252 (0 where the code page has no character).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString unreadable(const QString& fileName, qsizetype line, const QString& why) {
    return QStringLiteral("Fichier %1, ligne %2 illisible : %3").arg(QFileInfo(fileName).fileName()).arg(line).arg(why);
}

// A line as a message quotes it: trimmed, cut after 80 characters.
QString shown_line(const QString& text) {
    const QString shown = text.trimmed();
    return shown.size() > 80 ? shown.left(80) + QStringLiteral("…") : shown;
}

// Whether a character is one French text is written with: the letters and signs of Latin-1
// and Latin Extended-A, the typographic quotes, dashes and ellipsis, the euro sign.
bool french_character(char32_t c) {
    if (c >= 0xA0 && c <= 0x17F) return true;
    switch (c) {
    case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201A: case 0x201C: case 0x201D: case 0x201E:
    case 0x2026: case 0x2039: case 0x203A: case 0x20AC:
        return true;
    default:
        return false;
    }
}

// Whether the bytes hold evidence of UTF-8: a well-formed sequence of three or four bytes, or
// a pair that stands for a character of French text. A file wholly in Windows-1252 holds byte
// pairs that are well-formed UTF-8 by chance ("É»" is C9 BB, "É…" C9 85): they decode to signs
// no French text holds, and say nothing of UTF-8.
bool holds_utf8_sequence(const QByteArray& bytes) {
    const auto continuation = [&](qsizetype i) {
        return i < bytes.size() && (static_cast<unsigned char>(bytes.at(i)) & 0xC0) == 0x80;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes.at(i));
        if (b < 0xC2 || b > 0xF4) continue;
        const int more = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        bool whole = true;
        for (int k = 1; k <= more; ++k) whole = whole && continuation(i + k);
        if (!whole) continue;
        const unsigned char second = static_cast<unsigned char>(bytes.at(i + 1));
        // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
        if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90) ||
            (b == 0xF4 && second > 0x8F))
            continue;
        char32_t c = b & (more == 1 ? 0x1F : more == 2 ? 0x0F : 0x07);
        for (int k = 1; k <= more; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes.at(i + k)) & 0x3F);
        // A sequence of three or four bytes does not come of Windows-1252 letters by chance.
        if (more > 1 || french_character(c)) return true;
    }
    return false;
}

// The number of the first line whose bytes are no UTF-8.
qsizetype first_line_not_utf8(const QByteArray& bytes) {
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QStringDecoder d(QStringDecoder::Utf8);
        (void)QString(d.decode(raw.at(i)));
        if (d.hasError()) return i + 1;
    }
    return raw.size();
}

}  // namespace

std::optional<QChar> windows1252_char(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return QChar(static_cast<char16_t>(byte));
    const char16_t u = kHigh[byte - 0x80];
    if (u == 0) return std::nullopt;
    return QChar(u);
}

TextLines decode_text_lines(const QByteArray& bytes, const QString& fileName) {
    TextLines out;
    QByteArray body = bytes;
    const bool bom = body.startsWith("\xEF\xBB\xBF");
    if (bom) body.remove(0, 3);
    if (bom) {
        out.utf8 = true;
    } else {
        bool high = false;
        for (const char c : body)
            if (static_cast<unsigned char>(c) > 127) {
                high = true;
                break;
            }
        if (high) {
            QStringDecoder probe(QStringDecoder::Utf8);
            (void)QString(probe.decode(body));
            // Valid UTF-8 is read so only when it holds evidence of it: Windows-1252 capitals
            // before a guillemet or a dash may happen to form valid pairs throughout a file.
            out.utf8 = !probe.hasError() && holds_utf8_sequence(body);
            // A file is written in one encoding: UTF-8 characters beside bytes that are no UTF-8
            // (a line pasted from another program) would make either reading garble a label.
            if (!out.utf8 && holds_utf8_sequence(body)) {
                out.error = unreadable(fileName, first_line_not_utf8(body),
                                       QStringLiteral("le fichier mêle des caractères UTF-8 et des octets qui ne sont pas "
                                                      "de l'UTF-8 (Windows-1252) ; un fichier s'écrit dans un seul codage"));
                return out;
            }
        }
    }
    QList<QByteArray> raw = body.split('\n');
    if (!raw.isEmpty() && raw.back().isEmpty()) raw.removeLast();
    out.lines.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray l = raw.at(i);
        if (l.endsWith('\r')) l.chop(1);
        QString text;
        if (out.utf8) {
            // A line break never falls inside a UTF-8 sequence: each line decodes on its own.
            QStringDecoder d(QStringDecoder::Utf8);
            text = d.decode(l);
            if (d.hasError()) {
                out.lines.clear();
                out.error = unreadable(fileName, i + 1, QStringLiteral("suite d'octets UTF-8 incorrecte"));
                return out;
            }
        } else {
            text.reserve(l.size());
            for (const char c : l) {
                const std::optional<QChar> ch = windows1252_char(static_cast<unsigned char>(c));
                if (!ch) {
                    out.lines.clear();
                    const QString hex = QString::number(static_cast<unsigned char>(c), 16).toUpper();
                    out.error = unreadable(fileName, i + 1, QStringLiteral("octet 0x%1 sans caractère en Windows-1252").arg(hex));
                    return out;
                }
                text.append(*ch);
            }
        }
        out.lines << text;
    }
    return out;
}

std::optional<qint64> count_filled_lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    qint64 count = 0;
    bool filled = false;
    while (!f.atEnd()) {
        const QByteArray chunk = f.read(1 << 16);
        if (chunk.isEmpty()) break;
        for (const char c : chunk) {
            if (c == '\n') {
                if (filled) ++count;
                filled = false;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                filled = true;
            }
        }
    }
    if (filled) ++count;
    return count;
}

std::optional<QChar> control_character(const QString& text) {
    // The same characters a typed box refuses.
    const int at = ui::hidden_character_at(text);
    if (at < 0) return std::nullopt;
    return text.at(at);
}

QString file_line_head(const QString& fileName, int line) {
    return QStringLiteral("Ligne %1 du fichier « %2 » : ").arg(line).arg(QFileInfo(fileName).fileName());
}

QString semicolon_file_refusal(const QStringList& lines, const QString& fileName) {
    QString first;
    bool comma = false, tab = false;
    // A first line cut at ";" over lines cut at another separator (a header typed by hand over
    // a spreadsheet's lines) is such a file too: its lines are looked at after the first.
    qsizetype from = 0;
    while (from < lines.size() && lines.at(from).trimmed().isEmpty()) ++from;
    const bool header = from < lines.size() && lines.at(from).contains(QLatin1Char(';'));
    bool after = false;
    for (qsizetype i = header ? from + 1 : from; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty()) continue;
        if (line.contains(QLatin1Char(';'))) return {};
        after = true;
        if (first.isEmpty()) first = line.trimmed();
        comma = comma || line.contains(QLatin1Char(','));
        tab = tab || line.contains(QLatin1Char('\t'));
    }
    if (!after || (!comma && !tab)) return {};
    // The first line is shown as the operator would recognise it, cut if it is long.
    const qsizetype kShown = 80;
    QString shown = first;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (shown.size() > kShown) shown = shown.left(kShown) + QStringLiteral("…");
    if (header) {
        return QStringLiteral("Le fichier « %1 » n'est pas séparé par des « ; » : sa ligne de titres l'est, mais ses lignes "
                              "sont séparées par %2 ; la première après les titres est « %3 »")
            .arg(QFileInfo(fileName).fileName(), comma ? QStringLiteral("des « , »") : QStringLiteral("des tabulations"),
                 shown);
    }
    return QStringLiteral("Le fichier « %1 » n'est pas séparé par des « ; » (ses colonnes sont séparées par %2) ; "
                          "sa première ligne est « %3 »")
        .arg(QFileInfo(fileName).fileName(), comma ? QStringLiteral("des « , »") : QStringLiteral("des tabulations"),
             shown);
}

TakenFile read_taken_file(const QString& path, int fields) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        TakenFile out;
        out.error = QStringLiteral("Le fichier « %1 » ne peut pas être ouvert").arg(QFileInfo(path).fileName());
        return out;
    }
    return read_taken_bytes(f.readAll(), path, fields);
}

TakenFile read_taken_bytes(QByteArray bytes, const QString& name, int fields) {
    TakenFile out;
    out.digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (bytes.isEmpty()) {
        out.error = QStringLiteral("Le fichier « %1 » est vide").arg(QFileInfo(name).fileName());
        out.empty = true;
        return out;
    }
    TextLines decoded = decode_text_lines(bytes, name);
    if (!decoded.error.isEmpty()) {
        out.error = decoded.error;
        return out;
    }
    // The lines hold the text now: the bytes go at once, since a large file would otherwise
    // stand in memory twice.
    const char lastByte = bytes.back();
    bytes = QByteArray();
    // A lone CR ends a line too.
    for (QString& l : decoded.lines) {
        if (!l.contains(QLatin1Char('\r'))) {
            out.lines << std::move(l);
            continue;
        }
        QStringList parts = l.split(QLatin1Char('\r'));
        if (l.endsWith(QLatin1Char('\r'))) parts.removeLast();
        out.lines << parts;
    }
    // A last line without its line end and with fewer fields than the layout, or than the line
    // before it, was cut in the middle.
    if (last_line_cut(lastByte == '\n' || lastByte == '\r', out.lines, fields)) {
        out.error = cut_last_line_refusal(name, static_cast<int>(out.lines.size()));
        out.lines.clear();
        return out;
    }
    if (const QString refusal = semicolon_file_refusal(out.lines, name); !refusal.isEmpty()) {
        out.error = refusal;
        out.lines.clear();
        return out;
    }
    // A last line that has all its fields may still be cut inside its last one: only the
    // operator knows whether the file came whole.
    if (const int line = open_last_line(lastByte == '\n' || lastByte == '\r', out.lines)) {
        if (!whole_file_confirmed(name, line, out.lines.back())) {
            out.error = open_last_line_refusal(name, line);
            out.lines.clear();
        }
    }
    return out;
}

int open_last_line(bool endsWithLineEnd, const QStringList& lines) {
    if (endsWithLineEnd || lines.size() < 2) return 0;
    if (lines.back().trimmed().isEmpty()) return 0;
    return static_cast<int>(lines.size());
}

bool last_line_cut(bool endsWithLineEnd, const QStringList& lines, int fields, QChar separator) {
    if (endsWithLineEnd || lines.isEmpty() || lines.back().trimmed().isEmpty()) return false;
    const qsizetype last = lines.back().count(separator);
    return last + 1 < fields || (lines.size() >= 2 && last < lines.at(lines.size() - 2).count(separator));
}

QString cut_last_line_refusal(const QString& fileName, int line) {
    return file_line_head(fileName, line) + QStringLiteral("la dernière ligne est incomplète (fichier tronqué)");
}

QString open_last_line_question(const QString& fileName, int line, const QString& text) {
    const QString shown = shown_line(text);
    return QStringLiteral("Fichier « %1 » : la dernière ligne (ligne %2, « %3 ») n'a pas de fin de ligne : le fichier est "
                          "peut-être incomplet. L'intégrer quand même ?")
        .arg(QFileInfo(fileName).fileName())
        .arg(line)
        .arg(shown);
}

bool whole_file_confirmed(const QString& fileName, int line, const QString& text) {
    return ui::ask_yes_no_default_no(open_last_line_question(fileName, line, text));
}

QString open_last_line_refusal(const QString& fileName, int line) {
    return file_line_head(fileName, line) +
           QStringLiteral("la dernière ligne n'a pas de fin de ligne, le fichier est peut-être incomplet");
}

QString header_line_passed(const QString& fileName, const QString& header) {
    const QString shown = shown_line(header);
    // Column titles are words: a first line that holds a number is a line of data that the file
    // lacks the titles above, and the report says so rather than call it titles.
    for (const QString& piece : header.split(QLatin1Char(';')))
        if (!piece.trimmed().isEmpty() && ui::parse_number(piece.trimmed()))
            return file_line_head(fileName, 1) +
                   QStringLiteral("première ligne passée comme ligne de titres, mais elle porte des données « %1 »").arg(shown);
    return file_line_head(fileName, 1) + titles_line_passed(header);
}

QString titles_line_passed(const QString& header) {
    return QStringLiteral("ligne de titres passée « %1 »").arg(shown_line(header));
}

QString line_without_separator(const QString& fileName, int line, const QString& text) {
    const QString shown = shown_line(text);
    return file_line_head(fileName, line) + QStringLiteral("ligne sans « ; » passée « %1 »").arg(shown);
}

QString passed_over_reason(const QString& text, int needed, QChar separator) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("ligne vide passée");
    bool values = false;
    for (const QChar c : trimmed) values = values || (c != separator && !c.isSpace());
    if (!values) return QStringLiteral("ligne sans valeur passée « %1 »").arg(shown_line(text));
    const qsizetype pieces = text.count(separator) + 1;
    if (needed > 1 && pieces == 1)
        return QStringLiteral("ligne sans « %1 » passée « %2 »").arg(separator).arg(shown_line(text));
    if (pieces < needed)
        return QStringLiteral("ligne incomplète passée (%1 champs sur %2) « %3 »").arg(pieces).arg(needed).arg(shown_line(text));
    return {};
}

QString passed_over_line(const QString& fileName, int line, const QString& text, int needed, QChar separator) {
    const QString reason = passed_over_reason(text, needed, separator);
    return reason.isEmpty() ? reason : file_line_head(fileName, line) + reason;
}

QString refused_character(const QString& text) {
    if (const std::optional<QChar> c = control_character(text)) return control_character_name(*c);
    if (const char32_t p = ui::first_pictograph(text))
        return QStringLiteral("le symbole « %1 » (U+%2) n'est pas accepté : les libellés et les codes s'écrivent en lettres, "
                              "chiffres et signes de ponctuation")
            .arg(QString::fromUcs4(&p, 1), QString::number(p, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return {};
}

QString control_character_name(QChar c) { return QStringLiteral("caractère de contrôle ") + ui::character_code(c); }

}  // namespace kv::data
