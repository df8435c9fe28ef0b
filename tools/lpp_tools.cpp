#include "tools/lpp_tools.h"

#include "data/text_file.h"
#include "data/upgrade.h"
#include "master/vat_rule.h"
#include "platform/ui/run_report.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/progress.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "tools/tool_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <map>
#include <optional>
#include <utility>

namespace kv::tools {
namespace {

db::Database lpp_mondrel(const QString& dataFolder) { return db::Database::open(QDir(dataFolder).filePath("mondrel.mdb")); }

// A number of the printed report as the French workstation writes it: "635,33", not "635.33".
QString shown(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }
QString plain(const QVariant& v) { return v.isNull() ? QString() : shown(v.toDouble()); }

// The rates of the company's VAT table (strparfac), as the article card takes them; a code
// that the table does not hold has no rate.
class Rates {
public:
    explicit Rates(const db::Database& d) : rates_(d) {}
    std::optional<double> of(const QString& code) const {
        if (code.isEmpty()) return std::nullopt;
        return rates_.codeRate(code);
    }

private:
    master::VatRates rates_;
};

QString missing_code(const QString& ref, const QString& code) {
    return QStringLiteral("article : ") + ref + QStringLiteral(" - LPP : ") + code + QStringLiteral(" inconnu dans la table");
}
QString unknown_vat(const QString& ref, const QString& code) {
    return QStringLiteral("article : ") + ref + QStringLiteral(" - code TVA « ") + code +
           QStringLiteral(" » inconnu dans la table des TVA : prix non modifié");
}

}  // namespace

QString vat_rates_text(const QString& dataFolder) {
    const db::Database d = lpp_mondrel(dataFolder);
    QStringList rates;
    QSet<QString> seen;  // of two rows of a code, the first counts, as in the check
    for (db::Recordset r = d.openRecordset(QStringLiteral("select par1_cde, par1_tx from strparfac order by par1_cde, rowid"));
         !r.eof(); r.moveNext()) {
        const QString code = r.value(0).toString();
        if (code.isEmpty() || seen.contains(code.toCaseFolded())) continue;
        seen.insert(code.toCaseFolded());
        rates << code + QLatin1Char('=') + QString::number(r.value(1).toDouble(), 'f', 2);
    }
    if (rates.isEmpty()) return QStringLiteral("Attention la table des TVA de la société est vide : aucun prix ne sera calculé");
    const QString last = rates.takeLast();
    return QStringLiteral("Attention le calcul se fait avec les taux de tva : ") +
           (rates.isEmpty() ? last : rates.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last);
}

LppCheck check_lpp_prices(const QString& dataFolder) {
    const db::Database d = lpp_mondrel(dataFolder);
    LppCheck c;
    Rates rates(d);
    // The tariff table and the codes rows, read once for the pass (the tool writes neither);
    // a code or a reference given twice is found in its first row, as a lookup would.
    std::map<QString, QVariant> tariffs;
    {
        db::Recordset t = d.openRecordset(QStringLiteral("select lpp_code, lpp_ttc from strlpp order by rowid"));
        for (; !t.eof(); t.moveNext()) tariffs.emplace(t.value(0).toString().toUpper(), t.value(1));
    }
    std::map<QString, QStringList> codeRows;
    {
        db::Recordset t = d.openRecordset(
            QStringLiteral("select lpp_ref, lpp_1, lpp_2, lpp_3, lpp_4, lpp_5 from strartlpp order by rowid"));
        for (; !t.eof(); t.moveNext()) {
            QStringList codes;
            for (int i = 1; i <= 5; ++i) codes << t.value(i).toString();
            codeRows.emplace(t.value(0).toString().toUpper(), codes);
        }
    }
    auto tariff_of = [&tariffs](const QString& code) -> std::optional<QVariant> {
        auto it = tariffs.find(code.toUpper());
        if (it == tariffs.end()) return std::nullopt;
        return it->second;
    };
    // The update of one article; false when its VAT code has no rate (reported).
    auto update = [&](qint64 rowid, const QString& ref, const QString& tva, double t, QStringList& report,
                      QStringList& updateLines) {
        const std::optional<double> r = rates.of(tva);
        if (!r) {
            report << unknown_vat(ref, tva);
            updateLines << unknown_vat(ref, tva);
            return;
        }
        c.updates.push_back({rowid, ref, t, price_before_vat(t, *r)});
    };

    db::Recordset single = d.openRecordset(QStringLiteral(
        "select rowid, art_ref, art_lpp, art_tva, art_ttc from strarticle where art_cat = 'L' and art_lpp <> "
        "'NSOUMIS' order by rowid"));
    // The pass writes nothing: the multi-code articles can be counted before the first pass.
    db::Recordset multi = d.openRecordset(QStringLiteral(
        "select rowid, art_ref, art_tva, art_ttc from strarticle where art_cat = 'M' and art_lpp = 'MULTI' order by rowid"));
    ui::Progress progress(QStringLiteral("Contrôle des tarifs LPP"), single.recordCount() + multi.recordCount());
    for (; !single.eof(); single.moveNext()) {
        const ui::Progress::Step counted(progress);
        const QString ref = single.text("art_ref"), code = single.text("art_lpp");
        if (code.isEmpty()) continue;
        const std::optional<QVariant> t = tariff_of(code);
        if (!t) {
            c.singleReport << missing_code(ref, code);
            c.singleUpdate << missing_code(ref, code);
            continue;
        }
        const QVariant ttc = single.value("art_ttc");
        if (t->isNull() || ttc.isNull() || t->toDouble() == ttc.toDouble()) continue;
        c.singleReport << QStringLiteral("article : ") + ref + QStringLiteral(" - LPP : ") + code +
                              QStringLiteral(" PV art ") + plain(ttc) + QStringLiteral(" LPP ") + plain(*t);
        update(single.value("rowid").toLongLong(), ref, single.text("art_tva"), t->toDouble(), c.singleReport,
               c.singleUpdate);
    }

    c.anyMulti = !multi.eof();
    for (; !multi.eof(); multi.moveNext()) {
        const ui::Progress::Step counted(progress);
        const QString ref = multi.text("art_ref");
        auto row = codeRows.find(ref.toUpper());
        if (row == codeRows.end()) {
            c.multiReport << QStringLiteral("article multi LPP : ") + ref + QStringLiteral(" n'a pas de codification d'enregistrée");
            c.multiUpdate << QStringLiteral("article multi LPP : ") + ref + QStringLiteral(" inconnu dans la table");
            continue;
        }
        double sum = 0;
        bool missing = false, noValue = false, anyCode = false;
        for (int i = 0; i < 5; ++i) {
            const QString code = row->second.at(i);
            if (code.isEmpty()) continue;
            anyCode = true;
            const std::optional<QVariant> t = tariff_of(code);
            if (!t) {
                missing = true;
                c.multiReport << missing_code(ref, code);
                c.multiUpdate << missing_code(ref, code);
                continue;
            }
            if (t->isNull()) noValue = true;
            sum += t->toDouble();
        }
        // A codes row without any code is no tariff of 0: reported, the prices kept.
        if (!anyCode) {
            const QString line = QStringLiteral("article multi LPP : ") + ref + QStringLiteral(" n'a pas de codification d'enregistrée");
            c.multiReport << line;
            c.multiUpdate << line;
            continue;
        }
        const QVariant ttc = multi.value("art_ttc");
        if (noValue || ttc.isNull() || sum == ttc.toDouble()) continue;
        c.multiReport << QStringLiteral("article : ") + ref + QStringLiteral(" - MULTI LPP PV art ") + plain(ttc) +
                             QStringLiteral(" LPP ") + shown(sum);
        if (!missing)
            update(multi.value("rowid").toLongLong(), ref, multi.text("art_tva"), sum, c.multiReport, c.multiUpdate);
    }
    return c;
}

void apply_price_updates(const QString& dataFolder, const std::vector<PriceUpdate>& updates) {
    if (updates.empty()) return;
    const db::Database d = lpp_mondrel(dataFolder);
    ui::Progress progress(QStringLiteral("Mise à jour des prix des articles"), static_cast<int>(updates.size()));
    db::in_transaction(d, [&] {
        for (const PriceUpdate& u : updates) {
            const ui::Progress::Step counted(progress);
            d.execute(QStringLiteral("update strarticle set art_ttc = ?, art_res = ?, art_pv1 = ? where rowid = ?"),
                      {u.tariff, u.tariff, u.beforeVat, u.rowid});
        }
    });
}

void print_report_lines(const QStringList& lines) {
    print::Printer& p = print::current_printer();
    double y = 200;
    for (const QString& text : lines) {
        if (text == QLatin1String("\f")) {
            p.newPage();
            y = 200;
            continue;
        }
        if (y > 12500) {
            p.newPage();
            y = 200;
        }
        y += 300;
        if (text.isEmpty()) continue;
        p.setCurrentX(0);
        p.setCurrentY(y);
        p.print(text);
    }
}

namespace {

bool printer_chosen(QWidget* owner) {
    choix_imprimante(owner, 0);
    if (current_error().number == 32755) {
        clear_error();
        return false;
    }
    print::Printer& p = print::current_printer();
    p.setFontBold(false);
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontSize(10);
    return true;
}

// Prints a run's lines as one document; a document without any line is not sent.
void print_document(const QStringList& lines, const QString& closing = QString()) {
    print::Printer& p = print::current_printer();
    try {
        print_report_lines(lines);
        if (!closing.isEmpty()) {
            // The closing line goes 300 twips below the last line, without the page test.
            double y = 200;
            for (const QString& t : lines) {
                if (t == QLatin1String("\f")) {
                    y = 200;
                    continue;
                }
                if (y > 12500) y = 200;
                y += 300;
            }
            p.setCurrentX(0);
            p.setCurrentY(y + 300);
            p.print(closing);
        }
        p.endDoc();
    } catch (...) {
        print::abandon_print_run(&p);
        throw;
    }
}

// The end of an update: its closing text and the articles it wrote (what it could not mend is
// on the printed report).
void show_updates(const QString& closing, const LppCheck& done) {
    ui::RunReport report(closing);
    report.wrote(QStringLiteral("strarticle (mondrel.mdb)"), static_cast<int>(done.updates.size()));
    ui::show_run_report(report);
}

}  // namespace

bool run_tariff_check(QWidget* owner, const ToolContext& ctx) {
    if (!printer_chosen(owner)) return false;
    ui::busy_pointer();
    const LppCheck report = check_lpp_prices(ctx.dataFolder);
    QStringList lines = report.singleReport;
    if (report.anyMulti) lines << QStringLiteral("\f");
    lines += report.multiReport;
    print_document(lines, QStringLiteral("Edition terminée"));
    ui::default_pointer();
    if (!ui::ask_yes_no(QStringLiteral("Voulez-vous modifier tous les articles concernés? "))) return true;
    ui::busy_pointer();
    // The articles are read again: the update works on the data of the moment of the answer.
    const LppCheck now = check_lpp_prices(ctx.dataFolder);
    apply_price_updates(ctx.dataFolder, now.updates);
    QStringList second = now.singleUpdate;
    if (now.anyMulti) second << QString();
    second += now.multiUpdate;
    if (!now.singleUpdate.isEmpty() || !now.multiUpdate.isEmpty()) print_document(second);
    ui::default_pointer();
    show_updates(QStringLiteral("Ok Termine"), now);
    return true;
}

bool run_tariff_update(QWidget* owner, const ToolContext& ctx) {
    if (!printer_chosen(owner)) return false;
    ui::busy_pointer();
    const LppCheck now = check_lpp_prices(ctx.dataFolder);
    apply_price_updates(ctx.dataFolder, now.updates);
    QStringList lines = now.singleUpdate;
    if (now.anyMulti) lines << QString();
    lines += now.multiUpdate;
    print_document(lines);
    ui::default_pointer();
    show_updates(QStringLiteral("Ok Termine - les tarifs LPP sont ceux appliquables au 1 mai 2019"), now);
    return true;
}

void load_lpp_2019(const ToolContext& ctx, const QString& file) {
    const QString mondrelPath = QDir(ctx.dataFolder).filePath(QStringLiteral("mondrel.mdb"));
    ui::busy_pointer();
    // The first load keeps the tariffs in force before it in a field of their own.
    data::upgrade_table(ctx.dataFolder, QStringLiteral("mondrel.mdb"), QStringLiteral("strlpp"));
    db::Database d = db::Database::open(mondrelPath);
    ui::default_pointer();
    if (const QString refusal = input_file_refusal(ctx.programFolder, file); !refusal.isEmpty()) {
        ui::inform(refusal);
        return;
    }
    if (!QFileInfo(file).isFile()) {
        ui::inform(QStringLiteral("le fichier : ") + file + QStringLiteral(" n'existe pas.. veuillez rectifier et relancer .."));
        return;
    }
    const data::TakenFile text = data::read_taken_file(file, 2);
    if (!text.ok()) {
        ui::inform(text.error + (text.empty ? data::kNothingTaken : QStringLiteral(" : aucun tarif n'a été modifié.")));
        return;
    }
    ui::busy_pointer();
    // The tariff table is read once, each code standing for the first row that a lookup by it
    // finds; each row the file changes is written once, with the tariff of the code's last line.
    struct Tariff {
        qint64 rowid;
        QVariant value;
    };
    QHash<QString, Tariff> tariffs;
    d.forEachRow(QStringLiteral("select rowid, lpp_code, lpp_ttc from strlpp order by rowid"), {},
                 [&](const QStringList&, const QVariantList& v) {
                     const QString key = db::nocase_key(v.at(1).toString());
                     if (!tariffs.contains(key)) tariffs.insert(key, {v.at(0).toLongLong(), v.at(2)});
                 });
    std::vector<std::pair<qint64, double>> writes;
    QHash<qint64, size_t> writeOf;  // rowid -> its entry in writes
    QHash<qint64, int> lineOfWrite;  // rowid -> the line that gives its tariff
    ui::RunReport report(QStringLiteral("Maj de la table des LPP OK,"));
    std::optional<ui::Progress> progress(std::in_place, QStringLiteral("Chargement des tarifs LPP"),
                                         static_cast<int>(text.lines.size()));
    bool firstData = true;
    for (int i = 0; i < text.lines.size(); ++i) {
        const ui::Progress::Step counted(*progress);
        // A line that gives no code and tariff (empty, separators only, without ";") is named, so
        // that its tariff is not taken for loaded.
        if (const QString passed = data::passed_over_line(file, i + 1, text.lines.at(i), 2); !passed.isEmpty()) {
            report.skip(passed);
            continue;
        }
        const std::optional<CodeTariff> ct = code_tariff(text.lines.at(i));
        if (!ct) continue;
        const bool first = std::exchange(firstData, false);
        // The tariff is the field after the code, with either decimal mark ("180,50");
        // whatever follows it on the line is not read.
        const QString tariffText = ct->rest.section(QLatin1Char(';'), 0, 0).trimmed();
        const std::optional<double> tariff = ui::parse_number(tariffText);
        // A first line of column titles is the file's header, whatever its first column holds.
        if (!tariff && first && is_column_title(tariffText) && !tariffs.contains(db::nocase_key(ct->code))) {
            report.header(data::file_line_head(file, i + 1) + data::titles_line_passed(text.lines.at(i)));
            continue;
        }
        // The line is known by its code first: a code the table does not hold passes the line
        // over, whatever its other fields hold.
        const auto known = tariffs.constFind(db::nocase_key(ct->code));
        if (known == tariffs.constEnd()) {
            report.skip(data::file_line_head(file, i + 1) + QStringLiteral("LPP inconnu : ") + ct->code);
            continue;
        }
        const auto head = [&] { return data::file_line_head(file, i + 1) + QStringLiteral("code « %1 » : ").arg(ct->code); };
        if (const std::optional<QChar> ch = data::control_character(text.lines.at(i))) {
            report.refuse(head() + data::control_character_name(*ch));
            continue;
        }
        if (!tariff && first && is_column_title(tariffText)) {
            report.header(data::file_line_head(file, i + 1) + data::titles_line_passed(text.lines.at(i)));
            continue;
        }
        if (!tariff || *tariff < 0) {
            report.refuse(head() + (tariff ? QStringLiteral("le tarif « %1 » est négatif").arg(tariffText)
                                         : QStringLiteral("le tarif « %1 » n'est pas un nombre").arg(tariffText)));
            continue;
        }
        const qint64 rowid = known.value().rowid;
        const auto at = writeOf.constFind(rowid);
        if (at != writeOf.constEnd()) {
            // The code's last line gives its tariff: the earlier one is named as passed over.
            const int earlier = lineOfWrite.value(rowid);
            report.skip(data::file_line_head(file, earlier) +
                        QStringLiteral("code « %1 » : tarif remplacé par celui de la ligne %2, qui donne le même code")
                            .arg(ct->code)
                            .arg(i + 1));
            writes[at.value()].second = *tariff;
            lineOfWrite.insert(rowid, i + 1);
        } else {
            lineOfWrite.insert(rowid, i + 1);
            writeOf.insert(rowid, writes.size());
            writes.emplace_back(rowid, *tariff);
        }
    }
    progress.reset();
    ui::default_pointer();
    if (report.anyRefused()) {
        report.setClosing(QStringLiteral("Aucun tarif n'a été modifié : des lignes du fichier sont refusées. Corrigez-les et "
                                         "relancez."));
        ui::show_run_report(report);
        return;
    }
    // A tariff the table already holds is not written again.
    QHash<qint64, QVariant> stored;
    for (const Tariff& t : std::as_const(tariffs)) stored.insert(t.rowid, t.value);
    int written = 0;
    db::in_transaction(d, [&] {
        const db::Statement update = d.prepare(QStringLiteral("update strlpp set lpp_ttc = ? where rowid = ?"));
        for (const auto& [rowid, value] : writes) {
            const QVariant before = stored.value(rowid);
            if (!before.isNull() && before.typeId() != QMetaType::QString && before.toDouble() == value) continue;
            update.execute({value, rowid});
            ++written;
        }
    });
    report.wrote(QStringLiteral("strlpp (mondrel.mdb)"), written);
    ui::show_run_report(report);
}

}  // namespace kv::tools
