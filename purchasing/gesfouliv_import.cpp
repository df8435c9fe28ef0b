// The delivery file: its folder and path, its reading into `tripro`, its integration.
#include "purchasing/gesfouliv_import.h"

#include "data/installation.h"
#include "data/schema.h"
#include "data/text_file.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "platform/ui/typed_text.h"
#include "purchasing/gesfouliv_stock.h"
#include "purchasing/order_rules.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace kv::purchasing {

namespace {

std::optional<double> import_optional(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QString) return ui::parse_number(v.toString());
    return v.toDouble();
}

// The name a delivery file takes while it is integrated.
const QString kWorkSuffix = QStringLiteral(".encours");

QVariant import_null_double() { return QVariant(QMetaType(QMetaType::Double)); }

QString import_eight(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// Work fields of the columns of the file (column 9 has none).
const char* const kImportFields[15] = {"imm_art", "fou_imm", "ref_art", "lot_art", "pro_lpp", "pro_nho", "dat_per",
                                       "num_ste", nullptr,   "num_vte", "dat_vte", "clt_dep", "nom_dep", "pro_vte",
                                       "pro_tar"};
// The columns whose values reach a unit or the delivery note: supplier number, reference, lot,
// note number (the expiry, the note date and the price have formats of their own).
constexpr int kImportCheckedColumns[] = {0, 2, 3, 9};

}  // namespace

