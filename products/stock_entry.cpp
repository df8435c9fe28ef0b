/*
 * Turns one stock entry into numbered units: checks the entry, picks the database that receives
 * the units, takes a run of free registration numbers and writes one row per unit. Checks and the
 * choice of target come before the transaction; numbering, the lot step, the unit rows and the
 * article's stock count happen inside it and stand or fall together. A number is eight digits, the
 * year and month of delivery followed by a four-digit sequence, and is looked for across the
 * company's product databases. The supplier's price is recorded last, in a separate database, and
 * its failure does not undo the units.
 */
#include "products/stock_entry.h"

#include "data/zone_files.h"
#include "products/suivilot_status.h"

#include "master/cltges_units.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kv::products {

namespace {

// The sequence has four digits after the four-digit prefix, so one month can hold at most 9999
// numbers.
constexpr int kLastSequence = 9999;

// Gives back the leading zeros an integer loses: 5030041 becomes "05030041".
QString eight(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// The fraction is dropped and two is a minimum width: 2 gives "02", 100 gives "100".
QString two(double n) { return QStringLiteral("%1").arg(static_cast<int>(n), 2, 10, QLatin1Char('0')); }

// A real month, its year within reach: a far year ("03/2929") is a typing slip no unit keeps.
bool month_ok(const QString& m) {
    // The pattern settles the shape and the month 01 to 12, and the reach test then judges the
    // year. An empty month fails, unlike the optional dates below.
    static const QRegularExpression re(QStringLiteral("^(0[1-9]|1[0-2])/\\d{4}$"));
    return re.match(m).hasMatch() && !ui::month_out_of_reach(m);
}

// A date box that is either empty ("__/__/____" or blank) or a real date.
bool optional_date_ok(const QString& d) {
    const QString t = d.trimmed();
    return t.isEmpty() || t == ui::empty_date() || ui::parse_french_date(t).isValid();
}

// A blank date is stored as the empty-date text, so the column and the sort key derived from it
// agree.
QString stored_date(const QString& d) {
    const QString t = d.trimmed();
    return t.isEmpty() ? ui::empty_date() : t;
}

// Case and surrounding spaces are ignored. The answer switches on two things in entree_stock: the
// lot step and the record of the supplier's price.
bool is_tambrix(const EntryContext& c) { return c.companyName.trimmed().compare(QStringLiteral("TAMBRIX"), Qt::CaseInsensitive) == 0; }

// The columns and values of one unit, in the order they are set.
struct UnitRow {
    // The two lists run in parallel: the value at position i belongs to the column at position i.
    // Append through setValue only, since the insert statement is built from one list and bound
    // from the other. Column names go into the SQL text itself, so they must be fixed names and
    // not typed input.
    QStringList columns;
    QVariantList values;
    void setValue(const char* column, const QVariant& v) { setValue(QString::fromLatin1(column), v); }
    void setValue(const QString& column, const QVariant& v) {
        columns << column;
        values << v;
    }
};

// Fills one unit as the stock entry writes it.
void fill_unit(UnitRow& rs, const EntryContext& c, const StockEntry& e, const QString& number,
               const QString& chrono, const QString& num) {
    // Anything other than "N" counts as sterile, an empty value included. entree_stock uses the
    // same test to decide whether the months are checked, so the two must change together.
    const bool sterile = e.sterile != QStringLiteral("N");
    const QString orderDate = stored_date(e.orderDate), deliveryDate = stored_date(e.deliveryDate),
                  plannedDate = stored_date(e.plannedDate);
    rs.setValue("imm_art", number);
    rs.setValue("ref_art", e.reference);
    rs.setValue("num_cde", e.order.trimmed());
    rs.setValue("dat_cde", orderDate);
    // The sort key is computed from the same normalized text as the date column beside it; a
    // change to one must reach the other.
    rs.setValue("tri_cde", ui::date_sort_key(orderDate));
    rs.setValue("fou_cde", e.supplier.trimmed());
    rs.setValue("num_liv", e.deliveryNote.trimmed());
    rs.setValue("dat_liv", deliveryDate);
    rs.setValue("tri_liv", ui::date_sort_key(deliveryDate));
    rs.setValue("dat_dlv", plannedDate);
    rs.setValue("tri_dlv", ui::date_sort_key(plannedDate));
    rs.setValue("pro_typ", e.type);
    rs.setValue("ino_cer", QString());
    rs.setValue("pee_cer", QString());
    rs.setValue("reg_art", QString());
    rs.setValue("pie_art", 0);
    rs.setValue("lot_art", e.lot.trimmed().toUpper());
    // For a non-sterile article the number and both months are blanked even if the entry holds
    // some, because entree_stock has not checked those months.
    rs.setValue("num_ste", sterile ? e.sterilNumber.trimmed().toUpper() : QString());
    rs.setValue("dat_ste", sterile ? month_stored(e.sterilMonth) : QString());
    rs.setValue("dat_per", sterile ? month_stored(e.expiryMonth) : QString());
    rs.setValue("num_dep", e.depot.trimmed().toUpper());
    // These columns get an empty string explicitly, so a new unit does not hold null or a table
    // default in them.
    for (const char* f : {"clt_dep", "nom_dep", "nbl_dep", "num_vte", "clt_vte", "ref_vte", "reg_pat",
                          "reg_clt", "reg_dat", "fou_imm", "fou_ref", "num_cde_clt"})
        rs.setValue(QString::fromLatin1(f), QString());
    rs.setValue("tes_vte", QStringLiteral("N"));
    rs.setValue("pro_pac", e.purchasePrice);
    rs.setValue("pro_vte", e.salePrice);
    rs.setValue("pro_li1", e.label);
    rs.setValue("pro_tip", e.tips);
    rs.setValue("pro_lpp", e.lpp);
    rs.setValue("pro_nho", e.homologation);
    rs.setValue("pro_tar", e.tariff);
    rs.setValue("pro_ann", QStringLiteral("20"));
    rs.setValue("pro_mon", c.currency);
    rs.setValue("dat_cre", c.today.toString(QStringLiteral("yyyyMMdd")));
    rs.setValue("mot_pas", c.user);
    // Ties the unit to the lot step created in the same transaction; both values are "00" when the
    // entry makes no step.
    rs.setValue("etat_chrono", chrono);
    rs.setValue("etat_num", num);
    rs.setValue("fac_datl", ui::empty_date());
    rs.setValue("fac_datlp", ui::empty_date());
    rs.setValue("fac_datl_tri", ui::empty_sort_key());
    rs.setValue("fac_datlp_tri", ui::empty_sort_key());
}

EntryResult refused(const QString& message) {
    EntryResult r;
    r.message = message;
    return r;
}

}  // namespace

// Year first, then month: "15/03/2005" gives "05" and "03", hence "0503". An invalid date gives an
// empty string, which entree_stock uses as its validity test. The characters are taken by
// position, so the text must have two-digit days and months.
QString registration_prefix(const QString& arrivalDate) {
    const QString t = arrivalDate.trimmed();
    if (!ui::parse_french_date(t).isValid()) return {};
    return t.right(2) + t.mid(3, 2);
}

// Decided on the first digit alone: "98030012" gives "19", "05030012" gives "20", and an empty
// number also gives "20".
QString registration_century(const QString& number) {
    return number.trimmed().startsWith(QLatin1Char('9')) ? QStringLiteral("19") : QStringLiteral("20");
}

std::optional<QString> allocate_registration(const db::Database& target, const QString& prefix, int count) {
    return allocate_registration(std::vector<db::Database>{target}, prefix, count);
}

// Gives the first number of a run of `count` consecutive ones, following the highest sequence
// found in the databases. With 05030012 in one and 05030040 in another, a count of 3 gives
// 05030041, and the run ends at 05030043. Nothing is reserved here: the caller must hold the write
// lock until the units are inserted. Gaps below the highest number are not reused.
std::optional<QString> allocate_registration(const std::vector<db::Database>& databases, const QString& prefix,
                                             int count) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}$"));
    if (count < 1 || !re.match(prefix).hasMatch()) return std::nullopt;
    // The prefix's numbers as a range of the index on imm_art (left(imm_art,4) = prefix).
    const QString low = prefix + QStringLiteral("0000"), high = prefix + QStringLiteral("9999");
    int next = 1;
    for (const db::Database& d : databases) {
        // Keys of eight digits sort as text in the same order as by value, so the text maximum is
        // the highest number. The length test leaves out longer keys that would fall within the
        // text range.
        const QVariant last = d.scalar(
            QStringLiteral("select max(imm_art) from strproduit where imm_art >= ? and imm_art <= ? "
                           "and length(imm_art) = 8"),
            {low, high});
        // No number for this prefix in this database: it has no say, and the sequence starts at 1
        // if that holds for all of them.
        if (!last.isValid() || last.isNull()) continue;
        bool ok = false;
        const int seq = last.toString().right(4).toInt(&ok);
        // A highest key whose last four characters are not a number gives no base to count from,
        // so the allocation fails instead of guessing.
        if (!ok) return std::nullopt;
        next = std::max(next, seq + 1);
    }
    // The last number of the run must fit, not just the first: from 9998 a count of 2 ends at 9999
    // and passes, a count of 3 would need 10000 and is refused.
    if (next + count - 1 > kLastSequence) return std::nullopt;
    const QString first = prefix + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
    const QString lastNew = prefix + QStringLiteral("%1").arg(next + count - 1, 4, 10, QLatin1Char('0'));
    // Whatever else holds them (a row of another century, a copy), the numbers must be free.
    for (const db::Database& d : databases) {
        // There is no length test here, unlike in the search for the maximum: a longer key such as
        // "05030041X" lying within the run makes the allocation fail.
        const int used = d.scalar(QStringLiteral("select count(*) from strproduit where imm_art >= ? and imm_art <= ?"),
                                  {first, lastNew})
                             .toInt();
        if (used != 0) return std::nullopt;
    }
    return first;
}

