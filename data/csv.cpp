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
    bool quote = false;
    for (const QChar c : out)
        if (c == format.separator || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            quote = true;
            break;
        }
    if (quote) {
        out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

namespace {

// The cells of a row, formatted and separated, added to `out`.
void append_line(QString& out, const Row& cells, const Format& format) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += format.separator;
        out += format_field(cells[i], format);
    }
}

}  // namespace

QString format_line(const Row& cells, const Format& format) {
    QString out;
    append_line(out, cells, format);
    return out;
}

namespace {

// The Windows-1252 bytes of `text` added to `out`.
void append_windows1252(QByteArray& out, QStringView text) {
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
}

// The bytes a writer holds before it hands them to its file.
constexpr qsizetype kWriteBlock = 1 << 16;

}  // namespace

QByteArray encode_windows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    append_windows1252(out, text);
    return out;
}

FileWriter::FileWriter(const QString& path, const Row& header, const Format& format)
    : file_(std::make_unique<QSaveFile>(path)), path_(path), format_(format) {
    opened_ = file_->open(QIODevice::WriteOnly);
    if (opened_) put(header);
}

FileWriter::~FileWriter() {
    if (file_->isOpen()) file_->cancelWriting();
}

void FileWriter::put(const Row& row) {
    if (!opened_) return;
    // An export writes hundreds of thousands of rows: each is formed in the writer's own line
    // and block, handed to the file a block at a time.
    line_.resize(0);  // its room kept for the next row
    append_line(line_, row, format_);
    line_ += QLatin1String("\r\n");
    append_windows1252(block_, line_);
    if (block_.size() >= kWriteBlock) flush();
}

void FileWriter::flush() {
    if (!block_.isEmpty()) file_->write(block_);
    block_.resize(0);
}

bool FileWriter::commit(QString* error) {
    if (opened_) flush();
    if (!opened_) {
        if (error) *error = QStringLiteral("Impossible de créer le fichier %1 : %2").arg(path_, file_->errorString());
        return false;
    }
    if (!file_->commit()) {
        if (error) *error = QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path_, file_->errorString());
        return false;
    }
    return true;
}

bool write_file(const QString& path, const Row& header, const std::vector<Row>& rows,
                const Format& format, QString* error) {
    FileWriter file(path, header, format);
    for (const Row& r : rows) file.put(r);
    return file.commit(error);
}

}  // namespace kv::data::csv
