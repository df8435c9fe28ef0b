#include "tools/article_tools.h"

#include "data/csv.h"
#include "data/text_file.h"
#include "platform/db/db.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/progress.h"
#include "shell/QV_variable.h"
#include "tools/tool_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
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

}  // namespace

std::optional<QStringList> read_input_file(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        ui::inform(QStringLiteral("le fichier : ") + path +
                   QStringLiteral(" n'existe pas.. veuillez rectifier et relancer .."));
        return std::nullopt;
    }
    const data::TextLines text = data::decode_text_lines(f.readAll(), path);
    if (!text.error.isEmpty()) {
        ui::inform(text.error + QStringLiteral(" : aucune mise à jour n'a été faite."));
        return std::nullopt;
    }
    return text.lines;
}

// ---- tool 03 ----------------------------------------------------------------------------

QString export_catalogue(const ToolContext& ctx, const QDate& day, QString* error) {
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

bool show_export(const QString& path) {
    ui::inform(kv::file_done_message(path));
    QString error;
    if (!spreadsheet::open_in_spreadsheet(path, &error)) {
        ui::inform(QStringLiteral("Acces Excel impossible \r\n") + error);
        return false;
    }
    ui::inform(QStringLiteral("Ok Termine"));
    return true;
}

// ---- tool 05 ----------------------------------------------------------------------------

bool update_labels(const ToolContext& ctx) {
    const std::optional<QStringList> lines = read_input_file(label_file(ctx.programFolder));
    if (!lines) return false;
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    struct Write {
        qint64 rowid;
        QString li1, li2;
    };
    std::vector<Write> writes;
    ui::Progress progress(QStringLiteral("Mise à jour des libellés articles"), static_cast<int>(lines->size()));
    for (const QString& line : *lines) {
        const ui::Progress::Step counted(progress);
        if (line.trimmed().isEmpty() || !line.contains(QLatin1Char(';'))) continue;
        const QStringList c = semicolon_columns(line, 3);
        const QVariant row = m.scalar(QStringLiteral("select rowid from strarticle where art_ref = ? order by rowid limit 1"),
                                      {c.at(0).trimmed()});
        if (!row.isValid()) {
            progress.inform(missing_article(c.at(0)));
            continue;
        }
        if (c.at(1).trimmed().size() > 40 || c.at(2).trimmed().size() > 40) {
            progress.inform(QStringLiteral("le libellé est trop long -- référence : ") + c.at(0) +
                            QStringLiteral(" - mise à jour non effectuée"));
            continue;
        }
        writes.push_back({row.toLongLong(), c.at(1).trimmed(), c.at(2).trimmed()});
    }
    db::in_transaction(m, [&] {
        for (const Write& w : writes) {
            if (!w.li1.isEmpty())
                m.execute(QStringLiteral("update strarticle set art_li1 = ? where rowid = ?"), {w.li1, w.rowid});
            if (!w.li2.isEmpty())
                m.execute(QStringLiteral("update strarticle set art_li2 = ? where rowid = ?"), {w.li2, w.rowid});
        }
    });
    return true;
}

// ---- tool 10 ----------------------------------------------------------------------------

bool update_article_data(const ToolContext& ctx) {
    const std::optional<QStringList> lines = read_input_file(extraction_file(ctx.programFolder));
    if (!lines) return false;
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    struct Write {
        qint64 rowid;
        QVariantList values;
        bool prices;
        QVariantList priceValues;
    };
    std::vector<Write> writes;
    std::optional<ui::Progress> progress(std::in_place, QStringLiteral("Mise à jour des articles"),
                                         static_cast<int>(std::max<qsizetype>(0, lines->size() - 1)));
    for (int i = 1; i < lines->size(); ++i) {  // the first line holds the column titles
        const ui::Progress::Step counted(*progress);
        const QString& line = lines->at(i);
        if (line.trimmed().isEmpty() || !line.contains(QLatin1Char(';'))) continue;
        const QStringList c = semicolon_columns(line, 8);
        db::Recordset a = m.openRecordset(
            QStringLiteral("select rowid, art_lpp from strarticle where art_ref = ? order by rowid limit 1"), {c.at(0).trimmed()});
        if (a.eof())
            a = m.openRecordset(QStringLiteral("select rowid, art_lpp from strarticle where art_ref = ? order by rowid limit 1"),
                                {c.at(0)});
        if (a.eof()) {
            progress->inform(missing_article(c.at(0)));
            continue;
        }
        const QString priceText = c.at(4).trimmed();
        const std::optional<double> dpa = ui::parse_number(priceText);
        Write w{a.value("rowid").toLongLong(),
                {c.at(1).trimmed(), c.at(2).trimmed(), dpa ? QVariant(ui::round_half_away(*dpa, 2)) : QVariant(),
                 QString(c.at(5) == QLatin1String("oui") ? QStringLiteral("O") : QStringLiteral("N")),
                 QString(c.at(6) == QLatin1String("oui") ? QStringLiteral("O") : QStringLiteral("N"))},
                false,
                {}};
        if (a.text("art_lpp") == QLatin1String("NSOUMIS")) {
            const QString tva = c.at(3).trimmed();
            const double rate = tva == QLatin1String("1") ? 5.5 : 20.0;
            const double price = ui::number_at_start(c.at(4));
            const double before = price != 0 ? ui::round_half_away(price, 2) : 0.0;
            const double with = price != 0 ? ui::round_half_away(price * (100.0 + rate) / 100.0, 2) : 0.0;
            w.prices = true;
            w.priceValues = {tva, before, with, with};
        }
        writes.push_back(std::move(w));
    }
    db::in_transaction(m, [&] {
        for (const Write& w : writes) {
            m.execute(QStringLiteral("update strarticle set art_li1 = ?, art_fam = ?, art_dpa = ?, art_dispo_vte = ?, "
                                     "art_dispo_ach = ? where rowid = ?"),
                      w.values + QVariantList{w.rowid});
            if (w.prices)
                m.execute(QStringLiteral("update strarticle set art_tva = ?, art_pv1 = ?, art_ttc = ?, art_res = ? where rowid = ?"),
                          w.priceValues + QVariantList{w.rowid});
        }
    });
    progress.reset();
    ui::inform(QStringLiteral("maj P Achat ok"));
    return true;
}

// ---- tool 11 ----------------------------------------------------------------------------

void rebuild_catalogue(const ToolContext& ctx) {
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    db::Recordset art = m.openRecordset(
        QStringLiteral("select art_ref, art_fou, art_rfou, art_pam from strarticle order by rowid"));
    std::optional<ui::Progress> progress(std::in_place, QStringLiteral("Regénération du catalogue d'achat"), art.recordCount());
    db::in_transaction(f, [&] {
        for (; !art.eof(); art.moveNext()) {
            const ui::Progress::Step counted(*progress);
            const QString ref = art.text("art_ref"), fou = art.text("art_fou");
            if (fou.isEmpty()) continue;
            const QString name =
                m.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ? order by rowid limit 1"), {fou}).toString();
            const QVariant pa = money(art.value("art_pam"), 3);
            const QVariant code = art.value("art_rfou");
            db::Recordset rows = f.openRecordset(
                QStringLiteral("select rowid from strfouach where fouach_fou = ? and fouach_ref = ? order by rowid"), {fou, ref});
            if (rows.eof()) {
                f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_pa, fouach_code) "
                                         "values (?, ?, ?, ?, ?)"),
                          {ref, fou, name, pa, code});
                continue;
            }
            const qint64 keep = rows.value(0).toLongLong();
            f.execute(QStringLiteral("delete from strfouach where fouach_fou = ? and fouach_ref = ? and rowid <> ?"),
                      {fou, ref, keep});
            f.execute(QStringLiteral("update strfouach set fouach_ref = ?, fouach_fou = ?, fouach_nom = ?, fouach_pa = ?, "
                                     "fouach_code = ? where rowid = ?"),
                      {ref, fou, name, pa, code, keep});
        }
    });
    progress.reset();
    ui::inform(QStringLiteral("Ok Termine"));
}