QString delivery_folder(const QString& programFolder, QString* problem) {
    QString folder = QDir(programFolder).absolutePath();
    QString refusal;
    const QString first = data::program_file_line(programFolder, QStringLiteral("CHEMIN.BL"), &refusal);
    if (problem) *problem = refusal;
    if (!refusal.isEmpty()) return {};
    // Written relative to the installation, so that a copied or moved installation reads
    // its own exchange folder; an absolute path of an older file is read as it is.
    // The file may come from a Windows workstation: "\" separates its folders as "/" does.
    if (!first.isEmpty())
        folder = QDir::cleanPath(QDir(programFolder).absoluteFilePath(QString(first).replace(QLatin1Char('\\'), QLatin1Char('/'))));
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

std::optional<QString> delivery_file_number(const QString& typed) {
    static const QRegularExpression re(QStringLiteral("^\\d{1,6}$"));
    const QString t = typed.trimmed();
    if (!re.match(t).hasMatch()) return std::nullopt;
    const QString six = t.rightJustified(6, QLatin1Char('0'));
    if (six == QStringLiteral("000000")) return std::nullopt;
    return six;
}

QString delivery_file_path(const QString& folder, const QString& number) {
    const QString name = QStringLiteral("MVTBL") + number + QStringLiteral(".csv");
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo::exists(exact)) return exact;
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    // A run stopped between the file's move and its end leaves it under its work name: read
    // again, it is integrated if that run wrote nothing, refused if it did.
    for (const QString& entry : entries)
        if (entry.compare(name + kWorkSuffix, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return exact;
}

DeliveryFile parse_delivery_file(const QByteArray& bytes, const QString& fileName) {
    DeliveryFile out;
    const data::TextLines text = data::decode_text_lines(bytes, fileName);
    if (!text.error.isEmpty()) {
        out.error = text.error + QStringLiteral(". Rien n'a été intégré.");
        return out;
    }
    const QStringList& lines = text.lines;
    const db::TableDef* work = data::registry().table(QStringLiteral("tri.mdb"), QStringLiteral("tripro"));
    auto fail = [&out](int line, const QString& why) {
        out.rows.clear();
        out.passed.clear();
        out.error = QStringLiteral("Fichier incorrect, ligne %1 : %2. Rien n'a été intégré.").arg(line).arg(why);
        return out;
    };
    static const QRegularExpression expiryRe(QStringLiteral("^\\d{4}/(0[1-9]|1[0-2])$"));
    // A last line short of its columns, without its line end, is a copy interrupted in mid-line:
    // the units after it never came.
    const bool ended = bytes.endsWith('\n') || bytes.endsWith('\r');
    if (lines.size() > 1 && data::last_line_cut(ended, lines, 15, QLatin1Char(','))) {
        out.error = data::cut_last_line_refusal(fileName, static_cast<int>(lines.size())) +
                    QStringLiteral(". Rien n'a été intégré.");
        return out;
    }
    for (int i = 1; i < lines.size(); ++i) {
        const QString& l = lines.at(i);
        const int number = i + 1;
        // A line that gives no unit (empty, commas only, short of its fifteen columns) is named
        // and passed over; the units of the other lines are taken.
        if (const QString passed = data::passed_over_line(fileName, number, l, 15, QLatin1Char(','));
            !passed.isEmpty()) {
            out.passed << passed;
            continue;
        }
        // Control characters and the invisible ones that change how a text reads (direction
        // overrides, zero-width marks) have no place in a registration number or a lot.
        if (const std::optional<QChar> c = data::control_character(l)) return fail(number, data::control_character_name(*c));
        QStringList f;
        int from = 0;
        for (int k = 0; k < 14; ++k) {
            const int comma = l.indexOf(QLatin1Char(','), from);
            f << l.mid(from, comma - from);
            from = comma + 1;
        }
        f << l.mid(from);
        // Only the columns that reach a unit (or the note) are held to their widths.
        for (const int k : kImportCheckedColumns) {
            const db::FieldDef* def = work ? work->field(QString::fromLatin1(kImportFields[k])) : nullptr;
            if (def && def->size > 0 && f.at(k).size() > def->size)
                return fail(number, QStringLiteral("le champ %1 dépasse %2 caractères").arg(k + 1).arg(def->size));
        }
        if (f.at(2).trimmed().isEmpty()) return fail(number, QStringLiteral("référence absente"));
        if (!f.at(6).isEmpty() && !expiryRe.match(f.at(6)).hasMatch())
            return fail(number, QStringLiteral("péremption \"%1\" au lieu de aaaa/mm").arg(f.at(6)));
        if (!f.at(13).trimmed().isEmpty()) {
            const std::optional<double> price = ui::parse_number(f.at(13).trimmed());
            if (!price) return fail(number, QStringLiteral("prix \"%1\" qui n'est pas un nombre").arg(f.at(13)));
            if (*price < 0) return fail(number, QStringLiteral("Prix d'achat incorrect (%1)").arg(f.at(13).trimmed()));
        }
        if (out.rows.empty() && !f.at(10).isEmpty() && !ui::parse_french_date(f.at(10)).isValid())
            return fail(number, QStringLiteral("date du bon \"%1\" au lieu de jj/mm/aaaa").arg(f.at(10)));
        if (static_cast<int>(out.rows.size()) >= kMaxFileUnits)
            return fail(number, QStringLiteral("plus de %1 produits").arg(kMaxFileUnits));
        // A column no unit takes is kept only to the width of its work field.
        auto kept = [&](int k) {
            const db::FieldDef* def = work ? work->field(QString::fromLatin1(kImportFields[k])) : nullptr;
            return def && def->size > 0 ? f.at(k).left(def->size) : f.at(k);
        };
        DeliveryFileRow r;
        r.line = number;
        r.imm = f.at(0);
        r.supplierImm = kept(1);
        r.reference = f.at(2);
        r.lot = f.at(3);
        r.lpp = kept(4);
        r.homologation = kept(5);
        r.expiry = f.at(6);
        r.sterilNumber = kept(7);
        r.note = f.at(9);
        r.noteDate = f.at(10);
        r.client = kept(11);
        r.clientName = kept(12);
        r.price = f.at(13).trimmed();
        r.tariff = kept(14);
        out.rows.push_back(r);
    }
    if (out.rows.empty()) {
        out.error = QStringLiteral("fichier vide");
        return out;
    }
    // Its last line may have all its columns and still be cut inside the last one.
    if (const int last = data::open_last_line(ended, lines); last > 0 && !data::whole_file_confirmed(fileName, last, lines.back())) {
        out.rows.clear();
        out.passed.clear();
        out.error = data::open_last_line_refusal(fileName, last) + QStringLiteral(". Rien n'a été intégré.");
    }
    return out;
}

DeliveryFile read_delivery_file(const QString& path) {
    DeliveryFile out;
    const std::optional<qint64> lines = data::count_filled_lines(path);
    QFile f(path);
    if (!lines || !f.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("Le fichier %1 ne peut pas être lu").arg(path);
        return out;
    }
    const qint64 units = std::max<qint64>(0, *lines - 1);  // the header is not a unit
    if (units > kMaxFileUnits) {
        out.error = QStringLiteral("Le fichier %1 contient %2 produits : un mois ne peut en recevoir que %3. "
                                   "Rien n'a été intégré.")
                        .arg(QFileInfo(path).fileName())
                        .arg(units)
                        .arg(kMaxFileUnits);
        return out;
    }
    return parse_delivery_file(f.readAll(), path);
}

void load_work_rows(const db::Database& tri, const std::vector<DeliveryFileRow>& rows) {
    db::in_transaction(tri, [&] {
        tri.execute(QStringLiteral("delete from tripro"));
        auto opt = [](const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
        // Read once for every line of the file.
        const db::Statement insert = tri.prepare(
            QStringLiteral("insert into tripro (pro_ann, imm_art, fou_imm, ref_art, lot_art, pro_lpp, pro_nho, dat_per, "
                           "num_ste, num_vte, dat_vte, clt_dep, nom_dep, pro_vte, pro_tar) values ('20', ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?)"));
        for (const DeliveryFileRow& r : rows) {
            const std::optional<double> price = r.price.isEmpty() ? std::nullopt : ui::parse_number(r.price);
            insert.execute({opt(r.imm), opt(r.supplierImm), opt(r.reference), opt(r.lot), opt(r.lpp), opt(r.homologation),
                         opt(r.expiry), opt(r.sterilNumber), opt(r.note), opt(r.noteDate), opt(r.client),
                         opt(r.clientName), price ? QVariant(*price) : import_null_double(), opt(r.tariff)});
        }
    });
}

namespace {

// A work row of `tripro`, by field name.
using WorkRow = QVariantMap;

// The rows of a query, each by field name, read forward once: thousands of rows of up to some
// sixty fields each, where a recordset's keys and pages would cost more than the reading.
std::vector<QVariantMap> import_rows(const db::Database& d, const QString& sql, const QVariantList& params = {}) {
    std::vector<QVariantMap> rows;
    // The columns in the map's order, so that each row's map is built from its end.
    std::vector<int> order;
    d.forEachRow(sql, params, [&](const QStringList& names, const QVariantList& values) {
        if (order.size() != static_cast<size_t>(names.size())) {
            order.resize(static_cast<size_t>(names.size()));
            for (int i = 0; i < names.size(); ++i) order[static_cast<size_t>(i)] = i;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return names.at(a) < names.at(b); });
        }
        QVariantMap r;
        for (const int i : order) {
            if (!r.isEmpty() && !(r.lastKey() < names.at(i))) {
                r.insert(names.at(i), values.at(i));  // a name met twice: the later column, as before
                continue;
            }
            r.insert(r.cend(), names.at(i), values.at(i));
        }
        rows.push_back(std::move(r));
    });
    return rows;
}

// The work table has every field of a unit; the integration reads these of each row. Only
// those the table has are read (a work file of an older version may lack the last ones).
std::vector<WorkRow> import_work_rows(const db::Database& tri) {
    static const QStringList read{"imm_art", "ref_art", "lot_art", "ino_cer", "pee_cer", "reg_art", "pie_art", "dat_per",
                                  "pro_vte", "nof_art", "fab_con", "fab_cau", "ind_ste", "fam_dep", "num_conf"};
    const QStringList present = tri.openRecordset(QStringLiteral("select * from tripro where 0")).fieldNames();
    QStringList columns;
    for (const QString& f : read)
        if (present.contains(f, Qt::CaseInsensitive)) columns << f;
    return import_rows(tri, QStringLiteral("select %1 from tripro order by rowid").arg(columns.join(QStringLiteral(", "))));
}

// A line of the order with what it has left, as the rows are counted on it.
struct ImportOrderLine {
    qint64 row;
    QString ref;
    double qrel, qliv;
    int counted = 0;
};

// What becomes of each work row.
struct ImportFate {
    enum Kind { Unit, UnknownReference, KnownNumber, NumberTwice, Surplus } kind = Unit;
    qint64 article = 0;  // rowid in strarticle
    int line = -1;       // the order line it counts on
};

struct ImportAnalysis {
    QString refusal;
    std::vector<WorkRow> rows;
    std::vector<ImportFate> fates;
    std::vector<ImportOrderLine> lines;
    QHash<qint64, QString> articleRefs;
};

QString import_row_text(const ImportFate& fate, const WorkRow& r) {
    const QString ref = r.value(QStringLiteral("ref_art")).toString();
    const QString imm = r.value(QStringLiteral("imm_art")).toString();
    switch (fate.kind) {
    case ImportFate::UnknownReference:
        return QStringLiteral("Référence FOURNISSEUR inconnue %1 impossible de créer : %2").arg(ref, imm);
    case ImportFate::KnownNumber:
        return QStringLiteral("Immatriculation fournisseur %1 (référence %2) déjà en stock : produit non créé").arg(imm, ref);
    case ImportFate::NumberTwice:
        return QStringLiteral("Immatriculation fournisseur %1 (référence %2) en double dans le fichier : produit non créé")
            .arg(imm, ref);
    case ImportFate::Surplus:
        return QStringLiteral("Référence %1, immatriculation %2 : en sus de la commande").arg(ref, imm);
    case ImportFate::Unit: break;
    }
    return {};
}

// Reads everything the integration decides on: the order's lines, the articles, the supplier
// numbers already in the company's product databases. `cde` is the schema name under which
// "cdefou.mdb" is attached to the connection.
ImportAnalysis import_analyse(const db::Database& mondrel, const db::Database& tri, const products::EntryContext& context,
                              const FileDelivery& d, const QString& cde) {
    ImportAnalysis an;
    an.rows = import_work_rows(tri);
    if (an.rows.empty()) {
        an.refusal = QStringLiteral("fichier vide");
        return an;
    }
    if (mondrel.scalar(QStringLiteral("select count(*) from %1.strcdee where fac_rep = 'CDE' and fac_no = ?").arg(cde),
                       {d.order})
            .toInt() == 0) {
        an.refusal = QStringLiteral("Aucune commande affichée : choisir la commande avant d'intégrer le fichier");
        return an;
    }
    const std::vector<db::Database> products = products::company_product_databases(mondrel, context.dataFolder);
    // One delivery note of the supplier is integrated once for an order: the units a file made
    // carry the supplier's reference, which the manual delivery leaves empty.
    if (!d.note.trimmed().isEmpty())
        for (const db::Database& p : products)
            if (p.scalar(QStringLiteral("select count(*) from strproduit where num_cde = ? and num_liv = ? and fou_cde = ? "
                                        "and coalesce(fou_ref, '') <> ''"),
                         {d.order, d.note, d.supplier})
                    .toInt() > 0) {
                an.refusal = QStringLiteral("Le bon de livraison %1 de ce fournisseur est déjà intégré pour la commande %2 : "
                                            "rien n'a été intégré.")
                                 .arg(d.note, d.order);
                return an;
            }
    QSet<QString> known;
    for (const db::Database& p : products)
        p.forEachRow(QStringLiteral("select fou_imm from strproduit where fou_cde = ? and coalesce(fou_imm, '') <> ''"),
                     {d.supplier},
                     [&](const QStringList&, const QVariantList& v) { known.insert(v.at(0).toString().toUpper()); });
    QHash<QString, qint64> bySupplierRef;
    mondrel.forEachRow(QStringLiteral("select rowid, art_rfou, art_ref from strarticle where art_rfou is not null "
                                      "order by rowid"),
                       {}, [&](const QStringList&, const QVariantList& a) {
                           const QString key = a.at(1).toString().toUpper();
                           if (bySupplierRef.contains(key)) return;
                           bySupplierRef.insert(key, a.at(0).toLongLong());
                           an.articleRefs.insert(a.at(0).toLongLong(), a.at(2).toString());
                       });
    mondrel.forEachRow(
        QStringLiteral("select rowid, fac_ref, fac_qrel, fac_qliv from %1.strcdel where fac_no = ? and fac_lg <> '000' "
                       "order by fac_aa, fac_no, fac_lg")
            .arg(cde),
        {d.order}, [&](const QStringList&, const QVariantList& v) {
            an.lines.push_back({v.at(0).toLongLong(), v.at(1).toString(), v.at(2).toDouble(),
                                v.at(3).toDouble()});
        });
    QSet<QString> seen;
    for (const WorkRow& r : an.rows) {
        ImportFate fate;
        const QString ref = r.value(QStringLiteral("ref_art")).toString();
        const QString imm = r.value(QStringLiteral("imm_art")).toString().trimmed().toUpper();
        const auto found = bySupplierRef.constFind(ref.toUpper());
        if (found == bySupplierRef.constEnd()) {
            fate.kind = ImportFate::UnknownReference;
        } else if (!imm.isEmpty() && known.contains(imm)) {
            fate.kind = ImportFate::KnownNumber;
        } else if (!imm.isEmpty() && seen.contains(imm)) {
            fate.kind = ImportFate::NumberTwice;
        } else {
            if (!imm.isEmpty()) seen.insert(imm);
            fate.article = *found;
            const QString artRef = an.articleRefs.value(*found);
            // The line of the supplier's reference, or of the article it names.
            for (int i = 0; i < static_cast<int>(an.lines.size()); ++i) {
                ImportOrderLine& ol = an.lines[i];
                if (ol.qrel - ol.counted > 0 && (ol.ref.compare(ref, Qt::CaseInsensitive) == 0 ||
                                                 ol.ref.compare(artRef, Qt::CaseInsensitive) == 0)) {
                    ++ol.counted;
                    fate.line = i;
                    break;
                }
            }
            fate.kind = fate.line >= 0 ? ImportFate::Unit : ImportFate::Surplus;
        }
        an.fates.push_back(fate);
    }
    return an;
}

bool import_for_client(const FileDelivery& d) {
    return !d.clientOrder.trimmed().isEmpty() && d.clientOrder != QStringLiteral("000000");
}

// A free name beside the file: the file name and the suffix, then 2, 3 ... when taken.
QString import_aside_name(const QString& path, const QString& suffix) {
    QString target = path + suffix;
    for (int i = 2; QFileInfo::exists(target); ++i) target = path + suffix + QString::number(i);
    return target;
}

struct ImportFileNotMoved {
    QString path;
};

}  // namespace

FilePlan plan_work_rows(const db::Database& mondrel, const db::Database& tri, const products::EntryContext& context,
                        const FileDelivery& d) {
    FilePlan plan;
    plan.forClient = import_for_client(d);
    db::Attached orders(mondrel, QDir(context.dataFolder).filePath(QStringLiteral("cdefou.mdb")),
                        QStringLiteral("kv_plan_cde"));
    const ImportAnalysis an = import_analyse(mondrel, tri, context, d, QStringLiteral("kv_plan_cde"));
    plan.refusal = an.refusal;
    if (!an.refusal.isEmpty()) return plan;
    for (size_t i = 0; i < an.rows.size(); ++i) {
        const ImportFate& fate = an.fates[i];
        if (fate.kind == ImportFate::Unit) ++plan.units;
        else if (fate.kind == ImportFate::Surplus) plan.surplus << import_row_text(fate, an.rows[i]);
        else plan.refused << import_row_text(fate, an.rows[i]);
        if (fate.kind == ImportFate::Unit || (fate.kind == ImportFate::Surplus && !plan.forClient)) {
            const std::optional<double> price = import_optional(an.rows[i].value(QStringLiteral("pro_vte")));
            if (price && *price == 0) ++plan.zeroPrice;
        }
    }
    return plan;
}

FileIntegration integrate_work_rows(const db::Database& mondrel, const db::Database& tri,
                                    const products::EntryContext& context, const FileDelivery& d, bool takeSurplus) {
    FileIntegration out;
    const QString prefix = products::registration_prefix(d.date);
    if (prefix.isEmpty()) {
        out.message = QStringLiteral("date incorrecte");
        return out;
    }
    if (d.order.trimmed().isEmpty()) {
        out.message = QStringLiteral("Aucune commande affichée : choisir la commande avant d'intégrer le fichier");
        return out;
    }
    // Units beyond a client order's lines are entered through the stock management.
    const bool forClient = import_for_client(d);
    if (forClient) takeSurplus = false;

    const bool tambrix = context.companyName.trimmed().compare(QStringLiteral("TAMBRIX"), Qt::CaseInsensitive) == 0;
    const QString cc = context.companyCode;
    const bool companyFields = cc == QStringLiteral("JV") || cc == QStringLiteral("JX") || cc == QStringLiteral("QX") ||
                               cc == QStringLiteral("CH");
    const QDir data(context.dataFolder);
    db::Attached orders(mondrel, data.filePath(QStringLiteral("cdefou.mdb")), QStringLiteral("kv_fic_cde"));
    std::optional<db::Attached> catalogue;
    const QString fouachPath = data.filePath(QStringLiteral("fouach.mdb"));
    if (tambrix && QFileInfo::exists(fouachPath)) catalogue.emplace(mondrel, fouachPath, QStringLiteral("kv_fic_ach"));

    const QString today = context.today.toString(QStringLiteral("yyyyMMdd"));
    QString refusal;
    QString movedTo;
    bool done = false;
    try {
        done = db::in_transaction(mondrel, [&] {
            // Decided again inside the transaction: what another workstation integrated in the
            // meantime counts.
            ImportAnalysis an = import_analyse(mondrel, tri, context, d, QStringLiteral("kv_fic_cde"));
            if (!an.refusal.isEmpty()) {
                refusal = an.refusal;
                return true;
            }
            const std::optional<QString> first = products::allocate_registration(
                products::company_product_databases(mondrel, context.dataFolder), prefix, static_cast<int>(an.rows.size()));
            if (!first) return false;
            // The articles' stock and prices follow the rows in memory and are written at the end.
            struct ArticleState {
                qint64 row = 0;
                QVariantMap fields;
                std::optional<double> stock, average;
                QVariant lastPrice;
                bool touched = false;
            };
            QHash<qint64, ArticleState> articles;
            auto articleOf = [&](qint64 row) -> ArticleState& {
                auto it = articles.find(row);
                if (it != articles.end()) return *it;
                ArticleState st;
                st.row = row;
                const std::vector<QVariantMap> found =
                    import_rows(mondrel, QStringLiteral("select * from strarticle where rowid = ?"), {row});
                if (!found.empty()) st.fields = found.front();
                st.stock = import_optional(st.fields.value(QStringLiteral("art_stk")));
                st.average = import_optional(st.fields.value(QStringLiteral("art_pam")));
                return *articles.insert(row, st);
            };
            QStringList columns = {"imm_art", "lot_art", "ino_cer", "pee_cer", "reg_art", "pie_art", "num_ste", "dat_ste",
                                   "dat_per", "pro_pac", "pro_ann", "nof_art", "pro_mon", "dat_cre", "mot_pas", "fou_imm",
                                   "fou_ref", "ref_art", "pro_li1", "pro_tip", "pro_lpp", "pro_nho", "pro_typ", "pro_vte",
                                   "pro_tar", "num_cde", "dat_cde", "tri_cde", "fou_cde", "num_liv", "dat_liv", "tri_liv",
                                   "dat_dlv", "tri_dlv", "num_dep", "clt_dep", "nom_dep", "nbl_dep", "tes_vte", "num_vte",
                                   "dat_vte", "tri_vte", "clt_vte", "ref_vte", "reg_pat", "reg_clt", "reg_dat", "fab_con",
                                   "fab_cau"};
            if (companyFields) columns << "ind_ste" << "fam_dep" << "num_conf";
            const QString insert = QStringLiteral("insert into main.strproduit (%1) values (%2)")
                                       .arg(columns.join(QStringLiteral(", ")),
                                            QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            // Read once for every unit of the file.
            const db::Statement insertUnit = mondrel.prepare(insert);
            qint64 number = first->toLongLong();
            ui::Progress progress(QStringLiteral("Intégration du fichier de livraison"), static_cast<int>(an.rows.size()));
            for (size_t i = 0; i < an.rows.size(); ++i) {
                const ui::Progress::Step counted(progress);
                const WorkRow& r = an.rows[i];
                const ImportFate& fate = an.fates[i];
                const qint64 mine = number++;  // a refused row keeps its number unused
                if (fate.kind != ImportFate::Unit && !(fate.kind == ImportFate::Surplus && takeSurplus)) {
                    out.refused << import_row_text(fate, r) +
                                       (fate.kind == ImportFate::Surplus ? QStringLiteral(", produit non créé") : QString());
                    continue;
                }
                const QString ref = r.value(QStringLiteral("ref_art")).toString();
                ArticleState& st = articleOf(fate.article);
                const QVariantMap& a = st.fields;
                const QString artRef = a.value(QStringLiteral("art_ref")).toString();
                const QString tariff = a.value(QStringLiteral("art_tar")).toString();
                const QVariant sale =
                    a.value(tariff == QStringLiteral("H") ? QStringLiteral("art_pv1") : QStringLiteral("art_ttc"));
                const QVariant price = r.value(QStringLiteral("pro_vte"));
                const QString expiry = r.value(QStringLiteral("dat_per")).toString();
                const QString sterilNo =
                    expiry.isEmpty() ? QString() : QStringLiteral("01/") + expiry.right(2) + QLatin1Char('/') + expiry.left(4);
                const QString imm = import_eight(mine);
                QVariantList v = {imm,
                                  r.value(QStringLiteral("lot_art")),
                                  r.value(QStringLiteral("ino_cer")),
                                  r.value(QStringLiteral("pee_cer")),
                                  r.value(QStringLiteral("reg_art")),
                                  r.value(QStringLiteral("pie_art")),
                                  sterilNo,
                                  expiry,
                                  expiry,
                                  price,
                                  QStringLiteral("20"),
                                  r.value(QStringLiteral("nof_art")),
                                  QStringLiteral("EUR"),
                                  today,
                                  context.user,
                                  r.value(QStringLiteral("imm_art")),
                                  ref,
                                  artRef,
                                  a.value(QStringLiteral("art_li1")),
                                  a.value(QStringLiteral("art_tip")),
                                  a.value(QStringLiteral("art_lpp")),
                                  a.value(QStringLiteral("art_nho")),
                                  a.value(QStringLiteral("art_typ")),
                                  sale,
                                  a.value(QStringLiteral("art_tar")),
                                  d.order,
                                  d.orderDate,
                                  delivery_sort_key(d.orderDate),
                                  d.supplier,
                                  d.note,
                                  d.date,
                                  delivery_sort_key(d.date),
                                  d.date,
                                  delivery_sort_key(d.date),
                                  QStringLiteral("001"),
                                  QString(),
                                  QString(),
                                  QString(),
                                  forClient ? QStringLiteral("A") : QStringLiteral("N"),
                                  forClient ? d.clientOrder : QString(),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QString(),
                                  QString(),
                                  r.value(QStringLiteral("fab_con")),
                                  r.value(QStringLiteral("fab_cau"))};
                if (companyFields)
                    v << r.value(QStringLiteral("ind_ste")) << r.value(QStringLiteral("fam_dep"))
                      << r.value(QStringLiteral("num_conf"));
                insertUnit.execute(v);
                out.numbers << imm;
                ++out.created;

                // The article: one more in stock, last and average purchase price.
                const StockAfter after = stock_after_file_unit(st.stock, st.average, import_optional(price));
                st.stock = after.stock;
                st.average = after.average;
                st.lastPrice = price;
                st.touched = true;
                if (catalogue) {
                    const QVariant existing = mondrel.scalar(
                        QStringLiteral("select rowid from kv_fic_ach.strfouach where fouach_ref = ? and fouach_fou = ? "
                                       "order by rowid"),
                        {artRef, d.supplier});
                    if (existing.isValid() && !existing.isNull())
                        mondrel.execute(QStringLiteral("update kv_fic_ach.strfouach set fouach_nom = ?, fouach_pa = ?, "
                                                       "fouach_code = ? where rowid = ?"),
                                        {d.supplierName.left(30), price, ref, existing});
                    else
                        mondrel.execute(QStringLiteral("insert into kv_fic_ach.strfouach (fouach_ref, fouach_fou, "
                                                       "fouach_nom, fouach_pa, fouach_code) values (?, ?, ?, ?, ?)"),
                                        {artRef, d.supplier, d.supplierName.left(30), price, ref});
                }
            }
            for (const ArticleState& st : articles)
                if (st.touched)
                    mondrel.execute(
                        QStringLiteral("update strarticle set art_stk = ?, art_pam = ?, art_dpa = ? where rowid = ?"),
                        {*st.stock, st.average ? QVariant(*st.average) : import_null_double(),
                         st.lastPrice.isNull() ? import_null_double() : st.lastPrice, st.row});
            // The pieces counted on the order's lines, and as many fewer on order for their
            // articles (what came beyond a line does not lower it).
            for (const ImportOrderLine& ol : an.lines) {
                if (ol.counted == 0) continue;
                mondrel.execute(QStringLiteral("update kv_fic_cde.strcdel set fac_qrel = ?, fac_qliv = ? where rowid = ?"),
                                {ol.qrel - ol.counted, ol.qliv + ol.counted, ol.row});
                change_on_order(mondrel, QStringLiteral("main.strarticle"), ol.ref, -ol.counted);
            }
            // The file leaves its name before the commit: a stop after the commit cannot leave
            // it ready for a second integration.
            if (!d.file.isEmpty() && !d.file.endsWith(kWorkSuffix)) {
                const QString target = d.file + kWorkSuffix;
                if (QFileInfo::exists(target) || !QFile::rename(d.file, target)) throw ImportFileNotMoved{d.file};
                movedTo = target;
            } else if (!d.file.isEmpty()) {
                movedTo = d.file;  // already under its work name (a run stopped before its end)
            }
            return true;
        });
    } catch (const ImportFileNotMoved& e) {
        out = FileIntegration();
        out.message = QStringLiteral("Le fichier %1 ne peut pas être mis de côté : rien n'a été intégré.").arg(e.path);
        return out;
    } catch (...) {
        // The commit failed: the file takes its name back, nothing was written.
        if (!movedTo.isEmpty() && movedTo != d.file) QFile::rename(movedTo, d.file);
        throw;
    }
    if (!refusal.isEmpty()) {
        out = FileIntegration();
        out.message = refusal;
        return out;
    }
    if (!done) {
        out = FileIntegration();
        out.message = QStringLiteral("Création impossible il y a deja 9999 entrees");
        return out;
    }
    out.ok = true;
    out.file = movedTo;
    return out;
}

QString finish_delivery_file(const FileIntegration& r) {
    if (!r.ok || r.file.isEmpty()) return {};
    if (r.refused.isEmpty()) {
        QFile::remove(r.file);
        return {};
    }
    QString original = r.file;
    if (original.endsWith(kWorkSuffix)) original.chop(kWorkSuffix.size());
    const QString kept = import_aside_name(original, QStringLiteral(".refus"));
    return QFile::rename(r.file, kept) ? kept : r.file;
}

}  // namespace kv::purchasing
