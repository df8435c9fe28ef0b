/*
 * Adds up the rows written per table and turns them, with the closing text and the three lists of
 * lines, into one French message. The same text function serves the message box and the saved
 * file, and the limit of lines per list is what differs. Showing the report reads it without
 * changing it, so the run fills it completely first.
 */
#include "platform/ui/run_report.h"

#include "platform/ui/messages.h"
#include "platform/ui/pickers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kv::ui {

// The linear search keeps the tables in the order they were first named, and text() prints them in
// that order.
void RunReport::wrote(const QString& table, int rows) {
    for (auto& t : tables_)
        if (t.first == table) {
            t.second += rows;
            return;
        }
    tables_.emplace_back(table, rows);
}

int RunReport::written(const QString& table) const {
    for (const auto& t : tables_)
        if (t.first == table) return t.second;
    return 0;
}

namespace {
void list_lines(QStringList& out, const QString& head, const QStringList& lines, int shown) {
    if (lines.isEmpty()) return;
    out << QString() << head.arg(lines.size());
    // A negative limit means every line, and a limit above the size is brought down to it. With 20
    // lines and a limit of 15, n is 15 and the last line announces 5 more.
    const int n = shown < 0 ? static_cast<int>(lines.size()) : std::min<int>(shown, static_cast<int>(lines.size()));
    for (int i = 0; i < n; ++i) out << QStringLiteral("  ") + lines.at(i);
    if (n < lines.size()) out << QStringLiteral("  … et %1 autre(s)").arg(lines.size() - n);
}
}  // namespace

QString RunReport::text(int shown) const {
    QStringList out;
    if (!closing_.isEmpty()) out << closing_;
    if (!tables_.empty()) {
        // The blank line separates the tables from the closing text, so it is left out when there
        // is no closing text.
        if (!out.isEmpty()) out << QString();
        out << QStringLiteral("Lignes écrites :");
        for (const auto& [table, rows] : tables_) out << QStringLiteral("  %1 : %2").arg(table).arg(rows);
    }
    list_lines(out, QStringLiteral("Lignes refusées (%1) :"), refused_, shown);
    list_lines(out, QStringLiteral("Lignes écrites avec une remarque (%1) :"), remarks_, shown);
    list_lines(out, QStringLiteral("Lignes ignorées (%1) :"), skipped_, shown);
    return out.join(QLatin1Char('\n'));
}

void show_run_report(const RunReport& report, QWidget* owner) {
    // A report whose only lines are headers takes this path too: it is shown without the offer to
    // save.
    if (!report.listsLines()) {
        inform(report.text());
        return;
    }
    if (msg_box(report.text() + QStringLiteral("\n\nVoulez-vous enregistrer la liste des lignes dans un fichier ?"),
                Buttons::YesNo, Icon::Question) != Answer::Yes)
        return;
    const QString path = pick_save_file(owner, QStringLiteral("Enregistrer le compte rendu"), QDir::homePath(),
                                        QStringLiteral("Fichiers texte (*.txt)"));
    if (path.isEmpty()) return;
    QFile f(path);
    // The write is tried only once the file is open, and a negative result from it counts as a
    // failure like a refused opening.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(report.fullText().toUtf8() + "\n") < 0) {
        inform(QStringLiteral("Le fichier « %1 » ne peut pas être écrit : le compte rendu n'a pas été enregistré.")
                   .arg(QFileInfo(path).fileName()));
        return;
    }
}

}  // namespace kv::ui