// ---- tools 20 and 21 --------------------------------------------------------------------

bool purchase_prices_from_file(const ToolContext& ctx) {
    const std::optional<QStringList> lines = read_input_file(discount_file(ctx.programFolder));
    if (!lines) return false;
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    const QString supplier = QStringLiteral("000041");
    const QString supplierName = discount_supplier_name(ctx.programFolder);
    struct Write {
        QString code;  // art_rfou
        QVariant pv;
        double rate;
    };
    std::vector<Write> writes;
    auto article = [&m](const QString& ref) {
        return m.openRecordset(
            QStringLiteral("select art_rfou, art_pv1 from strarticle where art_ref = ? order by rowid limit 1"), {ref.trimmed()});
    };
    ui::Progress progress(QStringLiteral("Mise à jour des prix d'achat"), static_cast<int>(lines->size()));
    for (const QString& line : *lines) {
        const ui::Progress::Step counted(progress);
        const std::optional<ReferenceRate> rr = reference_rate(line);
        if (!rr) continue;
        db::Recordset a = article(rr->reference);
        if (a.eof()) {
            a = article(QStringLiteral("0") + rr->reference);
            if (a.eof()) {
                progress.inform(missing_article(QStringLiteral("0") + rr->reference));
                continue;
            }
        }
        writes.push_back({a.text("art_rfou"), money(a.value("art_pv1")), ui::number_at_start(rr->rate)});
    }
    db::in_transaction(f, [&] {
        for (const Write& w : writes) {
            const QVariant pa = w.pv.isNull() ? QVariant() : QVariant(purchase_price(w.pv.toDouble(), w.rate));
            const QVariant row = f.scalar(
                QStringLiteral("select rowid from strfouach where fouach_ref = ? and fouach_fou = ? order by rowid limit 1"),
                {w.code, supplier});
            if (row.isValid())
                f.execute(QStringLiteral("update strfouach set fouach_pv = ?, fouach_taux = ?, fouach_pa = ?, top_maj = '1' "
                                         "where rowid = ?"),
                          {w.pv, w.rate, pa, row});
            else
                f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_code, fouach_fam, "
                                         "fouach_pv, fouach_taux, fouach_pa, top_maj) values (?, ?, ?, ?, '', ?, ?, ?, '1')"),
                          {w.code, supplier, supplierName, w.code, w.pv, w.rate, pa});
        }
    });
    return true;
}

