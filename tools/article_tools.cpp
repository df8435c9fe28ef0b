#include "tools/article_tools.h"

#include "data/csv.h"
#include "data/schema.h"
#include "data/text_file.h"
#include "platform/db/db.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/progress.h"
#include "platform/ui/run_report.h"
#include "master/vat_rule.h"
#include "shell/QV_variable.h"
#include "tools/tool_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kv::tools {
namespace {

db::Database open_in(const QString& folder, const char* file) {
    return db::Database::open(QDir(folder).filePath(QString::fromLatin1(file)));
}

data::csv::Cell number_cell(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return data::csv::Cell();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? data::csv::Cell::number(d) : data::csv::Cell(v.toString());
}

data::csv::Row header_of(const QString& line) {
    data::csv::Row h;
    for (const QString& s : line.split(QLatin1Char(','))) h.emplace_back(s);
    return h;
}

QVariant money(const QVariant& v, int decimals = 2) {
    if (!v.isValid() || v.isNull()) return {};
    return ui::round_half_away(v.toDouble(), decimals);
}

QString missing_article(const QString& reference) {
    return QStringLiteral("l article ") + reference + QStringLiteral(" n'existe pas ");
}

QString reference_named(const QString& reference) {
    return QStringLiteral("référence « %1 » : ").arg(reference.trimmed());
}

QString unknown_vat_code(const QString& code) {
    return QStringLiteral("le code TVA « %1 » n'est pas dans la table des TVA de la société").arg(code);
}

int article_field_size(const char* name) {
    const db::TableDef* t = data::registry().table(QStringLiteral("mondrel.mdb"), QStringLiteral("strarticle"));
    const db::FieldDef* f = t ? t->field(QString::fromLatin1(name)) : nullptr;
    return f ? f->size : 0;
}

// The articles read once, for a file whose lines each name one: the first row of each
// reference (in insertion order, as a lookup "where art_ref = ?" finds it), its rowid then the
// fields asked for, keyed by nocase_key of the reference.
QHash<QString, QVariantList> articles_by_reference(const db::Database& m, const QString& fields) {
    QHash<QString, QVariantList> out;
    m.forEachRow(QStringLiteral("select art_ref, rowid, %1 from strarticle order by rowid").arg(fields), {},
                 [&](const QStringList&, const QVariantList& v) {
                     const QString key = db::nocase_key(v.at(0).toString());
                     if (!out.contains(key)) out.insert(key, v.mid(1));
                 });
    return out;
}

const QString kArticles = QStringLiteral("strarticle (mondrel.mdb)");
const QString kNothingChanged =
    QStringLiteral("Aucune modification n'a été faite : des lignes du fichier sont refusées. Corrigez-les et relancez.");

}  // namespace

std::optional<QStringList> read_input_file(const QString& path, int fields) {
    if (const QString refusal = input_file_refusal(gv().chemin_app, path); !refusal.isEmpty()) {
        ui::inform(refusal);
        return std::nullopt;
    }
    if (!QFileInfo(path).isFile()) {
        ui::inform(QStringLiteral("le fichier : ") + path +
                   QStringLiteral(" n'existe pas.. veuillez rectifier et relancer .."));
        return std::nullopt;
    }
    data::TakenFile file = data::read_taken_file(path, fields);
    if (!file.ok()) {
        ui::inform(file.error + (file.empty ? data::kNothingTaken : QStringLiteral(" : aucune mise à jour n'a été faite.")));
        return std::nullopt;
    }
    return std::move(file.lines);
}

// ---- tool 03 ----------------------------------------------------------------------------

