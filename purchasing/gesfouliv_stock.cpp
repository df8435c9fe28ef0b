// The stock side of a supplier delivery: the article read, the average purchase price, the
// months, the commit of one delivered line, the note register, closing and balancing.
#include "purchasing/gesfouliv_stock.h"

#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "purchasing/order_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kv::purchasing {

namespace {

// The comparison ignores case and surrounding spaces. The result switches on two extra steps in
// deliver_line: the lot trail for articles of kind F and the update of the supplier catalogue.
bool gesfouliv_is_tambrix(const products::EntryContext& c) {
    return c.companyName.trimmed().compare(QStringLiteral("TAMBRIX"), Qt::CaseInsensitive) == 0;
}

// Keeps "no value" apart from zero, which the average price calculation needs. A column may come
// back as text, and then ui::parse_number decides whether it holds a number at all.
std::optional<double> gesfouliv_optional(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        const std::optional<double> n = ui::parse_number(v.toString());
        return n;
    }
    return v.toDouble();
}

// Pads to eight digits, so 123 becomes "00000123".
QString gesfouliv_eight(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
// Drops the decimals and pads to two digits, so 4.0 becomes "04".
QString gesfouliv_two(double n) { return QStringLiteral("%1").arg(static_cast<int>(n), 2, 10, QLatin1Char('0')); }

// A refusal is a fresh result carrying only the message, so no unit numbers or flags gathered
// before the refusal reach the caller.
DeliveryResult gesfouliv_refused(const QString& message) {
    DeliveryResult r;
    r.message = message;
    return r;
}

// A whole number of pieces, 0 to 9999.
std::optional<int> gesfouliv_pieces(const QString& text) {
    // Digits only: a sign, a decimal part or an empty text is refused. With at most four digits
    // the later toInt cannot overflow.
    static const QRegularExpression re(QStringLiteral("^\\s*\\d{1,4}\\s*$"));
    if (!re.match(text).hasMatch()) return std::nullopt;
    return text.trimmed().toInt();
}

// Turns the typed MM/yyyy into the stored yyyy/MM, so "03/2024" is written as "2024/03". It cuts
// by position and needs a month that month_valid has accepted.
QString gesfouliv_stored_month(const QString& m) { return m.right(4) + QLatin1Char('/') + m.left(2); }

}  // namespace

// Looks the article up by its exact reference. When there is none, the result still carries the
// reference, with found left unset and the other fields at their defaults.
DeliveryArticle read_delivery_article(const db::Database& mondrel, const QString& reference,
                                      const QString& companyCode) {
    DeliveryArticle a;
    a.reference = reference;
    // One row read forward: the article is read at every delivered line.
    QStringList names;
    QVariantList row;
    mondrel.forEachRow(QStringLiteral("select * from strarticle where art_ref = ? order by art_ref limit 1"), {reference},
                       [&](const QStringList& columns, const QVariantList& values) {
                           names = columns;
                           row = values;
                       });
    if (row.isEmpty()) return a;
    a.found = true;
    const auto value = [&](const QString& field) { return db::row_value(names, row, field); };
    // A null column leaves the field at its default instead of overwriting it with an empty text.
    auto take = [&](const char* field, QString& into) {
        const QVariant v = value(QString::fromLatin1(field));
        if (!v.isNull()) into = v.toString();
    };
    take("art_rfou", a.supplierRef);
    take("art_tar", a.tariff);
    take("art_aig", a.follow);
    take("art_li1", a.label);
    take("art_tip", a.tips);
    take("art_lpp", a.lpp);
    take("art_nho", a.homologation);
    take("art_ste", a.sterile);
    take("art_typ", a.kind);
    take("art_gpie", a.pieces);
    // The tariff picks which sale price column is read, so this must come after the take of
    // art_tar. Tariff H uses art_pv1, every other value art_ttc.
    const QVariant sale = value(a.tariff == QStringLiteral("H") ? QStringLiteral("art_pv1") : QStringLiteral("art_ttc"));
    if (!sale.isNull()) a.salePrice = sale.toDouble();
    // The EAN is filled for this company code only, which is also the one for which deliver_line
    // writes pro_ean on each unit.
    if (companyCode == QStringLiteral("JX")) {
        const QVariant ean = value(QStringLiteral("art_ean"));
        if (!ean.isNull() && !ean.toString().trimmed().isEmpty()) a.ean = ean.toString();
    }
    return a;
}