// Collects the databases whose numbers count as taken: the listed ones, the master if the list
// lacks it, zone files left in the folder, and the archive. Leaving one out could let its numbers
// be given a second time.
std::vector<db::Database> company_product_databases(const db::Database& mondrel, const QString& dataFolder) {
    std::vector<db::Database> out;
    const QString own = QFileInfo(mondrel.path()).absoluteFilePath();
    for (const QString& path : master::relabel_databases(mondrel, dataFolder)) {
        // The master's own path reuses the connection passed in, so its query runs on the
        // connection that holds the caller's transaction.
        if (QFileInfo(path).absoluteFilePath() == own) out.push_back(mondrel);
        else out.push_back(db::Database::open(path, db::OpenMode::Shared));
    }
    bool hasOwn = false;
    for (const db::Database& d : out) hasOwn = hasOwn || QFileInfo(d.path()).absoluteFilePath() == own;
    if (!hasOwn) out.insert(out.begin(), mondrel);
    // A zone's file keeps its units once its code has left list "Z": their numbers stay taken.
    static const QRegularExpression zoneFile(QStringLiteral("^produit_[A-Za-z0-9]{1,3}\\.mdb$"));
    for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("produit_*.mdb")}, QDir::Files, QDir::Name)) {
        // The wildcard is wider than the rule: "produit_A1.mdb" passes, while
        // "produit_old_copy.mdb" is skipped because a zone code has one to three letters or
        // digits.
        if (!zoneFile.match(name).hasMatch()) continue;
        const QString path = QDir(dataFolder).absoluteFilePath(name);
        const bool listed = std::any_of(out.begin(), out.end(), [&](const db::Database& d) {
            // Canonical paths make two spellings of the same file compare equal, so a listed zone
            // is not opened twice.
            return QFileInfo(d.path()).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
        });
        if (listed) continue;
        db::Database left = db::Database::open(path, db::OpenMode::Shared);
        // A file without the units table is left out, since the numbering queries would fail on
        // it.
        if (left.hasTable(QStringLiteral("strproduit"))) out.push_back(left);
    }
    // An archived unit keeps its key: a new unit never takes it.
    const QString archive = data::archive_database_path(dataFolder);
    if (QFileInfo::exists(archive)) out.push_back(db::Database::open(archive, db::OpenMode::Shared));
    return out;
}