QString export_catalogue(const ToolContext& ctx, const QDate& day, QString* error, int* recomputed) {
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    const QString path =
        QDir(ctx.dataFolder).filePath(QStringLiteral("CATALOGUE") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv"));
    struct Change {
        qint64 rowid;
        double rate, price;
    };
    std::vector<Change> changes;
    std::vector<data::csv::Row> rows;
    db::Recordset art = m.openRecordset(QStringLiteral("select art_ref, art_pv1, art_li1 from strarticle order by art_ref, rowid"));
    ui::Progress progress(QStringLiteral("Extraction du catalogue d'achat"), art.recordCount());
    for (; !art.eof(); art.moveNext()) {
        const ui::Progress::Step counted(progress);
        const QString ref = art.text("art_ref");
        const QVariant pv = art.value("art_pv1");
        db::Recordset cat = f.openRecordset(
            QStringLiteral("select rowid, fouach_fou, fouach_nom, fouach_code, fouach_fam, fouach_pa, fouach_taux, "
                           "fouach_pv from strfouach where fouach_ref = ? order by fouach_fou, fouach_ref, rowid"),
            {ref});
        if (cat.eof()) {
            data::csv::Row r{ref, number_cell(pv)};
            for (int i = 0; i < 7; ++i) r.emplace_back();
            rows.push_back(std::move(r));
            continue;
        }
        for (; !cat.eof(); cat.moveNext()) {
            QVariant rate = cat.value("fouach_taux"), price = cat.value("fouach_pv");
            const QVariant pa = cat.value("fouach_pa");
            if (!pa.isNull() && !pv.isNull() && pv.toDouble() != 0) {
                // A rate of exactly 1.00 % is a real discount: it is kept as computed.
                const double r = discount_rate(pv.toDouble(), pa.toDouble());
                const double p = ui::round_half_away(pv.toDouble(), 2);
                changes.push_back({cat.value("rowid").toLongLong(), r, p});
                rate = r;
                price = p;
            }
            rows.push_back({ref, number_cell(pv), cat.text("fouach_fou"), cat.text("fouach_nom"), cat.text("fouach_code"),
                            cat.text("fouach_fam"), number_cell(pa), number_cell(rate), number_cell(price),
                            art.text("art_li1")});
        }
    }
    if (recomputed) *recomputed = static_cast<int>(changes.size());
    db::in_transaction(f, [&] {
        for (const Change& c : changes)
            f.execute(QStringLiteral("update strfouach set fouach_taux = ?, fouach_pv = ? where rowid = ?"),
                      {c.rate, c.price, c.rowid});
    });
    const data::csv::Row header = header_of(QStringLiteral(
        "ref_article,PV art,code_fournisseur,nom_fournisseur,ref_fournisseur,famille,prix_achat,remise,prix_vente,libelle_article"));
    if (!data::csv::write_file(path, header, rows, {}, error)) return {};
    return path;
}

int catalogue_rows_to_recompute(const ToolContext& ctx) {
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    int n = 0;
    for (db::Recordset art = m.openRecordset(QStringLiteral("select art_ref, art_pv1 from strarticle order by art_ref, rowid"));
         !art.eof(); art.moveNext()) {
        if (art.value("art_pv1").isNull() || art.value("art_pv1").toDouble() == 0) continue;
        n += f.scalar(QStringLiteral("select count(*) from strfouach where fouach_ref = ? and fouach_pa is not null"),
                      {art.text("art_ref")})
                 .toInt();
    }
    return n;
}

// ---- tool 04 ----------------------------------------------------------------------------

QString export_duplicates(const ToolContext& ctx, const QDate& day, QString* error) {
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const QString path = QDir(ctx.dataFolder).filePath(QStringLiteral("doublons_articles_") +
                                                       day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv"));
    std::vector<data::csv::Row> rows;
    db::Recordset art = m.openRecordset(
        QStringLiteral("select art_ref, art_li1, art_pv1, art_fam, art_fou from strarticle order by art_ref, rowid"));
    ui::Progress progress(QStringLiteral("Extraction des articles"), art.recordCount());
    for (; !art.eof(); art.moveNext()) {
        const ui::Progress::Step counted(progress);
        rows.push_back({art.text("art_ref"), duplicate_key(art.text("art_ref")), art.text("art_li1"),
                        number_cell(art.value("art_pv1")), art.text("art_fam"), art.text("art_fou")});
    }
    const data::csv::Row header =
        header_of(QStringLiteral("ref_article,recherche_doublon,libelle_article,PV art,famille,code fournisseur"));
    if (!data::csv::write_file(path, header, rows, {}, error)) return {};
    return path;
}

bool show_export(const QString& path, const std::pair<QString, int>& written) {
    ui::inform(kv::file_done_message(path));
    QString error;
    if (!spreadsheet::open_in_spreadsheet(path, &error)) {
        ui::inform(QStringLiteral("Acces Excel impossible \r\n") + error);
        return false;
    }
    ui::RunReport report(QStringLiteral("Ok Termine"));
    if (!written.first.isEmpty()) report.wrote(written.first, written.second);
    ui::show_run_report(report);
    return true;
}

// ---- tool 05 ----------------------------------------------------------------------------

bool update_labels(const ToolContext& ctx, const QString& path) {
    const std::optional<QStringList> lines = read_input_file(path, 3);
    if (!lines) return false;
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const QHash<QString, QVariantList> articles = articles_by_reference(m, QStringLiteral("art_ref"));
    struct Write {
        qint64 rowid;
        QString li1, li2;
    };
    // One write per article: a label given again by a later line replaces the earlier one.
    std::vector<Write> writes;
    QHash<qint64, size_t> writeOf;
    ui::RunReport report(QStringLiteral("Ok Termine"));
    std::optional<ui::Progress> progress(std::in_place, QStringLiteral("Mise à jour des libellés articles"),
                                         static_cast<int>(lines->size()));
    bool firstLine = true;
    for (int i = 0; i < lines->size(); ++i) {
        const ui::Progress::Step counted(*progress);
        const QString& line = lines->at(i);
        if (const QString passed = data::passed_over_line(path, i + 1, line, 3); !passed.isEmpty()) {
            report.skip(passed);
            continue;
        }
        const auto head = [&] { return data::file_line_head(path, i + 1); };
        const QStringList c = semicolon_columns(line, 3);
        const bool first = std::exchange(firstLine, false);
        // The reference first: a line of an unknown one (a header line among them) is passed
        // over whatever its other columns hold.
        const auto found = articles.constFind(db::nocase_key(c.at(0).trimmed()));
        if (found == articles.constEnd()) {
            // A first line whose reference reads as a title (words: no digit, and a small letter
            // or a space, which references do not hold) is the line of column titles.
            static const QRegularExpression titleWords(QStringLiteral("^[^0-9]*([a-zà-ÿ]|\\S\\s+\\S)[^0-9]*$"));
            if (first && is_column_title(c.at(0)) && titleWords.match(c.at(0).trimmed()).hasMatch())
                report.header(head() + data::titles_line_passed(line));
            else report.skip(head() + missing_article(c.at(0)));
            continue;
        }
        if (const QString refused = data::refused_character(line); !refused.isEmpty()) {
            report.refuse(head() + reference_named(c.at(0)) + refused);
            continue;
        }
        if (c.at(1).trimmed().size() > 40 || c.at(2).trimmed().size() > 40) {
            report.skip(head() + QStringLiteral("le libellé est trop long -- référence : ") + c.at(0) +
                        QStringLiteral(" - mise à jour non effectuée"));
            continue;
        }
        if (c.at(1).trimmed().isEmpty() && c.at(2).trimmed().isEmpty()) {
            report.skip(head() + QStringLiteral("aucun libellé donné -- référence : ") + c.at(0) +
                        QStringLiteral(" - mise à jour non effectuée"));
            continue;
        }
        const qint64 rowid = found.value().at(0).toLongLong();
        auto at = writeOf.constFind(rowid);
        if (at == writeOf.constEnd()) {
            at = writeOf.insert(rowid, writes.size());
            writes.push_back({rowid, QString(), QString()});
        }
        Write& w = writes[at.value()];
        if (!c.at(1).trimmed().isEmpty()) w.li1 = c.at(1).trimmed();
        if (!c.at(2).trimmed().isEmpty()) w.li2 = c.at(2).trimmed();
    }
    progress.reset();
    if (report.anyRefused()) {
        report.setClosing(kNothingChanged);
        ui::show_run_report(report);
        return false;
    }
    db::in_transaction(m, [&] {
        const db::Statement both = m.prepare(QStringLiteral("update strarticle set art_li1 = ?, art_li2 = ? where rowid = ?"));
        const db::Statement first = m.prepare(QStringLiteral("update strarticle set art_li1 = ? where rowid = ?"));
        const db::Statement second = m.prepare(QStringLiteral("update strarticle set art_li2 = ? where rowid = ?"));
        for (const Write& w : writes) {
            if (!w.li1.isEmpty() && !w.li2.isEmpty()) both.execute({w.li1, w.li2, w.rowid});
            else if (!w.li1.isEmpty()) first.execute({w.li1, w.rowid});
            else second.execute({w.li2, w.rowid});
        }
    });
    report.wrote(kArticles, static_cast<int>(writes.size()));
    ui::show_run_report(report);
    return true;
}

// ---- tool 10 ----------------------------------------------------------------------------

bool update_article_data(const ToolContext& ctx, const QString& path) {
    const std::optional<QStringList> lines = read_input_file(path, 8);
    if (!lines) return false;
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const master::VatRates rates(m);
    const QHash<QString, QVariantList> articles = articles_by_reference(m, QStringLiteral("art_lpp"));
    const int labelSize = article_field_size("art_li1"), familySize = article_field_size("art_fam");
    struct Write {
        qint64 rowid;
        QVariantList values;
        bool prices;
        QVariantList priceValues;
    };
    std::vector<Write> writes;
    QHash<qint64, size_t> writeOf;  // rowid -> its entry in writes
    ui::RunReport report(QStringLiteral("maj P Achat ok"));
    std::optional<ui::Progress> progress(std::in_place, QStringLiteral("Mise à jour des articles"),
                                         static_cast<int>(std::max<qsizetype>(0, lines->size() - 1)));
    // The first line holds the column titles: never integrated, it is named in the report.
    if (!lines->isEmpty() && !lines->first().trimmed().isEmpty()) report.header(data::header_line_passed(path, lines->first()));
    for (int i = 1; i < lines->size(); ++i) {
        const ui::Progress::Step counted(*progress);
        const QString& line = lines->at(i);
        if (const QString passed = data::passed_over_line(path, i + 1, line, 8); !passed.isEmpty()) {
            report.skip(passed);
            continue;
        }
        const QString head = data::file_line_head(path, i + 1);
        const QStringList c = semicolon_columns(line, 8);
        const QString named = head + reference_named(c.at(0));
        // The reference first, as for every file read: an unknown one is passed over.
        auto a = articles.constFind(db::nocase_key(c.at(0).trimmed()));
        if (a == articles.constEnd()) a = articles.constFind(db::nocase_key(c.at(0)));
        if (a == articles.constEnd()) {
            report.skip(head + missing_article(c.at(0)));
            continue;
        }
        if (const QString refused = data::refused_character(line); !refused.isEmpty()) {
            report.refuse(named + refused);
            continue;
        }
        // The price is the purchase price and, for the articles without tariff, the sale price:
        // a line without a readable price, or with a negative one, gives neither.
        const QString priceText = c.at(4).trimmed();
        const std::optional<double> price = ui::parse_number(priceText);
        if (!price || *price < 0) {
            report.refuse(named + (price ? QStringLiteral("le prix « %1 » est négatif").arg(priceText)
                                         : QStringLiteral("le prix « %1 » n'est pas un nombre").arg(priceText)));
            continue;
        }
        if (labelSize > 0 && c.at(1).trimmed().size() > labelSize) {
            report.refuse(named + QStringLiteral("le libellé a plus de %1 caractères").arg(labelSize));
            continue;
        }
        if (familySize > 0 && c.at(2).trimmed().size() > familySize) {
            report.refuse(named + QStringLiteral("la famille « %1 » a plus de %2 caractères").arg(c.at(2).trimmed()).arg(familySize));
            continue;
        }
        const double amount = ui::round_half_away(*price, 2);
        Write w{a.value().at(0).toLongLong(),
                {c.at(1).trimmed(), c.at(2).trimmed(), amount,
                 QString(c.at(5) == QLatin1String("oui") ? QStringLiteral("O") : QStringLiteral("N")),
                 QString(c.at(6) == QLatin1String("oui") ? QStringLiteral("O") : QStringLiteral("N"))},
                false,
                {}};
        if (a.value().at(1).toString() == QLatin1String("NSOUMIS")) {
            // The rate of the company's VAT table, as the article card prices it.
            const QString tva = c.at(3).trimmed();
            const std::optional<double> rate = rates.codeRate(tva);
            if (!rate) {
                report.refuse(named + unknown_vat_code(tva));
                continue;
            }
            w.prices = true;
            w.priceValues = {tva, amount, ui::round_half_away(*price * (100.0 + *rate) / 100.0, 2),
                             ui::round_half_away(*price * (100.0 + *rate) / 100.0, 2)};
        }
        // A later line of the same article replaces what an earlier one gave it.
        if (const auto at = writeOf.constFind(w.rowid); at != writeOf.constEnd()) {
            writes[at.value()] = std::move(w);
        } else {
            writeOf.insert(w.rowid, writes.size());
            writes.push_back(std::move(w));
        }
    }
    progress.reset();
    if (report.anyRefused()) {
        report.setClosing(kNothingChanged);
        ui::show_run_report(report);
        return false;
    }
    db::in_transaction(m, [&] {
        const db::Statement data = m.prepare(QStringLiteral(
            "update strarticle set art_li1 = ?, art_fam = ?, art_dpa = ?, art_dispo_vte = ?, art_dispo_ach = ? where rowid = ?"));
        const db::Statement withPrices = m.prepare(QStringLiteral(
            "update strarticle set art_li1 = ?, art_fam = ?, art_dpa = ?, art_dispo_vte = ?, art_dispo_ach = ?, art_tva = ?, "
            "art_pv1 = ?, art_ttc = ?, art_res = ? where rowid = ?"));
        for (const Write& w : writes) {
            if (w.prices) withPrices.execute(w.values + w.priceValues + QVariantList{w.rowid});
            else data.execute(w.values + QVariantList{w.rowid});
        }
    });
    report.wrote(kArticles, static_cast<int>(writes.size()));
    ui::show_run_report(report);
    return true;
}

// ---- tool 11 ----------------------------------------------------------------------------

CatalogueRebuild rebuild_catalogue(const ToolContext& ctx, bool write) {
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    CatalogueRebuild out;
    db::Recordset art = m.openRecordset(
        QStringLiteral("select art_ref, art_fou, art_rfou, art_pam from strarticle order by rowid"));
    std::optional<ui::Progress> progress(std::in_place, write ? QStringLiteral("Regénération du catalogue d'achat")
                                                              : QStringLiteral("Lecture du catalogue d'achat"),
                                         art.recordCount());
    auto work = [&] {
        for (; !art.eof(); art.moveNext()) {
            const ui::Progress::Step counted(*progress);
            const QString ref = art.text("art_ref"), fou = art.text("art_fou");
            if (fou.isEmpty()) continue;
            const QString name =
                m.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ? order by rowid limit 1"), {fou}).toString();
            // An article without an average price has no price to give: a price of 0 or none
            // never replaces the catalogue's purchase price.
            const QVariant pa = money(art.value("art_pam"), 3);
            const bool price = !pa.isNull() && pa.toDouble() > 0;
            const QVariant code = art.value("art_rfou");
            db::Recordset rows = f.openRecordset(
                QStringLiteral("select rowid, fouach_pa from strfouach where fouach_fou = ? and fouach_ref = ? order by rowid"),
                {fou, ref});
            if (rows.eof()) {
                ++out.created;
                if (write)
                    f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_pa, fouach_code) "
                                             "values (?, ?, ?, ?, ?)"),
                              {ref, fou, name, price ? pa : QVariant(), code});
                continue;
            }
            const qint64 keep = rows.value(0).toLongLong();
            const QVariant before = rows.value(1);
            ++out.rewritten;
            if (price && (before.isNull() || ui::round_half_away(before.toDouble(), 3) != pa.toDouble())) ++out.pricesReplaced;
            if (!price && !before.isNull() && before.toDouble() != 0) ++out.pricesKept;
            for (rows.moveNext(); !rows.eof(); rows.moveNext()) ++out.duplicates;
            if (!write) continue;
            f.execute(QStringLiteral("delete from strfouach where fouach_fou = ? and fouach_ref = ? and rowid <> ?"),
                      {fou, ref, keep});
            if (price)
                f.execute(QStringLiteral("update strfouach set fouach_ref = ?, fouach_fou = ?, fouach_nom = ?, fouach_pa = ?, "
                                         "fouach_code = ? where rowid = ?"),
                          {ref, fou, name, pa, code, keep});
            else
                f.execute(QStringLiteral("update strfouach set fouach_ref = ?, fouach_fou = ?, fouach_nom = ?, fouach_code = ? "
                                         "where rowid = ?"),
                          {ref, fou, name, code, keep});
        }
    };
    if (write) db::in_transaction(f, work);
    else work();
    progress.reset();
    if (write) {
        ui::RunReport report(QStringLiteral("Ok Termine"));
        report.wrote(QStringLiteral("strfouach (fouach.mdb), lignes réécrites"), out.rewritten);
        report.wrote(QStringLiteral("strfouach (fouach.mdb), lignes créées"), out.created);
        report.wrote(QStringLiteral("strfouach (fouach.mdb), doublons supprimés"), out.duplicates);
        ui::show_run_report(report);
    }
    return out;
}