// Weighted average: the value of the old stock plus the value delivered, divided by the new stock.
// With 10 in stock at 2.00 and 5 delivered at 5.00, the value is 20 + 25 = 45 and the average 45 /
// 15 = 3.00. An unknown stock or average counts as an old value of 0.
StockAfter stock_after_delivery(std::optional<double> stock, std::optional<double> average, double q, double u) {
    double value = (stock && average) ? *average * *stock : 0;
    const double n = stock ? *stock + q : q;
    value += u * q;
    StockAfter r;
    r.stock = n;
    // The average stays empty when the new stock or the total value is not above zero. This avoids
    // a division by zero and tells deliver_line to keep the average already stored.
    if (n > 0 && value > 0) r.average = ui::round_money(value / n);
    return r;
}

// The same weighting for a single unit, except that the average is always filled. With 4 in stock
// at 10.00 and one unit at 15.00, r.stock is 5 and the average (10 × 4 + 15) / 5 = 11.00. An
// unknown stock starts at 1, and the average is then the unit's own price.
StockAfter stock_after_file_unit(std::optional<double> stock, std::optional<double> average,
                                 std::optional<double> price) {
    StockAfter r;
    r.stock = stock ? *stock + 1 : 1;
    const double a = average.value_or(0);
    r.average = ui::round_money(a);
    if (!price) return r;  // no price: the average is written again as it was
    const double p = a * (r.stock - 1) + *price;
    if (r.stock != 0 && p != 0) r.average = ui::round_money(p / r.stock);
    return r;
}

// Brings typed forms to MM/yyyy: "3/2024", "32024" and "032024" all become "03/2024". It only
// rearranges the text; whether the month exists is for month_valid to say.
QString normalise_month(const QString& month) {
    QString m = month.trimmed();
    if (m.size() > 1 && m.at(1) == QLatin1Char('/')) m.prepend(QLatin1Char('0'));
    // Without a slash, the last four characters are taken as the year. Four characters or fewer
    // are left as they are, since no month would remain in front.
    if (m.size() > 4 && (m.size() < 3 || m.at(2) != QLatin1Char('/')) && !m.contains(QLatin1Char('/'))) {
        m.insert(m.size() - 4, QLatin1Char('/'));
        if (m.size() > 1 && m.at(1) == QLatin1Char('/')) m.prepend(QLatin1Char('0'));
    }
    return m;
}

// Reads the first two characters, so the month needs its leading zero: "3/2024" gives "3/", which
// is no number, and the result is 0.
int month_of(const QString& month) {
    bool ok = false;
    const int m = month.trimmed().left(2).toInt(&ok);
    return ok ? m : 0;
}

int year_of(const QString& month) {
    bool ok = false;
    const int y = month.trimmed().right(4).toInt(&ok);
    return ok ? y : 0;
}

// Puts the year first so that comparing texts follows the calendar: "03/2024" gives "202403",
// which sorts before "202502", whereas the typed forms would sort the other way round.
QString month_key(const QString& month) {
    const QString m = month.trimmed();
    return m.right(4) + m.left(2);
}

// Five years after sterilisation, less one month. "03/2024" gives 02/2029; "01/2024" steps back
// over the new year and gives 12/2028. twoDigits only decides whether the month is padded,
// "02/2029" or "2/2029".
QString proposed_expiry(const QString& sterilMonth, bool twoDigits) {
    int m = month_of(sterilMonth) - 1;
    int y = year_of(sterilMonth) + 5;
    if (m < 1) {
        m = 12;
        y -= 1;
    }
    return (twoDigits ? QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) : QString::number(m)) +
           QLatin1Char('/') + QString::number(y);
}

