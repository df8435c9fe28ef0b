/*
 * Turns a ";"-separated file into numbered, trimmed lines and supplies the helpers that cut a line
 * into fields and read codes and amounts. The path version only opens the file; the checks are
 * made in the version on bytes. A refusal leaves error set and lines empty, so ok() is to be
 * tested before the lines are used.
 */
#include "integration/integration_file.h"

#include "data/text_file.h"
#include "platform/ui/numbers.h"

#include <QFile>
#include <QFileInfo>

namespace kv::integration {

QString line_head(const QString& fileName, int line) { return data::file_line_head(fileName, line); }

QString trim_spaces(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' ')) --e;
    // A text of spaces only brings b up to e and gives an empty text.
    return text.mid(b, e - b);
}

IntegrationFile read_integration_file(const QString& path, bool skipHeader, int fields) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        IntegrationFile out;
        out.error = QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : rien n'a été intégré").arg(QFileInfo(path).fileName());
        return out;
    }
    return read_integration_bytes(f.readAll(), path, skipHeader, fields);
}

IntegrationFile read_integration_bytes(QByteArray bytes, const QString& name, bool skipHeader, int fields) {
    IntegrationFile out;
    data::TakenFile file = data::read_taken_bytes(std::move(bytes), name, fields);
    out.digest = file.digest;
    if (!file.ok()) {
        out.error = file.error + QStringLiteral(" : rien n'a été intégré");
        return out;
    }
    const QStringList& lines = file.lines;
    for (int i = 0; i < lines.size(); ++i) {
        // The header is set aside before the character check, which therefore covers the data
        // lines only.
        if (i == 0 && skipHeader) {
            out.header = trim_spaces(lines.at(0));
            continue;
        }
        // Every field of a line may reach a reference, a lot, a label or a key: an invisible
        // or control character, or a pictograph, has no place in any of them.
        if (const QString refused = data::refused_character(lines.at(i)); !refused.isEmpty()) {
            // One refused character drops the lines already gathered: a file is taken whole or not
            // at all.
            out.lines.clear();
            out.error = line_head(name, i + 1) + refused + QStringLiteral(" : rien n'a été intégré");
            return out;
        }
        // Numbers count from the top of the file, so with the header left out the first line kept
        // is number 2.
        out.lines.push_back({i + 1, trim_spaces(lines.at(i))});
    }
    return out;
}

QStringList split_fields(const QString& line, int n, int closing) {
    QStringList fields;
    for (int i = 0; i < n; ++i) fields << QString();
    qsizetype position = 0;
    int piece = 0;
    for (;;) {
        const qsizetype sep = line.indexOf(QLatin1Char(';'), position);
        if (sep < 0) break;
        ++piece;
        if (piece <= n) fields[piece - 1] = line.mid(position, sep - position);
        position = sep + 1;
    }
    // Written last, over what the loop may have put there: "A;B;C;D" with n = 2 and closing = 2
    // gives "A" and "D". A closing outside 1..n would index outside the list.
    fields[closing - 1] = line.mid(position);
    return fields;
}

int piece_count(const QString& line) { return static_cast<int>(line.count(QLatin1Char(';'))) + 1; }

std::optional<double> file_amount(const QString& text) {
    if (text.trimmed().isEmpty()) return 0.0;
    return ui::parse_number(text.trimmed());
}

QString pad_code(const QString& text, int digits) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    // Text such as "12A" or "-5" comes back untouched, outer blanks included. Otherwise `digits`
    // is a minimum width: "1234" padded to 3 stays "1234".
    if (!ok || text.trimmed().isEmpty() || n < 0) return text;
    return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0'));
}

double two_decimals(double value) { return ui::round_money(value); }

}  // namespace kv::integration