QString rebuild_question(const CatalogueRebuild& r) {
    return QStringLiteral("Le catalogue d'achat (strfouach de fouach.mdb) va être regénéré à partir des fiches articles : "
                          "une ligne par article et fournisseur, les doublons supprimés.\n"
                          "%1 ligne(s) réécrite(s), dont %2 prix d'achat remplacé(s) par le prix moyen de l'article ; "
                          "%3 prix d'achat gardé(s), l'article n'ayant pas de prix moyen ; %4 ligne(s) créée(s) ; "
                          "%5 doublon(s) supprimé(s).\nVoulez-vous continuer ?")
        .arg(r.rewritten)
        .arg(r.pricesReplaced)
        .arg(r.pricesKept)
        .arg(r.created)
        .arg(r.duplicates);
}

// ---- tools 20 and 21 --------------------------------------------------------------------

bool purchase_prices_from_file(const ToolContext& ctx, const QString& path) {
    const std::optional<QStringList> lines = read_input_file(path, 2);
    if (!lines) return false;
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    const QString supplier = QStringLiteral("000041");
    const QString supplierName = discount_supplier_name(ctx.programFolder);
    // The rows are written for a supplier fixed in the tool: it must be one of the company's.
    if (m.scalar(QStringLiteral("select count(*) from strfournis where fou_cod = ?"), {supplier}).toInt() == 0) {
        ui::inform(QStringLiteral("Le fournisseur %1 n'existe pas dans la société : aucune modification n'a été faite.")
                       .arg(supplier));
        return false;
    }
    // The articles and the supplier's catalogue rows are read once, each key standing for the
    // first row that a lookup by it finds, so that a file of any length costs one read of each
    // table and one write per row it changes.
    const QHash<QString, QVariantList> articles = articles_by_reference(m, QStringLiteral("art_rfou, art_pv1"));
    struct Row {
        qint64 rowid;
        QVariant pv, rate, pa, mark;
    };
    QHash<QString, Row> rows;
    f.forEachRow(QStringLiteral("select rowid, fouach_ref, fouach_pv, fouach_taux, fouach_pa, top_maj from strfouach "
                                "where fouach_fou = ? order by rowid"),
                 {supplier}, [&](const QStringList&, const QVariantList& v) {
                     const QString key = db::nocase_key(v.at(1).toString());
                     if (!rows.contains(key)) rows.insert(key, {v.at(0).toLongLong(), v.at(2), v.at(3), v.at(4), v.at(5)});
                 });
    auto article = [&articles](const QString& ref) -> const QVariantList* {
        const auto it = articles.constFind(db::nocase_key(ref.trimmed()));
        return it == articles.constEnd() ? nullptr : &it.value();
    };
    // What each catalogue row receives: the last line of its supplier reference decides, as
    // when every line was written in turn.
    struct Write {
        QString code;
        QVariant pv;
        double rate;
    };
    std::vector<Write> writes;
    QHash<QString, size_t> writeOf;  // supplier reference key -> its entry in writes
    ui::RunReport report(QStringLiteral("Ok Termine"));
    std::optional<ui::Progress> progress(std::in_place, QStringLiteral("Mise à jour des prix d'achat"),
                                         static_cast<int>(lines->size()));
    bool firstData = true;
    for (int i = 0; i < lines->size(); ++i) {
        const ui::Progress::Step counted(*progress);
        if (const QString passed = data::passed_over_line(path, i + 1, lines->at(i), 2); !passed.isEmpty()) {
            report.skip(passed);
            continue;
        }
        const std::optional<ReferenceRate> rr = reference_rate(lines->at(i));
        if (!rr) continue;
        const bool first = std::exchange(firstData, false);
        const auto head = [&] { return data::file_line_head(path, i + 1); };
        // The line is known by its reference first: an article the company does not carry
        // passes the line over, whatever its other fields hold.
        const QVariantList* a = article(rr->reference);
        if (!a) a = article(QStringLiteral("0") + rr->reference);
        // A first line of column titles is the file's header, whatever its first column holds.
        if (!a && first && !ui::parse_number(rr->rate.trimmed()) && is_column_title(rr->rate)) {
            report.header(head() + data::titles_line_passed(lines->at(i)));
            continue;
        }
        if (!a) {
            // Named as the file gives it, the lookup with a leading zero said beside.
            report.skip(head() + missing_article(rr->reference) + QStringLiteral("(ni 0%1) ").arg(rr->reference));
            continue;
        }
        const auto named = [&] { return head() + reference_named(rr->reference); };
        if (const std::optional<QChar> ch = data::control_character(lines->at(i))) {
            report.refuse(named() + data::control_character_name(*ch));
            continue;
        }
        // A discount is a rate of 0 to 100 %: beyond, the purchase price would be negative.
        const std::optional<double> rate = ui::parse_number(rr->rate.trimmed());
        if (!rate && first && is_column_title(rr->rate)) {
            report.header(head() + data::titles_line_passed(lines->at(i)));
            continue;
        }
        if (!rate || *rate < 0 || *rate > 100) {
            report.refuse(named() + (rate ? QStringLiteral("le taux de remise « %1 » n'est pas compris entre 0 et 100").arg(rr->rate)
                                        : QStringLiteral("le taux de remise « %1 » n'est pas un nombre").arg(rr->rate)));
            continue;
        }
        const Write w{a->at(1).toString(), money(a->at(2)), *rate};
        const QString key = db::nocase_key(w.code);
        const auto at = writeOf.constFind(key);
        if (at != writeOf.constEnd()) {
            // The row keeps the reference it was first named by (as a row created by that line would).
            writes[at.value()].pv = w.pv;
            writes[at.value()].rate = w.rate;
        } else {
            writeOf.insert(key, writes.size());
            writes.push_back(w);
        }
    }
    progress.reset();
    if (report.anyRefused()) {
        report.setClosing(kNothingChanged);
        ui::show_run_report(report);
        return false;
    }
    int updated = 0, created = 0;
    const auto same = [](const QVariant& stored, const QVariant& value) {
        if (stored.isNull() || value.isNull()) return stored.isNull() && value.isNull();
        bool ok = false;
        const double d = stored.toDouble(&ok);
        return ok && stored.typeId() != QMetaType::QString && d == value.toDouble();
    };
    db::in_transaction(f, [&] {
        const db::Statement update = f.prepare(QStringLiteral(
            "update strfouach set fouach_pv = ?, fouach_taux = ?, fouach_pa = ?, top_maj = '1' where rowid = ?"));
        const db::Statement insert = f.prepare(QStringLiteral(
            "insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_code, fouach_fam, fouach_pv, fouach_taux, "
            "fouach_pa, top_maj) values (?, ?, ?, ?, '', ?, ?, ?, '1')"));
        for (const Write& w : writes) {
            const QVariant pa = w.pv.isNull() ? QVariant() : QVariant(purchase_price(w.pv.toDouble(), w.rate));
            const auto row = rows.constFind(db::nocase_key(w.code));
            if (row == rows.constEnd()) {
                insert.execute({w.code, supplier, supplierName, w.code, w.pv, w.rate, pa});
                ++created;
                continue;
            }
            // A row that already holds these values is left as it is.
            const Row& r = row.value();
            if (same(r.pv, w.pv) && same(r.rate, w.rate) && same(r.pa, pa) && r.mark.toString() == QLatin1String("1"))
                continue;
            update.execute({w.pv, w.rate, pa, r.rowid});
            ++updated;
        }
    });
    report.wrote(QStringLiteral("strfouach (fouach.mdb), lignes mises à jour"), updated);
    report.wrote(QStringLiteral("strfouach (fouach.mdb), lignes créées"), created);
    ui::show_run_report(report);
    return true;
}