// Demands the two-digit month from 01 to 12 and a four-digit year. month_key and
// gesfouliv_stored_month cut the text by position and rely on this shape.
bool month_valid(const QString& month) {
    static const QRegularExpression re(QStringLiteral("^(0[1-9]|1[0-2])/\\d{4}$"));
    return re.match(month.trimmed()).hasMatch();
}

QString delivery_sort_key(const QString& date) { return ui::date_sort_key(date); }

// Commits one delivered line. Input checks come first, then a single transaction writes the stock
// movement or the numbered units, the article's stock and average, the catalogue price and the
// order line, so that they succeed or fail together. On success, movement or numbers tells the
// caller which kind of entry was made.
DeliveryResult deliver_line(const db::Database& mondrel, const products::EntryContext& context,
                            const DeliveredLine& line) {
    // Every check before anything is written.
    const std::optional<int> pieces = gesfouliv_pieces(line.quantity);
    if (!pieces) return gesfouliv_refused(QStringLiteral("Quantité incorrecte"));
    // Both prices are checked because both are stored: price goes into the units, the movement and
    // the average, typedPrice into the supplier catalogue. NaN and infinity are refused, as they
    // would spoil the average for later deliveries.
    if (!std::isfinite(line.price) || line.price < 0 || !std::isfinite(line.typedPrice) || line.typedPrice < 0)
        return gesfouliv_refused(QStringLiteral("Prix d'achat incorrect"));
    const QString prefix = products::registration_prefix(line.date);
    if (prefix.isEmpty()) return gesfouliv_refused(QStringLiteral("date incorrecte"));
    const DeliveryArticle art = read_delivery_article(mondrel, line.reference, context.companyCode);
    // Decides how the goods are recorded: a followed article gets one row and one number per
    // piece, any other a single stock movement for the whole quantity.
    const bool followed = art.follow == QStringLiteral("O");
    const bool lotKind = art.kind == QStringLiteral("F") || art.kind == QStringLiteral("N");
    if (followed && lotKind && line.lot.trimmed().isEmpty())
        return gesfouliv_refused(QStringLiteral("Le N° LOT est obligatoire en saisie"));
    if (line.sterile) {
        // A trading article has no sterilisation month: its expiry alone is then kept.
        const bool noSterilMonth = line.sterilMonth.trimmed().isEmpty();
        if (!noSterilMonth && !month_valid(line.sterilMonth))
            return gesfouliv_refused(QStringLiteral("date stérilisation incorrecte"));
        // Expiry in the same month as sterilisation is accepted; only an earlier one is refused.
        // Both months must have passed month_valid before their keys are compared, which the order
        // of the tests ensures.
        if (!month_valid(line.expiryMonth) ||
            (!noSterilMonth && month_key(line.expiryMonth) < month_key(line.sterilMonth)))
            return gesfouliv_refused(QStringLiteral("date péremption incorrecte"));
    }
    const int q = *pieces;
    const bool tambrix = gesfouliv_is_tambrix(context);
    // An empty client order and "000000" both mean the goods are for stock; otherwise each unit is
    // marked 'A' and carries the order number.
    const bool forClient = !line.clientOrder.trimmed().isEmpty() && line.clientOrder != QStringLiteral("000000");
    const QDir data(context.dataFolder);

    // Declared outside the transaction, so the order file stays attached until the commit or
    // rollback is over.
    db::Attached orders(mondrel, data.filePath(QStringLiteral("cdefou.mdb")), QStringLiteral("kv_liv_cde"));
    std::optional<db::Attached> catalogue;
    const QString fouachPath = data.filePath(QStringLiteral("fouach.mdb"));
    // The catalogue is optional: without the file, or for another company, the variable stays
    // empty and the price update further down is skipped.
    if (tambrix && QFileInfo::exists(fouachPath)) catalogue.emplace(mondrel, fouachPath, QStringLiteral("kv_liv_ach"));

    DeliveryResult result;
    // A refusal found inside the transaction throws, so that what the line had already written
    // (the lot trail) is rolled back with it.
    struct Refused {};
    // Tells the two kinds of refusal apart after the catch: a text means the order line has
    // changed or gone, an empty one means no registration number was left.
    QString refusal;
    bool done = false;
    try {
    done = db::in_transaction(mondrel, [&] {
        // The order line as it stands now.
        bool hasLine = false;
        qint64 lineRow = -1;
        double qliv = 0, qrel = 0;
        // The quantities are read inside the transaction, not taken from the caller, because the
        // new totals at the end are computed from them.
        mondrel.forEachRow(
            QStringLiteral("select rowid, fac_qliv, fac_qrel from kv_liv_cde.strcdel where fac_no = ? and fac_aa = ? "
                           "and fac_lg = ? order by rowid limit 1"),
            {line.order, line.year, line.line}, [&](const QStringList&, const QVariantList& v) {
                hasLine = true;
                lineRow = v.value(0).toLongLong();
                qliv = db::number_value(v.value(1));
                qrel = db::number_value(v.value(2));
            });
        if (!hasLine) {
            refusal = QStringLiteral("La ligne %1 de la commande %2 n'existe plus : la livraison n'est pas enregistrée.")
                          .arg(line.line, line.order);
            throw Refused{};
        }
        // Delivering more than remains passes only if overRemaining equals the remainder stored
        // now. With 5 remaining, 8 delivered and overRemaining at 5 it goes through; if another
        // delivery has since brought the remainder down to 3, it is refused.
        if (q > qrel && !(line.overRemaining && *line.overRemaining == qrel)) {
            refusal = QStringLiteral("Qté livrée > Qté reliquat!! La ligne %1 de la commande %2 n'a plus que %3 à livrer : "
                                     "la livraison de %4 n'est pas enregistrée.")
                          .arg(line.line, line.order, QString::number(std::llround(qrel)), QString::number(q));
            throw Refused{};
        }

        if (!followed) {
            mondrel.execute(QStringLiteral("insert into strmvtstk (ref_stk, eta_stk, qte_stk, pri_stk, com_stk, memo_stk, "
                                           "dat_stk, tri_stk) values (?, 'E', ?, ?, ?, ?, ?, ?)"),
                            {line.reference, q, line.price,
                             (QStringLiteral("BL : ") + line.note + QLatin1Char('/') + line.supplierName).left(30),
                             line.memo, line.date, delivery_sort_key(line.date)});
            result.movement = true;
        } else if (q > 0) {
            // These values are written on each unit, and stay "00" when the article gets no lot
            // trail step.
            QString chrono = QStringLiteral("00"), num = QStringLiteral("00");
            if (tambrix && art.kind == QStringLiteral("F")) {
                db::Recordset steps = mondrel.openRecordset(
                    QStringLiteral("select suivi_chrono, suivi_num from strsuivilot where suivi_ref = ? and suivi_lot = ? "
                                   "order by suivi_chrono, suivi_num"),
                    {line.reference, line.lot});
                double c = 0, n = 0;
                if (!steps.eof()) {
                    // The query sorts the trail, so the last row is the latest step and the new
                    // one follows it: after "03" and "02" come "04" and "03". A lot with no trail
                    // starts at "01" and "01".
                    steps.moveLast();
                    c = steps.text("suivi_chrono").toDouble();
                    n = steps.text("suivi_num").toDouble();
                }
                steps.close();
                chrono = gesfouliv_two(c + 1);
                num = gesfouliv_two(n + 1);
                mondrel.execute(
                    QStringLiteral("insert into strsuivilot (suivi_ref, suivi_lot, suivi_etat_dep, suivi_etat_arr, suivi_date, "
                                   "suivi_date_tri, suivi_qte, suivi_user, suivi_derog, suivi_chrono, suivi_chrono_init, "
                                   "suivi_num, suivi_num_init, suivi_etat) values (?, ?, 'STK', 'LIB', ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "'ENCOURS')"),
                    {line.reference, line.lot, ui::format_french_date(context.today),
                     context.today.toString(QStringLiteral("yyyyMMdd")), q, context.user, line.derogation, chrono, chrono,
                     num, num});
            }
            // Gets the first of q consecutive numbers, looked for across the company's product
            // databases and not just this one. The loop below counts up from it.
            const std::optional<QString> first = products::allocate_registration(
                products::company_product_databases(mondrel, context.dataFolder), prefix, q);
            // Thrown with refusal still empty, which leads to the message about exhausted numbers
            // at the end.
            if (!first) throw Refused{};

            QStringList columns;
            QVariantList values;
            // Appends a name and its value together, so both lists keep the same order and length.
            // The registration number must stay the first entry, because the insert loop replaces
            // values[0] for each unit.
            auto set = [&](const char* c, const QVariant& v) {
                columns << QString::fromLatin1(c);
                values << v;
            };
            set("imm_art", QString());
            set("ref_art", line.reference);
            set("num_cde", line.order);
            set("dat_cde", line.orderDate);
            set("tri_cde", delivery_sort_key(line.orderDate));
            set("fou_cde", line.supplier);
            set("num_liv", line.note);
            set("dat_liv", line.date);
            set("tri_liv", delivery_sort_key(line.date));
            set("dat_dlv", line.plannedDate);
            set("tri_dlv", delivery_sort_key(line.plannedDate));
            set("pro_typ", art.kind);
            if (lotKind) {
                set("ino_cer", QString());
                set("pee_cer", QString());
                set("reg_art", QString());
                set("pie_art", 0);
                set("lot_art", line.lot.isEmpty() ? QStringLiteral(" ") : line.lot);
            }
            set("num_ste", line.sterile ? line.sterilNumber : QString());
            set("dat_ste", line.sterile && !line.sterilMonth.trimmed().isEmpty()
                               ? gesfouliv_stored_month(line.sterilMonth.trimmed())
                               : QString());
            set("dat_per", line.sterile ? gesfouliv_stored_month(line.expiryMonth.trimmed()) : QString());
            set("num_dep", line.depot.trimmed().toUpper());
            set("clt_dep", QString());
            set("nom_dep", QString());
            set("nbl_dep", QString());
            set("tes_vte", forClient ? QStringLiteral("A") : QStringLiteral("N"));
            set("num_vte", forClient ? line.clientOrder : QString());
            set("clt_vte", QString());
            set("ref_vte", QString());
            set("pro_pac", line.price);
            set("pro_vte", art.salePrice);
            set("pro_li1", art.label);
            set("pro_tip", art.tips);
            set("pro_lpp", art.lpp);
            set("pro_nho", art.homologation);
            set("pro_tar", art.tariff);
            for (const char* f : {"reg_pat", "reg_clt", "reg_dat", "fou_imm", "fou_ref"}) set(f, QString());
            set("pro_ann", QStringLiteral("20"));
            set("pro_mon", context.currency);
            set("dat_cre", context.today.toString(QStringLiteral("yyyyMMdd")));
            set("mot_pas", context.user);
            // Some columns are written for certain company codes only; for the others they are
            // left out of the insert altogether.
            const QString cc = context.companyCode;
            if (cc == QStringLiteral("JV") || cc == QStringLiteral("JX") || cc == QStringLiteral("QX") ||
                cc == QStringLiteral("CH"))
                set("ind_ste", line.sterilIndex);
            if (cc == QStringLiteral("JX")) set("pro_ean", art.ean.left(13));
            set("etat_chrono", chrono);
            set("etat_num", num);
            set("fac_datl", ui::empty_date());
            set("fac_datlp", ui::empty_date());
            set("fac_datl_tri", ui::empty_sort_key());
            set("fac_datlp_tri", ui::empty_sort_key());
            set("num_cde_clt", QString());
            // Builds one placeholder per column, so three columns would give "?, ?, ?". Only the
            // fixed column names enter the SQL text; the values are bound.
            const QString sql = QStringLiteral("insert into main.strproduit (%1) values (%2)")
                                    .arg(columns.join(QStringLiteral(", ")),
                                         QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
            qint64 number = first->toLongLong();
            // One row per piece, differing only in the number: a first number of 24030007 and a
            // quantity of 3 give 24030007, 24030008 and 24030009.
            for (int i = 0; i < q; ++i, ++number) {
                values[0] = gesfouliv_eight(number);
                mondrel.execute(sql, values);
                result.numbers << gesfouliv_eight(number);
            }
        }

        // The article: stock, last and average purchase price, quantity on order.
        std::optional<QVariantList> stocked;
        // Stock and average are read again within the transaction, so the new figures start from
        // the current row. If the article is not found, this update is skipped and the rest of the
        // delivery still goes on.
        mondrel.forEachRow(
            QStringLiteral("select rowid, art_stk, art_pam from strarticle where art_ref = ? order by art_ref limit 1"),
            {line.reference}, [&](const QStringList&, const QVariantList& v) { stocked = v; });
        if (stocked) {
            const qint64 row = stocked->value(0).toLongLong();
            const StockAfter after =
                stock_after_delivery(gesfouliv_optional(stocked->value(1)), gesfouliv_optional(stocked->value(2)), q, line.price);
            // Only what was still expected leaves the quantity on order: with 8 delivered and 5
            // remaining, it falls by 5.
            const double onOrder = std::min<double>(q, qrel);
            // The last purchase price is replaced outright, while the average is kept when the
            // calculation gave none: the null passed in makes coalesce fall back on the stored
            // value.
            mondrel.execute(QStringLiteral("update strarticle set art_stk = ?, art_dpa = ?, art_pam = coalesce(?, art_pam), "
                                           "art_cdef = coalesce(art_cdef, 0) - ? where rowid = ?"),
                            {after.stock, line.price,
                             after.average ? QVariant(*after.average) : QVariant(QMetaType(QMetaType::Double)), onOrder,
                             row});
        }
        if (catalogue) {
            // One catalogue entry per supplier and reference: the first match is updated, and a
            // new one inserted only if there is none. It takes the typed price, not the one used
            // for the average.
            const QVariant existing = mondrel.scalar(
                QStringLiteral("select rowid from kv_liv_ach.strfouach where fouach_fou = ? and fouach_ref = ? order by rowid"),
                {line.supplier, line.reference});
            if (existing.isValid() && !existing.isNull())
                mondrel.execute(QStringLiteral("update kv_liv_ach.strfouach set fouach_nom = ?, fouach_pa = ?, "
                                               "fouach_code = '' where rowid = ?"),
                                {line.supplierName.left(30), line.typedPrice, existing});
            else
                mondrel.execute(QStringLiteral("insert into kv_liv_ach.strfouach (fouach_ref, fouach_fou, fouach_nom, "
                                               "fouach_pa, fouach_code) values (?, ?, ?, ?, '')"),
                                {line.reference, line.supplier, line.supplierName.left(30), line.typedPrice});
        }
        // The remainder stops at zero when more is delivered than expected: 2 already delivered, 5
        // remaining and 8 now give 10 and 0. A quantity of zero leaves the order line untouched.
        if (q > 0)
            mondrel.execute(QStringLiteral("update kv_liv_cde.strcdel set fac_qliv = ?, fac_qrel = ? where rowid = ?"),
                            {qliv + q, std::max(0.0, qrel - q), lineRow});
        return true;
    });
    } catch (const Refused&) {
        done = false;
    }
    if (!done && !refusal.isEmpty()) {
        DeliveryResult refused = gesfouliv_refused(refusal);
        // Marks a refusal caused by the state of the order, not by the input, so the caller can
        // tell that the line it holds is out of date.
        refused.stale = true;
        return refused;
    }
    // The prefix holds the year and then the month, two digits each, so "2403" is shown as
    // 03/2024.
    if (!done)
        return gesfouliv_refused(
            QStringLiteral("Création impossible : plus aucun numéro d'immatriculation libre pour le mois %1/20%2")
                .arg(prefix.right(2), prefix.left(2)));
    result.ok = true;
    return result;
}

// Returns false, writing nothing, when the same number, date and supplier are already registered.
// The check and the insert share a transaction.
bool register_delivery_note(const db::Database& cptfou, const QString& number, const QString& date,
                            const QString& supplier) {
    return db::in_transaction(cptfou, [&] {
        // One note of one supplier: two suppliers may number their notes alike.
        if (cptfou.scalar(QStringLiteral("select count(*) from strbonliv where liv_num = ? and liv_dat = ? and liv_fou = ?"),
                          {number, date, supplier})
                .toInt() > 0)
            return false;
        cptfou.execute(QStringLiteral("insert into strbonliv (liv_fou, liv_num, liv_dat, liv_trs, liv_lib) "
                                      "values (?, ?, ?, 'N', 'Non transfere en compta')"),
                       {supplier, number, date});
        return true;
    });
}

// Counts lines whose remainder is not zero, a null counting as zero. Line '000' is left out here
// and in balance_order.
int lines_to_deliver(const db::Database& cdefou, const QString& order, const QString& year) {
    return cdefou
        .scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000' "
                               "and coalesce(fac_qrel, 0) <> 0"),
                {order, year})
        .toInt();
}

