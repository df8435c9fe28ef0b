// The delivery file: its folder and path, its reading into `tripro`, its integration.
#include "purchasing/gesfouliv_import.h"

#include "data/schema.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "purchasing/gesfouliv_stock.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kv::purchasing {

namespace {

std::optional<double> import_optional(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QString) return ui::parse_number(v.toString());
    return v.toDouble();
}

QVariant import_null_double() { return QVariant(QMetaType(QMetaType::Double)); }

QString import_eight(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// Work fields of the columns of the file (column 9 has none).
const char* const kImportFields[15] = {"imm_art", "fou_imm", "ref_art", "lot_art", "pro_lpp", "pro_nho", "dat_per",
                                       "num_ste", nullptr,   "num_vte", "dat_vte", "clt_dep", "nom_dep", "pro_vte",
                                       "pro_tar"};

}  // namespace

QString delivery_folder(const QString& programFolder) {
    QString folder = QDir(programFolder).absolutePath();
    QFile f(QDir(programFolder).filePath(QStringLiteral("CHEMIN.BL")));
    if (f.open(QIODevice::ReadOnly)) {
        const QString first = QString::fromLocal8Bit(f.readLine()).trimmed();
        if (!first.isEmpty()) folder = QDir::fromNativeSeparators(first);
    }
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
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return exact;
}

DeliveryFile parse_delivery_file(const QByteArray& bytes) {
    DeliveryFile out;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const db::TableDef* work = data::registry().table(QStringLiteral("tri.mdb"), QStringLiteral("tripro"));
    auto fail = [&out](int line, const QString& why) {
        out.rows.clear();
        out.error = QStringLiteral("Fichier incorrect, ligne %1 : %2. Rien n'a été intégré.").arg(line).arg(why);
        return out;
    };
    static const QRegularExpression expiryRe(QStringLiteral("^\\d{4}/(0[1-9]|1[0-2])$"));
    for (int i = 1; i < lines.size(); ++i) {
        QString l = lines.at(i);
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        if (l.trimmed().isEmpty()) continue;
        const int number = i + 1;
        for (const QChar c : l)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t')) return fail(number, QStringLiteral("caractère de contrôle"));
        QStringList f;
        int from = 0;
        for (int k = 0; k < 14; ++k) {
            const int comma = l.indexOf(QLatin1Char(','), from);
            if (comma < 0) return fail(number, QStringLiteral("%1 champs au lieu de 15").arg(k + 1));
            f << l.mid(from, comma - from);
            from = comma + 1;
        }
        f << l.mid(from);
        for (int k = 0; k < 15; ++k) {
            if (!kImportFields[k] || !work || k == 13) continue;
            const db::FieldDef* def = work->field(QString::fromLatin1(kImportFields[k]));
            if (def && def->size > 0 && f.at(k).size() > def->size)
                return fail(number, QStringLiteral("le champ %1 dépasse %2 caractères").arg(k + 1).arg(def->size));
        }
        if (f.at(2).trimmed().isEmpty()) return fail(number, QStringLiteral("référence absente"));
        if (!f.at(6).isEmpty() && !expiryRe.match(f.at(6)).hasMatch())
            return fail(number, QStringLiteral("péremption \"%1\" au lieu de aaaa/mm").arg(f.at(6)));
        if (!f.at(13).trimmed().isEmpty() && !ui::parse_number(f.at(13).trimmed()))
            return fail(number, QStringLiteral("prix \"%1\" qui n'est pas un nombre").arg(f.at(13)));
        if (out.rows.empty() && !f.at(10).isEmpty() && !ui::parse_french_date(f.at(10)).isValid())
            return fail(number, QStringLiteral("date du bon \"%1\" au lieu de jj/mm/aaaa").arg(f.at(10)));
        DeliveryFileRow r;
        r.line = number;
        r.imm = f.at(0);
        r.supplierImm = f.at(1);
        r.reference = f.at(2);
        r.lot = f.at(3);
        r.lpp = f.at(4);
        r.homologation = f.at(5);
        r.expiry = f.at(6);
        r.sterilNumber = f.at(7);
        r.note = f.at(9);
        r.noteDate = f.at(10);
        r.client = f.at(11);
        r.clientName = f.at(12);
        r.price = f.at(13).trimmed();
        r.tariff = f.at(14);
        out.rows.push_back(r);
    }
    if (out.rows.empty()) out.error = QStringLiteral("fichier vide");
    return out;
}