void purchase_prices_from_sale_prices(const ToolContext& ctx) {
    const db::Database m = open_in(ctx.dataFolder, "mondrel.mdb");
    const db::Database f = open_in(ctx.dataFolder, "fouach.mdb");
    db::Recordset rows = f.openRecordset(
        QStringLiteral("select rowid, fouach_ref, fouach_taux from strfouach where fouach_fou = '000016' order by rowid"));
    ui::Progress progress(QStringLiteral("Recalcul des prix d'achat"), rows.recordCount());
    db::in_transaction(f, [&] {
        for (; !rows.eof(); rows.moveNext()) {
            const ui::Progress::Step counted(progress);
            db::Recordset a = m.openRecordset(
                QStringLiteral("select art_pv1 from strarticle where art_ref = ? order by rowid limit 1"), {rows.text("fouach_ref")});
            if (a.eof()) continue;
            const QVariant pv = money(a.value("art_pv1"));
            const QVariant rate = rows.value("fouach_taux");
            if (rate.isNull()) {
                f.execute(QStringLiteral("update strfouach set fouach_pv = ? where rowid = ?"), {pv, rows.value("rowid")});
                continue;
            }
            const QVariant pa = pv.isNull() ? QVariant() : QVariant(purchase_price(pv.toDouble(), rate.toDouble()));
            f.execute(QStringLiteral("update strfouach set fouach_pv = ?, fouach_pa = ? where rowid = ?"),
                      {pv, pa, rows.value("rowid")});
        }
    });
}

}  // namespace kv::tools