// " 12 " gives 12. Signs, decimals and four digits fail the pattern; "0" and "000" pass it and are
// stopped by the range test.
std::optional<int> parse_quantity(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*\\d{1,3}\\s*$"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    const int q = text.trimmed().toInt();
    if (q < 1 || q > 999) return std::nullopt;
    return q;
}

// "03/2027" becomes "2027/03", which sorts by date as plain text. A blank or unfilled mask gives
// an empty string. Nothing is validated here; entree_stock checks the months beforehand.
QString month_stored(const QString& month) {
    const QString m = month.trimmed();
    if (m.isEmpty() || m == QStringLiteral("__/____")) return {};
    return m.right(4) + QLatin1Char('/') + m.left(2);
}

// Finds where the units of a depot are written. With zone right "N", or for the main depot, that
// is the master and no client is looked up; otherwise the depot's client decides through its zone.
// Test `refusal` first: when it is filled, path and zone have not been set.
EntryTarget entry_target(const db::Database& mondrel, const EntryContext& context, const QString& depot) {
    EntryTarget t;
    const QString mainPath = QDir(context.dataFolder).filePath(QStringLiteral("mondrel.mdb"));
    const QString dep = depot.trimmed().toUpper();
    if (context.zoneRight.trimmed().toUpper() == QStringLiteral("N") || dep == kMainDepot) {
        t.path = mainPath;
        t.zone = kv::data::kNoZone;
        return t;
    }
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select clt_cod, clt_zone from strclient where clt_dep = ? order by clt_cod"), {dep});
    rs.moveLast();
    const int n = rs.eof() ? 0 : rs.recordCount();
    if (n == 0) {
        t.refusal = QStringLiteral("Ce dépôt ne correspond pas à un dépôt client - la création est annulée");
        return t;
    }
    // Several clients could belong to different zones, so the depot no longer points to a single
    // database.
    if (n > 1) {
        t.refusal = QStringLiteral("plusieurs clients ont ce n° de dépôt - la créatioon est annulée");
        return t;
    }
    // Exactly one row remains possible after the two tests, so the row moveLast stopped on is the
    // client sought.
    const QString zone = rs.text("clt_zone").trimmed();
    // A client without a commercial zone keeps its units in the master database.
    if (zone.isEmpty() || zone == kv::data::kNoZone) {
        t.path = mainPath;
        t.zone = kv::data::kNoZone;
        return t;
    }
    const QString path = kv::data::zone_database_path(mondrel, context.dataFolder, zone);
    if (path.isEmpty()) {
        t.refusal = QStringLiteral("La zone %1 du client de ce dépôt n'est pas une zone connue - la création est annulée").arg(zone);
        return t;
    }
    // The existence test turns a missing file into a refusal before entree_stock tries to attach
    // it.
    if (!QFileInfo::exists(path)) {
        t.refusal = QStringLiteral("La base des produits de la zone %1 est introuvable - la création est annulée").arg(zone);
        return t;
    }
    t.path = path;
    t.zone = zone;
    return t;
}

