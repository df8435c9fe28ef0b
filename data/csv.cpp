#include "data/csv.h"

#include "data/text_file.h"
#include "platform/ui/numbers.h"

#include <QSaveFile>

namespace kv::data::csv {

Cell Cell::number(double v, int decimals) {
    Cell c;
    c.isNumber = true;
    c.value = v;
    c.decimals = decimals;
    return c;
}

QString format_field(const Cell& cell, const Format& format) {
    QString out;
    if (cell.isNumber) {
        // Amounts are rounded half away from zero, as they are shown (2.675 gives 2.68).
        if (cell.decimals >= 0) {
            out = ui::format_number(cell.value, cell.decimals);
            out.replace(QLatin1Char(','), format.decimalMark);
        } else {
            out = QString::number(cell.value, 'g', 15);
            out.replace(QLatin1Char('.'), format.decimalMark);
        }
    } else {
        out = cell.text;
        static const QString formulaLeads = QStringLiteral("=+-@");
        if (format.formulaGuard && !out.isEmpty() && formulaLeads.contains(out.front())) out.prepend(QLatin1Char('\''));
    }
    const bool quote = out.contains(format.separator) || out.contains(QLatin1Char('"')) ||
                       out.contains(QLatin1Char('\n')) || out.contains(QLatin1Char('\r'));
    if (quote) {
        out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

QString format_line(const Row& cells, const Format& format) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(cells.size()));
    for (const Cell& c : cells) parts << format_field(c, format);
    return parts.join(format.separator);
}

QByteArray encode_windows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        for (int i = 0x80; i < 0xA0; ++i)
            if (windows1252_char(static_cast<unsigned char>(i)) == QChar(u)) byte = static_cast<char>(i);
        out.append(byte);
    }
    return out;
}

bool write_file(const QString& path, const Row& header, const std::vector<Row>& rows,
                const Format& format, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Impossible de créer le fichier %1 : %2").arg(path, file.errorString());
        return false;
    }
    auto put = [&](const Row& r) { file.write(encode_windows1252(format_line(r, format) + QStringLiteral("\r\n"))); };
    put(header);
    for (const Row& r : rows) put(r);
    if (!file.commit()) {
        if (error) *error = QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace kv::data::csv