// Counts and closes in one transaction. False means something remains to be delivered and the
// order stays open; an order with no countable line is closed.
bool close_when_delivered(const db::Database& cdefou, const QString& order, const QString& year) {
    return db::in_transaction(cdefou, [&] {
        if (lines_to_deliver(cdefou, order, year) != 0) return false;
        cdefou.execute(QStringLiteral("update strcdee set fac_cpt = 'T' where fac_no = ? and fac_aa = ?"), {order, year});
        return true;
    });
}

// Closes an order whatever remains on it, in three steps: lower the articles' quantities on order,
// mark the order 'T', then clear the remainders.
void balance_order(const db::Database& cdefou, const QString& order, const QString& year) {
    // What is given up is no longer on order: the articles' quantities on order ("mondrel.mdb"
    // beside the orders) fall by it in the same transaction.
    const db::Attached master(cdefou, QFileInfo(cdefou.path()).dir().filePath(QStringLiteral("mondrel.mdb")),
                              QStringLiteral("kv_sol_m"));
    db::in_transaction(cdefou, [&] {
        auto left = cdefou.openRecordset(QStringLiteral("select fac_ref, fac_qrel from strcdel where fac_no = ? and "
                                                        "fac_aa = ? and fac_lg <> '000' and coalesce(fac_qrel, 0) <> 0 "
                                                        "order by fac_lg, rowid"),
                                         {order, year});
        // The remainders must be read before they are set to zero below, as they are the amounts
        // to take off: a line with 4 left changes its article by -4. Once cleared, a second call
        // finds no such line and takes nothing off twice.
        for (; !left.eof(); left.moveNext())
            change_on_order(cdefou, master.name() + QStringLiteral(".strarticle"), left.text(QStringLiteral("fac_ref")),
                            -left.number(QStringLiteral("fac_qrel")));
        left.close();
        cdefou.execute(QStringLiteral("update strcdee set fac_cpt = 'T' where fac_rep = 'CDE' and fac_no = ? and fac_aa = ?"),
                       {order, year});
        // Only the remainder is cleared; the delivered quantity keeps showing what really arrived.
        cdefou.execute(QStringLiteral("update strcdel set fac_qrel = 0 where fac_no = ? and fac_aa = ? and fac_lg <> '000' "
                                      "and coalesce(fac_qrel, 0) <> 0"),
                       {order, year});
    });
}

}  // namespace kv::purchasing