// Runs in three stages: checks that can refuse, one transaction that writes the units, then the
// supplier's price. A database error inside the transaction is not caught here and reaches the
// caller.
EntryResult entree_stock(const db::Database& mondrel, const EntryContext& context, const StockEntry& entry) {
    // Every check first: nothing is written by a refused entry.
    const std::optional<int> quantity = parse_quantity(entry.quantity);
    if (!quantity) return refused(QStringLiteral("Quantité incorrecte"));
    if (entry.lot.trimmed().isEmpty()) return refused(QStringLiteral("Le N° LOT est obligatoire en saisie"));
    // An empty prefix means the delivery date is not valid. Today's date is accepted, a later one
    // is not.
    const QString prefix = registration_prefix(entry.deliveryDate);
    if (prefix.isEmpty() || ui::parse_french_date(entry.deliveryDate.trimmed()) > context.today)
        return refused(QStringLiteral("date livraison invalide"));
    if (!optional_date_ok(entry.orderDate)) return refused(QStringLiteral("date commande invalide"));
    if (!optional_date_ok(entry.plannedDate)) return refused(QStringLiteral("date prevue livraison invalide"));
    if (entry.sterile != QStringLiteral("N")) {
        if (!month_ok(entry.sterilMonth.trimmed())) return refused(QStringLiteral("date stérilisation incorrecte"));
        if (!month_ok(entry.expiryMonth.trimmed())) return refused(QStringLiteral("date péremption incorrecte"));
    }
    // The count must be exactly one: a missing reference and a duplicated one are both refused, as
    // the stock update further down works by reference.
    if (mondrel.scalar(QStringLiteral("select count(*) from strarticle where art_ref = ?"), {entry.reference}).toInt() != 1)
        return refused(QStringLiteral("Cet article n'existe pas"));
    const EntryTarget target = entry_target(mondrel, context, entry.depot);
    if (!target.refusal.isEmpty()) return refused(target.refusal);

    const bool inMain = target.zone == kv::data::kNoZone;
    const bool lotStep = is_tambrix(context) && entry.type == QStringLiteral("F");

    // One transaction over the master and the zone database (attached to the master's
    // connection): the units, the article's stock count and the lot step commit together. Its
    // write lock on the master is the lock of every creation of units: the next number is taken
    // over the master and every zone database while it is held, so that two workstations
    // entering stock into two zones cannot give the same number.
    std::optional<db::Attached> zone;
    // Schema name put before the units table in the insert: the master's own, or the attached
    // zone's. The lot step and the article stay in the master either way.
    QString units = QStringLiteral("main");
    if (!inMain) {
        // Attached before the transaction begins and released after it ends, because the inserts
        // in between name its schema.
        zone.emplace(mondrel, target.path, QStringLiteral("kv_zone"));
        units = zone->name();
    }
    EntryResult result;
    const bool allocated = db::in_transaction(mondrel, [&] {
        // The list of databases and the highest numbers are read under the lock; taken earlier,
        // another workstation could use the same numbers in between.
        const std::optional<QString> first =
            allocate_registration(company_product_databases(mondrel, context.dataFolder), prefix, *quantity);
        // Fails before the first insert, so a refusal for lack of numbers leaves nothing written.
        if (!first) return false;
        QString chrono = QStringLiteral("00"), num = QStringLiteral("00");
        if (lotStep) {
            db::Recordset steps = mondrel.openRecordset(
                QStringLiteral("select suivi_chrono, suivi_num from strsuivilot where suivi_ref = ? and suivi_lot = ? "
                               "order by suivi_chrono, suivi_num"),
                {entry.reference, entry.lot.trimmed().toUpper()});
            // Continues from the last step of this reference and lot: "01" and "03" give "02" and
            // "04". With no earlier step both start from 0 and become "01".
            double c = 0, n = 0;
            if (!steps.eof()) {
                steps.moveLast();
                c = steps.text("suivi_chrono").toDouble();
                n = steps.text("suivi_num").toDouble();
            }
            steps.close();
            chrono = two(c + 1);
            num = two(n + 1);
            // One step covers the whole quantity. Its two counters are stored both as current and
            // as initial values, and the same pair is copied into each unit below.
            mondrel.execute(
                QStringLiteral("insert into strsuivilot (suivi_ref, suivi_lot, suivi_etat_dep, suivi_etat_arr, suivi_date, "
                               "suivi_date_tri, suivi_qte, suivi_user, suivi_derog, suivi_chrono, suivi_chrono_init, "
                               "suivi_num, suivi_num_init, suivi_etat) values (?, ?, 'STK', 'LIB', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ENCOURS')"),
                {entry.reference, entry.lot.trimmed().toUpper(), ui::format_french_date(context.today),
                 context.today.toString(QStringLiteral("yyyyMMdd")), *quantity, context.user, entry.derogation.trimmed(),
                 chrono, chrono, num, num});
        }
        // Counting is done on an integer and eight() pads it again: three units from "05030041"
        // get 05030041, 05030042 and 05030043.
        qint64 number = first->toLongLong();
        for (int i = 0; i < *quantity; ++i, ++number) {
            UnitRow row;
            fill_unit(row, context, entry, eight(number), chrono, num);
            // One placeholder per column, so adding a column in fill_unit needs no change to this
            // statement.
            const QStringList marks(row.columns.size(), QStringLiteral("?"));
            mondrel.execute(QStringLiteral("insert into %1.strproduit (%2) values (%3)")
                                .arg(units, row.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            row.values);
            result.numbers << eight(number);
        }
        // A null stock counts as zero; without coalesce the sum would stay null. The count rises
        // by the full quantity, whichever database holds the units.
        mondrel.execute(QStringLiteral("update strarticle set art_stk = coalesce(art_stk, 0) + ? where art_ref = ?"),
                        {*quantity, entry.reference});
        return true;
    });
    // Released here, ahead of the refusal and of the price step, so neither path keeps the zone
    // attached.
    zone.reset();
    if (!allocated)
        return refused(QStringLiteral("Plus aucun numéro d'immatriculation libre pour le mois %1/20%2 - la création est annulée")
                           .arg(prefix.right(2), prefix.left(2)));
    // Set once the transaction has succeeded. The price step below may still add a message, so a
    // filled message does not by itself mean that the entry was refused.
    result.ok = true;
    result.databasePath = target.path;

    // The company TAMBRIX keeps the supplier's last purchase price of the reference.
    if (is_tambrix(context)) {
        // The units are already committed, so a database error here becomes a message instead of
        // an exception that would suggest the entry had failed.
        try {
            db::Database fouach = db::Database::open(QDir(context.dataFolder).filePath(QStringLiteral("fouach.mdb")));
            db::Recordset q = fouach.openRecordset(
                QStringLiteral("select * from strfouach where fouach_ref = ? and fouach_fou = ? order by rowid"),
                {entry.reference, entry.supplier.trimmed()});
            // Updates the supplier's row for this reference, the one with the lowest rowid if
            // there are several, or adds one when none exists.
            if (q.eof()) q.addNew(); else q.edit();
            q.setValue("fouach_ref", entry.reference);
            q.setValue("fouach_fou", entry.supplier.trimmed());
            q.setValue("fouach_nom", entry.supplierName.left(30));
            q.setValue("fouach_pa", entry.purchasePrice);
            // With company code "CH" the reference is stored as the supplier's code and the
            // currency is set to CHF. Otherwise the code is emptied and the currency column is
            // left untouched.
            const bool swiss = context.companyCode == QStringLiteral("CH");
            q.setValue("fouach_code", swiss ? entry.reference : QString());
            if (swiss) q.setValue("fouach_mon", QStringLiteral("CHF"));
            q.update();
        } catch (const db::DbError& e) {
            result.message = QStringLiteral("Les produits sont créés mais le prix d'achat du fournisseur n'a pas pu être "
                                            "enregistré : %1").arg(e.text());
        }
    }
    return result;
}

// Prefills an entry from the article's row. Quantity, lot, dates, depot and supplier are not
// touched and must be filled in before entree_stock is called.
StockEntry entry_for_article(const db::Recordset& art) {
    StockEntry e;
    e.reference = art.text("art_ref");
    e.label = art.text("art_li1");
    e.type = art.text("art_typ");
    // Only a null is replaced by "N"; other values pass through as stored.
    e.sterile = art.value("art_ste").isNull() ? QStringLiteral("N") : art.text("art_ste");
    e.tariff = art.value("art_tar").isNull() ? QStringLiteral("H") : art.text("art_tar");
    // Depends on the tariff set just above: "H", which also stands in for a null, takes art_pv1,
    // and other tariffs take art_ttc.
    e.salePrice = art.number(e.tariff == QStringLiteral("H") ? "art_pv1" : "art_ttc");
    e.tips = art.text("art_tip");
    e.lpp = art.text("art_lpp");
    e.homologation = art.text("art_nho");
    return e;
}

}  // namespace kv::products
