/*
 * Holds the naming rule of the invoice files in both directions: invoice_file_name() writes a name
 * and parse_invoice_file_name() reads it back, so the two must change together. Listing and
 * removal go through the parser and leave files of other names alone.
 */
#include "postal/postal_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace kv::postal {
// Compares with '0' to '9' rather than asking Qt for a digit, which would also accept the digits
// of other scripts.
bool plain_number(const QString& s, int length) {
    if (s.size() != length) return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QString invoice_folder_name() { return QStringLiteral("FACTURE"); }
QString work_file_name() { return QStringLiteral("myfile.pdf"); }
QString batch_file_name() { return QStringLiteral("Maileva.pdf"); }

QString invoice_folder(const QString& programFolder) {
    return QDir(programFolder).filePath(invoice_folder_name());
}

QString invoice_file_name(const QString& client, const QString& invoice, int sheets) {
    if (!plain_number(client, 6) || !plain_number(invoice, 6) || sheets < 1 || sheets > 999)
        return {};
    // Client 001234, invoice 004567 and 6 sheets give "Client_00001234_FN°_004567_Page_06.pdf";
    // 120 sheets give "_Page_120".
    return QStringLiteral("Client_00%1_FN°_%2_Page_%3.pdf")
        .arg(client, invoice, QStringLiteral("%1").arg(sheets, 2, 10, QLatin1Char('0')));
}

QString path_inside(const QString& folder, const QString& name) {
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." ||
        name == u"..")
        return {};
    const QFileInfo dir(folder);
    // The canonical path of a missing folder is empty, so the folder has to exist before a path in
    // it is asked for.
    const QString base = dir.canonicalFilePath();
    if (base.isEmpty() || !dir.isDir()) return {};
    const QString path = QDir(base).filePath(name);
    const QFileInfo file(path);
    // An existing entry is resolved: a link to another place is refused.
    if (file.exists() || file.isSymLink()) {
        // A link whose target is gone resolves to an empty path and is refused. A name that does
        // not exist yet skips this test and is returned as a new path.
        const QString real = file.canonicalFilePath();
        if (real.isEmpty() || QFileInfo(real).absolutePath() != base) return {};
    }
    return path;
}

std::optional<InvoiceFile> parse_invoice_file_name(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^Client_00(\\d{6})_FN°_(\\d{6})_Page_(\\d{2,3})\\.[pP][dD][fF]$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return std::nullopt;
    return InvoiceFile{name, m.captured(1), m.captured(2), m.captured(3).toInt()};
}

std::vector<InvoiceFile> list_invoice_files(const QString& folder) {
    std::vector<InvoiceFile> files;
    // The name order matters: build_batch_list() gives the first ranks from it.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (auto f = parse_invoice_file_name(entry.fileName())) files.push_back(*f);
    return files;
}

QStringList remove_other_files_of_invoice(const QString& folder, const QString& invoice, const QString& kept) {
    QStringList left;
    const QDir dir(folder);
    // The loop runs over a list taken beforehand, so removing files does not disturb it.
    for (const InvoiceFile& f : list_invoice_files(folder))
        if (f.invoice == invoice && f.name != kept && !QFile::remove(dir.filePath(f.name))) left << f.name;
    return left;
}

}  // namespace kv::postal