void purchase_prices_from_sale_prices(const ToolContext& ctx) {
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    db::Recordset rows = f.openRecordset(
        QStringLiteral("select rowid, fouach_ref, fouach_taux from strfouach where fouach_fou = '000016' order by rowid"));
    ui::RunReport report(QStringLiteral("Ok Termine"));
    int written = 0;
    std::optional<ui::Progress> progress(std::in_place, QStringLiteral("Recalcul des prix d'achat"), rows.recordCount());
    db::in_transaction(f, [&] {
        for (; !rows.eof(); rows.moveNext()) {
            const ui::Progress::Step counted(*progress);
            db::Recordset a = m.openRecordset(
                QStringLiteral("select art_pv1 from strarticle where art_ref = ? order by rowid limit 1"), {rows.text("fouach_ref")});
            if (a.eof()) continue;
            const QVariant pv = money(a.value("art_pv1"));
            const QVariant stored = rows.value("fouach_taux");
            if (stored.isNull()) {
                f.execute(QStringLiteral("update strfouach set fouach_pv = ? where rowid = ?"),
                          {pv, rows.value("rowid")});
                ++written;
                continue;
            }
            // A rate stored as text is read with either decimal mark ("12,5" is 12.5).
            const std::optional<double> rate = ui::parse_number(stored.toString());
            if (!rate || *rate < 0 || *rate > 100) {
                report.skip(QStringLiteral("Référence « %1 » : le taux de remise « %2 » n'est pas un taux de 0 à 100, ligne "
                                           "laissée telle quelle")
                                .arg(rows.text("fouach_ref"), stored.toString()));
                continue;
            }
            const QVariant pa = pv.isNull() ? QVariant() : QVariant(purchase_price(pv.toDouble(), *rate));
            f.execute(QStringLiteral("update strfouach set fouach_pv = ?, fouach_pa = ? where rowid = ?"),
                      {pv, pa, rows.value("rowid")});
            ++written;
        }
    });
    progress.reset();
    report.wrote(QStringLiteral("strfouach (fouach.mdb)"), written);
    ui::show_run_report(report);
}

}  // namespace kv::tools