void load_work_rows(const db::Database& tri, const std::vector<DeliveryFileRow>& rows) {
    db::in_transaction(tri, [&] {
        tri.execute(QStringLiteral("delete from tripro"));
        auto opt = [](const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
        for (const DeliveryFileRow& r : rows) {
            const std::optional<double> price = r.price.isEmpty() ? std::nullopt : ui::parse_number(r.price);
            tri.execute(QStringLiteral("insert into tripro (pro_ann, imm_art, fou_imm, ref_art, lot_art, pro_lpp, pro_nho, "
                                       "dat_per, num_ste, num_vte, dat_vte, clt_dep, nom_dep, pro_vte, pro_tar) values "
                                       "('20', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {opt(r.imm), opt(r.supplierImm), opt(r.reference), opt(r.lot), opt(r.lpp), opt(r.homologation),
                         opt(r.expiry), opt(r.sterilNumber), opt(r.note), opt(r.noteDate), opt(r.client),
                         opt(r.clientName), price ? QVariant(*price) : import_null_double(), opt(r.tariff)});
        }
    });
}

FileIntegration integrate_work_rows(const db::Database& mondrel, const db::Database& tri,
                                    const products::EntryContext& context, const FileDelivery& d) {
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
    // The work rows, read once in stored order.
    db::Recordset w = tri.openRecordset(QStringLiteral("select * from tripro order by rowid"));
    struct WorkRow {
        QVariantMap v;
    };
    std::vector<WorkRow> rows;
    const QStringList names = w.fieldNames();
    for (; !w.eof(); w.moveNext()) {
        WorkRow r;
        for (int i = 0; i < names.size(); ++i) r.v.insert(names.at(i), w.value(i));
        rows.push_back(std::move(r));
    }
    w.close();
    if (rows.empty()) {
        out.message = QStringLiteral("fichier vide");
        return out;
    }

    const bool tambrix = context.companyName.trimmed().compare(QStringLiteral("TAMBRIX"), Qt::CaseInsensitive) == 0;
    const QString cc = context.companyCode;
    const bool companyFields = cc == QStringLiteral("JV") || cc == QStringLiteral("JX") || cc == QStringLiteral("QX") ||
                               cc == QStringLiteral("CH");
    const bool forClient = !d.clientOrder.trimmed().isEmpty() && d.clientOrder != QStringLiteral("000000");
    const QDir data(context.dataFolder);
    db::Attached orders(mondrel, data.filePath(QStringLiteral("cdefou.mdb")), QStringLiteral("kv_fic_cde"));
    std::optional<db::Attached> catalogue;
    const QString fouachPath = data.filePath(QStringLiteral("fouach.mdb"));
    if (tambrix && QFileInfo::exists(fouachPath)) catalogue.emplace(mondrel, fouachPath, QStringLiteral("kv_fic_ach"));

    const QString today = context.today.toString(QStringLiteral("yyyyMMdd"));
    const bool done = db::in_transaction(mondrel, [&] {
        const std::optional<QString> first = products::allocate_registration(
            products::company_product_databases(mondrel, context.dataFolder), prefix, static_cast<int>(rows.size()));
        if (!first) return false;
        // The articles by their supplier reference (the first article of each, as stored), read
        // once; their stock and prices follow the rows in memory and are written at the end.
        struct ArticleState {
            qint64 row = 0;
            QVariantMap fields;
            std::optional<double> stock, average;
            QVariant lastPrice;
            bool touched = false;
        };
        QHash<QString, qint64> bySupplierRef;
        {
            db::Recordset a = mondrel.openRecordset(QStringLiteral("select rowid, art_rfou from strarticle order by rowid"));
            for (; !a.eof(); a.moveNext()) {
                const QString key = a.value(1).toString().toUpper();
                if (!a.value(1).isNull() && !bySupplierRef.contains(key)) bySupplierRef.insert(key, a.value(0).toLongLong());
            }
        }
        QHash<qint64, ArticleState> articles;
        auto articleOf = [&](qint64 row) -> ArticleState& {
            auto it = articles.find(row);
            if (it != articles.end()) return *it;
            ArticleState st;
            st.row = row;
            db::Recordset a = mondrel.openRecordset(QStringLiteral("select * from strarticle where rowid = ?"), {row});
            const QStringList names = a.fieldNames();
            for (int i = 0; i < names.size(); ++i) st.fields.insert(names.at(i), a.value(i));
            st.stock = import_optional(st.fields.value(QStringLiteral("art_stk")));
            st.average = import_optional(st.fields.value(QStringLiteral("art_pam")));
            return *articles.insert(row, st);
        };
        // The lines of the order still to deliver, in the order they are counted on.
        struct OrderLine {
            qint64 row;
            QString ref;
            double qrel, qliv;
            bool touched = false;
        };
        std::vector<OrderLine> orderLines;
        {
            db::Recordset ol = mondrel.openRecordset(
                QStringLiteral("select rowid, fac_ref, fac_qrel, fac_qliv from kv_fic_cde.strcdel where fac_no = ? "
                               "order by fac_aa, fac_no, fac_lg"),
                {d.order});
            for (; !ol.eof(); ol.moveNext())
                orderLines.push_back({ol.value(0).toLongLong(), ol.value(1).toString(), ol.value(2).toDouble(),
                                      ol.value(3).toDouble()});
        }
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
        qint64 number = first->toLongLong();
        ui::Progress progress(QStringLiteral("Intégration du fichier de livraison"), static_cast<int>(rows.size()));
        for (const WorkRow& r : rows) {
            const ui::Progress::Step counted(progress);
            const qint64 mine = number++;  // a refused row keeps its number unused
            const QString ref = r.v.value(QStringLiteral("ref_art")).toString();
            const auto found = bySupplierRef.constFind(ref.toUpper());
            if (found == bySupplierRef.constEnd()) {
                out.refused << QStringLiteral("Référence FOURNISSEUR inconnue %1 impossible de créer : %2")
                                   .arg(ref, r.v.value(QStringLiteral("imm_art")).toString());
                continue;
            }
            ArticleState& st = articleOf(*found);
            const QVariantMap& a = st.fields;
            const QString artRef = a.value(QStringLiteral("art_ref")).toString();
            const QString tariff = a.value(QStringLiteral("art_tar")).toString();
            const QVariant sale = a.value(tariff == QStringLiteral("H") ? QStringLiteral("art_pv1") : QStringLiteral("art_ttc"));
            const QVariant price = r.v.value(QStringLiteral("pro_vte"));
            const QString expiry = r.v.value(QStringLiteral("dat_per")).toString();
            const QString sterilNo = expiry.isEmpty() ? QString()
                                                      : QStringLiteral("01/") + expiry.right(2) + QLatin1Char('/') + expiry.left(4);
            const QString imm = import_eight(mine);
            QVariantList v = {imm,
                              r.v.value(QStringLiteral("lot_art")),
                              r.v.value(QStringLiteral("ino_cer")),
                              r.v.value(QStringLiteral("pee_cer")),
                              r.v.value(QStringLiteral("reg_art")),
                              r.v.value(QStringLiteral("pie_art")),
                              sterilNo,
                              expiry,
                              expiry,
                              price,
                              QStringLiteral("20"),
                              r.v.value(QStringLiteral("nof_art")),
                              QStringLiteral("EUR"),
                              today,
                              context.user,
                              r.v.value(QStringLiteral("imm_art")),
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
                              r.v.value(QStringLiteral("fab_con")),
                              r.v.value(QStringLiteral("fab_cau"))};
            if (companyFields)
                v << r.v.value(QStringLiteral("ind_ste")) << r.v.value(QStringLiteral("fam_dep"))
                  << r.v.value(QStringLiteral("num_conf"));
            mondrel.execute(insert, v);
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
                    mondrel.execute(QStringLiteral("insert into kv_fic_ach.strfouach (fouach_ref, fouach_fou, fouach_nom, "
                                                   "fouach_pa, fouach_code) values (?, ?, ?, ?, ?)"),
                                    {artRef, d.supplier, d.supplierName.left(30), price, ref});
            }
            // Only now that the unit is written, one piece counts on the order.
            for (OrderLine& ol : orderLines)
                if (ol.ref.compare(ref, Qt::CaseInsensitive) == 0 && ol.qrel > 0) {
                    ol.qrel -= 1;
                    ol.qliv += 1;
                    ol.touched = true;
                    break;
                }
        }
        for (const ArticleState& st : articles)
            if (st.touched)
                mondrel.execute(QStringLiteral("update strarticle set art_stk = ?, art_pam = ?, art_dpa = ? where rowid = ?"),
                                {*st.stock, st.average ? QVariant(*st.average) : import_null_double(),
                                 st.lastPrice.isNull() ? import_null_double() : st.lastPrice, st.row});
        for (const OrderLine& ol : orderLines)
            if (ol.touched)
                mondrel.execute(QStringLiteral("update kv_fic_cde.strcdel set fac_qrel = ?, fac_qliv = ? where rowid = ?"),
                                {ol.qrel, ol.qliv, ol.row});
        return true;
    });
    if (!done) {
        out.refused.clear();
        out.numbers.clear();
        out.created = 0;
        out.message = QStringLiteral("Création impossible il y a deja 9999 entrees");
        return out;
    }
    out.ok = true;
    return out;
}

QString dispose_delivery_file(const QString& path, bool anyRefused) {
    if (!anyRefused) {
        QFile::remove(path);
        return {};
    }
    QString target = path + QStringLiteral(".refus");
    for (int i = 2; QFileInfo::exists(target); ++i) target = path + QStringLiteral(".refus%1").arg(i);
    QFile::rename(path, target);
    return target;
}

}  // namespace kv::purchasing
