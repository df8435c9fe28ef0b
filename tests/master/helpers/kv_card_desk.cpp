// Another desk of the program on one card: loads the record as its card shows it, changes one
// field and saves the card whole through the card's own write path, as "Valider" does. Prints
// "ok", or "refus <message>" when the save is refused.
// Usage: kv_card_desk <card> <data folder> <key> <field> <value> [<company code> [<company name>]]
//   card: client, article, fournisseur, reservation, materiel (key "<reservation>/<line>"),
//         intervention (key "<reservation>/<line>"), liste (a code of a coded list, key
//         "<list>/<code>"), entete (a stored document's header, key "<kind>/<number>": its
//         header rewritten from the boxes its card shows, as stored but for the field), compte
//         (an account of the chart), taux (a commission rate, key "<representative>/<family>"),
//         lpp (a reimbursement code), confirmation (a placement confirmation's header in
//         "cdekstr.mdb", key "<year>/<number>", as "Modifier" and "Valider" save it), retour (a
//         return note's header in "bonfou.mdb", key "<year>/<number>", field "fac_refc").
// Other desks' writes that are no card's save (field and value unused): "supprime" deletes the
// reservation of that key from its list; "supprime_commande" deletes the client order of that
// key; "solde" gives up what remains of the supplier order "<year>/<number>" (closed, "T");
// "generation" generates the client order of that key
// into supplier orders, one per supplier, its lines marked ordered as they are written, and
// prints the numbers it wrote ("ok 000004").
// A client changed this way has no units nor confirmations to move: its zone change is the
// write of its row, as the card does for such a client.

#include "confirmations/pose_store.h"
#include "data/loaded_card.h"
#include "documents/doc_kinds.h"
#include "documents/facges_header_rules.h"
#include "master/artges_store.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "purchasing/gesbon_store.h"
#include "purchasing/gesfouliv_stock.h"
#include "purchasing/order_numbering.h"
#include "purchasing/order_store.h"
#include "reference/QV_parlpp.h"
#include "reference/param_rules.h"
#include "reference/partxrep_rules.h"
#include "reference/plan_rules.h"
#include "reservation/resa_store.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QMap>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace {

namespace db = kv::db;
namespace m = kv::master;
namespace r = kv::reservation;

// Writes one line of answer on standard output as UTF-8. The flush matters when the output is a
// pipe: a process waiting for the answer gets it at once, not when the buffer fills or the program
// ends.
void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// Like the other card functions, returns the exit code that main passes on: 0 saved, 2 a field or
// kind not taken here, 3 no row for the key, 4 a refusal whose message is on standard error. A
// refusal thrown as CardChanged goes through to main.
int client(const QString& data, const QString& key, const QString& field, const QString& value) {
    const db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
    const db::Recordset rs =
        mondrel.openRecordset(QStringLiteral("select * from strclient where clt_cod = ? order by rowid"), {key});
    if (rs.eof()) return 3;
    // Taken from the row before the new value is put in, so that the save receives the card as it
    // was loaded next to the row as it is to be written.
    const kv::data::LoadedCard card = m::client_card(rs);
    m::ClientRow row;
    for (const QString& f : m::client_fields()) row.insert(f, rs.text(f));
    // Replaces the text just read under that name. The name is not checked against the list of
    // fields here, so this function has no return of 2.
    row.insert(field, value);
    m::update_client(mondrel, row, &card);
    return 0;
}

// The company goes to the loaded card, to the list of its fields and to the save alike: the three
// must be given the same one, or they would not speak of the same set of fields.
int article(const QString& data, const QString& key, const QString& field, const QString& value,
            const m::artges::Company& company) {
    const db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
    const db::Recordset rs = mondrel.openRecordset(QStringLiteral("select * from strarticle where art_ref = ?"), {key});
    if (rs.eof()) return 3;
    const kv::data::LoadedCard card = m::artges::article_card(rs, company);
    QVariantMap values;
    // Stored values are kept as variants with their own type, where the client card reads text;
    // only the changed field goes in as the text of the command line.
    for (const QString& f : m::artges::card_fields(company)) values.insert(f, rs.value(f));
    values.insert(field, value);
    m::artges::save_article(mondrel, m::artges::SaveMode::Modify, values, company, QStringLiteral("ADM"),
                            QDate::currentDate(), std::nullopt, &card);
    return 0;
}

// Works on a Supplier structure instead of a map of names, so each field that can be changed needs
// its own branch below. Another name returns 2 before anything is written.
int supplier(const QString& data, const QString& key, const QString& field, const QString& value,
             const QString& company) {
    const db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
    const db::Recordset rs = mondrel.openRecordset(QStringLiteral("select * from strfournis where fou_cod = ?"), {key});
    if (rs.eof()) return 3;
    const kv::data::LoadedCard card = m::suppliers::supplier_card(rs, company);
    m::suppliers::Supplier s = m::suppliers::read_supplier(rs);
    if (field == QLatin1String("fou_tel1")) s.tel1 = value;
    else if (field == QLatin1String("fou_fax1")) s.fax1 = value;
    else if (field == QLatin1String("fou_nom")) s.nom = value;
    else return 2;
    m::suppliers::modify_supplier(mondrel, s, company, &card);
    return 0;
}

// Saves an existing code of a list. Unlike the cards above, this save can also report a refusal in
// its result, which becomes the return code 4.
int coded_list(const QString& data, const QString& key, const QString& field, const QString& value,
               const QString& company) {
    namespace p = kv::reference::param;
    const db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
    const QString letter = key.section(QLatin1Char('/'), 0, 0);
    // Takes everything after the first slash, so a code may itself hold one: "Z/../" gives the
    // list "Z" and the code "../".
    const QString code = key.section(QLatin1Char('/'), 1);
    const db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select * from strparam where cod_par = ? and num_par = ? order by rowid"), {letter, code});
    if (rs.eof()) return 3;
    const kv::data::LoadedCard card = p::code_card(rs, company);
    // The three last members start empty and are filled below only when the card of this list, for
    // this company, shows the field. What the card does not show is thus not carried over from the
    // row.
    p::CodeEntry e{letter, code, rs.text("lib_par"), {}, {}, {}};
    const QStringList shown = p::code_card_fields(letter, company);
    if (shown.contains(QStringLiteral("cpt_par"))) e.cpt = rs.text("cpt_par");
    if (shown.contains(QStringLiteral("fam_dep"))) e.famDep = rs.text("fam_dep");
    if (shown.contains(QStringLiteral("fam_anc"))) e.famAnc = rs.text("fam_anc");
    if (field == QLatin1String("lib_par")) e.label = value;
    else if (field == QLatin1String("fam_dep")) e.famDep = value;
    else return 2;
    const p::SaveResult r = p::save_code(mondrel, e, false, &card);
    // A status other than Written is a refusal without an exception. Its message goes to standard
    // error and the code 4 keeps main from printing "ok".
    if (r.status != p::Status::Written) {
        std::fprintf(stderr, "%s\n", r.message.toUtf8().constData());
        return 4;
    }
    return 0;
}

// Rebuilds the whole header from the stored row, changes one box and rewrites it. Two structures
// go to the write: the boxes as text, and the context (tables, amounts, row, loaded card) that the
// boxes do not hold.
int document_header(const QString& data, const QString& key, const QString& field, const QString& value,
                    const QString& company) {
    namespace d = kv::documents;
    const d::DocKind* kind = d::doc_kind(key.section(QLatin1Char('/'), 0, 0));
    // A kind that is not known gives a null pointer, and the file and table names below are read
    // through it: this test has to come first.
    if (!kind) return 2;
    const QString number = key.section(QLatin1Char('/'), 1);
    const db::Database kindDb = db::Database::open(data + kind->file);
    // The table name is put into the text because SQL cannot bind it as a parameter; the number is
    // bound. The rowid is asked for by name since "*" does not return it, and it is needed further
    // down to point at the row to rewrite.
    const db::Recordset rs = kindDb.openRecordset(
        QStringLiteral("select rowid, * from %1 where fac_no = ? and fac_lg = 'ENT' order by rowid").arg(kind->header_table),
        {number});
    if (rs.eof()) return 3;
    // The card is loaded by number and by the year of the row just found, so that it concerns the
    // same document if a number exists in several years.
    kv::data::LoadedCard card = d::document_header_card(kindDb, kind->rules, kind->header_table, number,
                                                        rs.text("fac_aa"));
    d::HeaderValues v;
    v.txtno = number;
    v.Mskfdat = rs.text("fac_datf");
    v.txtcde = rs.text("fac_clt");
    v.txtnom = rs.text("fac_nom");
    v.txtnom_fac = rs.text("fac_nom_edt");
    v.txtl1 = rs.text("fac_l1");
    v.txtl2 = rs.text("fac_l2");
    v.txtl3 = rs.text("fac_l3");
    v.txtl4 = rs.text("fac_l4");
    v.txtl5 = rs.text("fac_l5");
    v.Txtrep = rs.text("fac_rep");
    v.Txtfrn = rs.text("fac_refc");
    v.mskcdat = rs.text("fac_datc");
    v.txtchr = rs.text("fac_chr");
    v.txttrs = rs.text("fac_trs");
    v.txtpat = rs.text("fac_pat");
    v.txtbtr = rs.text("fac_btr");
    v.txtexp = rs.text("fac_exp");
    v.Txteur = rs.number("fac_eur");
    v.Txtrglt = rs.text("fac_rglt");
    v.Mskedat = rs.text("fac_ech");
    // The box is a yes or no, stored as "O" for yes: an empty or different value reads as no.
    v.franco = rs.text("fac_fco") == QLatin1String("O");
    // Done after all the boxes are filled, as a change made earlier would be overwritten by the
    // stored text.
    if (field == QLatin1String("fac_refc")) v.Txtfrn = value;
    else if (field == QLatin1String("fac_pat")) v.txtpat = value;
    else return 2;
    d::HeaderWrite w;
    w.kind = kind->rules;
    w.companyCode = company;
    // The amounts are handed over as they are stored: this change touches no line, so nothing is
    // computed again here.
    w.ht = rs.number("fac_ht");
    w.amounts = {rs.number("fac_rem"), rs.number("fac_esc"), rs.number("fac_acpt"), rs.number("fac_port"),
                 rs.number("fac_exo")};
    w.headerTable = kind->header_table;
    w.lineTable = kind->line_table;
    w.headerRow = rs.value(QStringLiteral("rowid")).toLongLong();
    // Only the address is kept: the card has to live until the update below has returned.
    w.loaded = &card;
    d::update_document_header(kindDb, v, w);
    return 0;
}

// The reference tables' cards: the stored row with one field changed, saved as "Valider" does.
int reference_card(const QString& card, const QString& data, const QString& key, const QString& field,
                   const QString& value) {
    namespace ref = kv::reference;
    // The chart of accounts is in its own database; the two other tables are in the main one. The
    // choice is made before the opening, which the three cards share.
    const bool chart = card == QLatin1String("compte");
    const db::Database d = db::Database::open(data + (chart ? QStringLiteral("compta.mdb") : QStringLiteral("mondrel.mdb")));
    if (chart) {
        const db::Recordset rs =
            d.openRecordset(QStringLiteral("select * from strplan where cpt_aff = ? order by rowid"), {key});
        if (rs.eof()) return 3;
        const kv::data::LoadedCard loaded = ref::plan_card(rs);
        // Filled by position, so the order of the values must follow the order of the members of
        // PlanAccount.
        ref::PlanAccount a{rs.text("cpt_aff"), rs.text("cpt_lib"), rs.text("cpt_edt")};
        if (field == QLatin1String("cpt_lib")) a.cpt_lib = value;
        else if (field == QLatin1String("cpt_edt")) a.cpt_edt = value;
        else return 2;
        ref::plan_save(d, a, false, true, &loaded);
        return 0;
    }
    // The key has two parts: "R1/PRO" looks for c_rep "R1" and c_ref "PRO". A key without a slash
    // leaves the second one empty.
    if (card == QLatin1String("taux")) {
        const db::Recordset rs = d.openRecordset(
            QStringLiteral("select * from strtauxrep where c_rep = ? and c_ref = ? order by rowid"),
            {key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1)});
        if (rs.eof()) return 3;
        const kv::data::LoadedCard loaded = ref::partxrep_card(rs);
        ref::CommissionRate r{rs.text("c_rep"), rs.text("c_nom"), rs.text("c_ref"), rs.text("c_fam"), rs.number("c_tau")};
        if (field == QLatin1String("c_nom")) r.c_nom = value;
        else if (field == QLatin1String("c_tau")) r.c_tau = value.toDouble();
        else return 2;
        ref::partxrep_save(d, r, false, true, &loaded);
        return 0;
    }
    // What remains is "lpp": main sends no other name than the three to this function, so there is
    // no test here.
    const db::Recordset rs = d.openRecordset(QStringLiteral("select * from strlpp where lpp_code = ? order by rowid"), {key});
    if (rs.eof()) return 3;
    const kv::data::LoadedCard loaded = ref::lpp_card(rs, true);
    ref::LppEntry e;
    e.code = rs.text("lpp_code");
    e.ancien = rs.text("lpp_ancien");
    e.label = rs.text("lpp_lib");
    e.price = rs.number("lpp_ttc");
    if (field == QLatin1String("lpp_lib")) e.label = value;
    else if (field == QLatin1String("lpp_ttc")) e.price = value.toDouble();
    else return 2;
    ref::save_lpp_code(d, e, false, &loaded);
    return 0;
}

// Changes any of the eighteen header fields listed below, by name, without a branch for each: the
// name read from the row and the member it fills are paired by their position in two arrays.
int confirmation(const QString& data, const QString& key, const QString& field, const QString& value) {
    namespace c = kv::confirmations;
    const db::Database conf = db::Database::open(data + QStringLiteral("cdekstr.mdb"));
    const QString aa = key.section(QLatin1Char('/'), 0, 0);
    const QString no = key.section(QLatin1Char('/'), 1, 1);
    const db::Recordset rs = conf.openRecordset(
        QStringLiteral("select * from strcdee where fac_aa = ? and fac_no = ? and fac_lg = 'ENT' order by rowid"), {aa, no});
    if (rs.eof()) return 3;
    const kv::data::LoadedCard card = c::header_card(rs);
    c::PoseHeader h;
    h.aa = aa;
    h.no = no;
    // The two arrays go together index by index: the eighth entry pairs h.intervention with
    // "fac_int". A field added or moved in one must be added or moved at the same place in the
    // other, or values would land in the wrong member; the loop takes its length from the names.
    QString* boxes[] = {&h.pat, &h.chr, &h.dem, &h.hre, &h.dep, &h.dat, &h.dos, &h.intervention, &h.liv, &h.lvn,
                        &h.lv1, &h.lv2, &h.lv3, &h.lv4, &h.lv5, &h.hor, &h.text1, &h.text2};
    const char* fields[] = {"fac_pat", "fac_chr", "fac_dem", "fac_hre", "fac_dep", "fac_dat", "fac_dos", "fac_int", "fac_liv",
                            "fac_lvn", "fac_lv1", "fac_lv2", "fac_lv3", "fac_lv4", "fac_lv5", "fac_hor", "fac_text1", "fac_text2"};
    bool known = false;
    for (size_t i = 0; i < std::size(fields); ++i) {
        *boxes[i] = rs.text(QString::fromLatin1(fields[i]));
        // The loop does not stop at the field found: the members after it still have to be read
        // from the row, or they would go to the save empty.
        if (field == QLatin1String(fields[i])) {
            *boxes[i] = value;
            known = true;
        }
    }
    // Checked after the loop and before the write, so an unknown name leaves the row untouched.
    if (!known) return 2;
    // The update gives back a number of rows. Anything but one is answered as a row not found,
    // even though the row was there when it was read.
    return c::update_header(conf, h, &card) == 1 ? 0 : 3;
}

// The client order's lines still to order, one supplier order per supplier, as the generation
// writes them: the header numbered from the main counter, each line with its quantity on order
// and the mark of its source line (only while still to order), then the client order marked.
int generation(const QString& data, const QString& order) {
    namespace p = kv::purchasing;
    // The three databases are joined on one connection, under the names "m" and "c", so that one
    // query can look up an article's supplier for an order's line, and the marking of that line
    // can be done on the connection that writes the supplier order.
    const db::Database cdefou = db::Database::open(data + QStringLiteral("cdefou.mdb"));
    cdefou.attach(data + QStringLiteral("mondrel.mdb"), QStringLiteral("m"));
    cdefou.attach(data + QStringLiteral("commande.mdb"), QStringLiteral("c"));
    const QString year = QString::number(QDate::currentDate().year());
    // A line waiting to be ordered. Its row is the rowid in the client order's table, kept to mark
    // exactly that line later.
    struct Line {
        qint64 row;
        QString ref, li1;
        double qte;
    };
    // The map is sorted by supplier code, so the orders are created, and their numbers printed, in
    // that order; inside a supplier the lines keep the order of the query.
    QMap<QString, std::vector<Line>> bySupplier;
    // The supplier is the line's own when it is not blank, else the article's, else empty. A line
    // with "  " in fac_ste whose article has "F01" goes to "F01"; with no such article it joins
    // the group of the empty code, which gets an order of its own like the others. Line "000", the
    // reference "TX" and lines no longer marked "N" are left out.
    for (db::Recordset rs = cdefou.openRecordset(
             QStringLiteral("select l.rowid as kv_row, l.*, coalesce(nullif(trim(l.fac_ste), ''), (select a.art_fou from "
                            "m.strarticle a where a.art_ref = l.fac_ref order by a.rowid limit 1), '') as kv_ste "
                            "from c.strfacl l where l.fac_no = ? and l.fac_lg <> '000' and l.fac_ref <> 'TX' and "
                            "l.fac_cpt = 'N' order by kv_ste, l.fac_lg, l.rowid"),
             {order});
         !rs.eof(); rs.moveNext())
        bySupplier[rs.text("kv_ste")].push_back(
            {rs.value("kv_row").toLongLong(), rs.text("fac_ref"), rs.text("fac_li1"), rs.number("fac_qte")});
    QStringList written;
    for (auto it = bySupplier.cbegin(); it != bySupplier.cend(); ++it) {
        // One header for each supplier, with the supplier's code in fac_clt and the client order's
        // number in fac_blv. The number is known only from the result, so the lines cannot be
        // prepared before this call.
        const p::OrderNumber n = p::add_numbered_order(
            cdefou, data, QStringLiteral("N"), QStringLiteral("ADM"), year,
            {{QStringLiteral("fac_aa"), year}, {QStringLiteral("fac_lg"), QStringLiteral("ENT")},
             {QStringLiteral("fac_clt"), it.key()}, {QStringLiteral("fac_rep"), QStringLiteral("CDE")},
             {QStringLiteral("fac_datf"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))},
             {QStringLiteral("fac_blv"), order}, {QStringLiteral("fac_cpt"), QStringLiteral("N")}});
        // Without a number there is nothing to attach lines to. The function stops here, after the
        // suppliers already handled in the loop, and the client order's header is not marked.
        if (n.status != p::OrderNumber::Status::Given) {
            std::fprintf(stderr, "%s\n", n.message.toUtf8().constData());
            return 4;
        }
        // Starts again for each supplier order. It is raised before use and padded to three
        // digits, so the first line is "001" and the second "002".
        int lg = 0;
        for (const Line& l : it.value()) {
            const QVariantMap row = {{QStringLiteral("fac_aa"), year},
                                     {QStringLiteral("fac_no"), n.number},
                                     {QStringLiteral("fac_lg"), QStringLiteral("%1").arg(++lg, 3, 10, QLatin1Char('0'))},
                                     {QStringLiteral("fac_clt"), it.key()},
                                     {QStringLiteral("fac_ref"), l.ref},
                                     {QStringLiteral("fac_li1"), l.li1},
                                     {QStringLiteral("fac_qte"), l.qte},
                                     {QStringLiteral("fac_qliv"), 0.0},
                                     {QStringLiteral("fac_qrel"), l.qte}};
            // The marking is passed in as a function that receives the connection to work on, so
            // that it is done as part of writing this line.
            p::write_order_line(cdefou, {row}, l.ref, l.qte, [&](const db::Database& d) {
                // The condition on "N" is tested again at the moment of writing: if another desk
                // has marked the line since the query above, no row changes and the exception ends
                // the generation, which main turns into exit code 1. Without it the same line
                // could be ordered twice.
                if (d.execute(QStringLiteral("update c.strfacl set fac_cpt = 'T' where rowid = ? and fac_cpt = 'N'"),
                              {l.row}) == 0)
                    throw std::runtime_error("line already ordered");
            });
        }
        written << n.number;
    }
    // Reached only when every line found has been written. It also runs when none was left to
    // order: the header is then marked all the same and the answer holds no number.
    cdefou.execute(QStringLiteral("update c.strface set fac_cpt = 'T' where fac_no = ?"), {order});
    say(QStringLiteral("ok ") + written.join(QLatin1Char(' ')));
    // Tells main that the answer is already printed, so that it does not add a second "ok", and
    // still exits with 0.
    return -1;
}

// The field is checked before the database is opened, as the reference is the one value that this
// write takes.
int return_note(const QString& data, const QString& key, const QString& field, const QString& value) {
    if (field != QLatin1String("fac_refc")) return 2;
    const db::Database bonfou = db::Database::open(data + QStringLiteral("bonfou.mdb"));
    const QString aa = key.section(QLatin1Char('/'), 0, 0);
    const QString no = key.section(QLatin1Char('/'), 1);
    const db::Recordset rs = bonfou.openRecordset(
        QStringLiteral("select * from strcdee where fac_aa = ? and fac_no = ? and fac_lg = 'ENT' order by rowid"), {aa, no});
    if (rs.eof()) return 3;
    // The loaded card is a temporary made in the call itself; it lives until the update returns,
    // which is enough for an argument.
    kv::purchasing::update_return_reference(bonfou, no, aa, value, kv::purchasing::return_header_card(rs));
    return 0;
}

// A client order deleted at another desk: its lines and its header, in one transaction.
int delete_client_order(const QString& data, const QString& order) {
    const db::Database commande = db::Database::open(data + QStringLiteral("commande.mdb"));
    // The result of the function run inside becomes the result of the transaction. It depends on
    // the header alone: lines deleted without a header found still give 3.
    return db::in_transaction(commande, [&] {
        commande.execute(QStringLiteral("delete from strfacl where fac_no = ?"), {order});
        return commande.execute(QStringLiteral("delete from strface where fac_no = ?"), {order}) > 0 ? 0 : 3;
    });
}

// Serves three cards that share one database. It is also where main sends any card name it does
// not know, which matches no branch and ends with 2.
int reservation(const QString& card, const QString& data, const QString& key, const QString& field,
                const QString& value) {
    const db::Database resa = db::Database::open(data + QStringLiteral("reservation.mdb"));
    const QString no = key.section(QLatin1Char('/'), 0, 0);
    // Empty for the reservation card, whose key has no slash; the two other cards look for
    // "<reservation>/<line>" with both parts.
    const QString lig = key.section(QLatin1Char('/'), 1, 1);
    if (card == QLatin1String("reservation")) {
        const db::Recordset rs = resa.openRecordset(QStringLiteral("select * from strresa where resa_no = ?"), {no});
        if (rs.eof()) return 3;
        kv::data::LoadedCard loaded = r::header_card(rs);
        r::ResaHeader h = r::read_header(rs);
        if (field == QLatin1String("resa_nom_emetteur")) h.nom_emetteur = value;
        else if (field == QLatin1String("resa_liv_lieu_nom")) h.liv_lieu_nom = value;
        else return 2;
        r::update_reservation(resa, no, h, &loaded);
        return 0;
    }
    if (card == QLatin1String("materiel")) {
        const db::Recordset rs = resa.openRecordset(
            QStringLiteral("select * from strmateriel where mat_resa_num = ? and mat_resa_lig = ?"), {no, lig});
        if (rs.eof()) return 3;
        const kv::data::LoadedCard loaded = r::material_card(rs);
        // Filled by position: the fifth value is the comparison with "O", a yes or no, and the
        // others are texts. A member added to MaterialEntry in the middle would shift them.
        r::MaterialEntry e{rs.text("mat_resa_ref"), rs.text("mat_resa_lib"), rs.text("mat_frs_cod"),
                           rs.text("mat_frs_nom"),  rs.text("mat_frs_dispo") == QLatin1String("O"), rs.text("mat_memo")};
        if (field == QLatin1String("mat_resa_ref")) e.ref = value;
        else if (field == QLatin1String("mat_memo")) e.memo = value;
        else return 2;
        r::change_material(resa, no, lig, e, &loaded);
        return 0;
    }
    if (card == QLatin1String("intervention")) {
        const db::Recordset rs = resa.openRecordset(
            QStringLiteral("select * from strintervention where int_resa_num = ? and int_resa_lig = ?"), {no, lig});
        if (rs.eof()) return 3;
        const kv::data::LoadedCard loaded = r::intervention_card(rs);
        r::InterventionEntry e;
        e.date = rs.text("int_resa_date");
        e.surgeonCode = rs.text("int_resa_chirurgien");
        e.surgeonName = rs.text("int_resa_chirurgien_nom");
        // The columns are numbered from 1 and the array from 0: int_resa_mat1 goes to index 0 and
        // int_resa_mat5 to index 4. That is why a change of int_resa_mat2 below writes index 1.
        for (int s = 0; s < 5; ++s) e.mats[static_cast<size_t>(s)] = rs.text(QStringLiteral("int_resa_mat%1").arg(s + 1));
        if (field == QLatin1String("int_resa_date")) e.date = value;
        else if (field == QLatin1String("int_resa_mat2")) e.mats[1] = value;
        else return 2;
        r::change_intervention(resa, no, lig, e, &loaded);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as one, so five arguments are required. The commands that do
    // not use the field and the value must still be given something in their place.
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: kv_card_desk <card> <data folder> <key> <field> <value> [<company> [<name>]]\n");
        return 2;
    }
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    const QString card = args.at(1);
    // The path is made absolute and ends with one slash, whether or not the argument had it:
    // "/tmp/d" and "/tmp/d/" both give "/tmp/d/". The functions above add file names straight to
    // it and rely on that slash.
    const QString data = QDir(args.at(2)).absolutePath() + QLatin1Char('/');
    // Both have a default, and the name can only be given after a code: with six arguments the
    // code is the caller's and the name stays the default one.
    const QString company = args.size() > 6 ? args.at(6) : QStringLiteral("QX");
    const QString name = args.size() > 7 ? args.at(7) : QStringLiteral("SOCIETE TEST");
    int rc = 2;
    try {
        if (card == QLatin1String("client")) rc = client(data, args.at(3), args.at(4), args.at(5));
        else if (card == QLatin1String("article")) rc = article(data, args.at(3), args.at(4), args.at(5), {company, name});
        else if (card == QLatin1String("fournisseur")) rc = supplier(data, args.at(3), args.at(4), args.at(5), company);
        else if (card == QLatin1String("entete")) rc = document_header(data, args.at(3), args.at(4), args.at(5), company);
        else if (card == QLatin1String("compte") || card == QLatin1String("taux") || card == QLatin1String("lpp"))
            rc = reference_card(card, data, args.at(3), args.at(4), args.at(5));
        else if (card == QLatin1String("liste")) rc = coded_list(data, args.at(3), args.at(4), args.at(5), company);
        else if (card == QLatin1String("confirmation")) rc = confirmation(data, args.at(3), args.at(4), args.at(5));
        else if (card == QLatin1String("generation")) rc = generation(data, args.at(3));
        else if (card == QLatin1String("retour")) rc = return_note(data, args.at(3), args.at(4), args.at(5));
        else if (card == QLatin1String("solde")) {
            // The key is written year first but the number is passed first: "2020/000004" gives
            // "000004", then "2020". There is no code to read back, so a call that returns without
            // an exception counts as done.
            kv::purchasing::balance_order(db::Database::open(data + QStringLiteral("cdefou.mdb")),
                                          args.at(3).section(QLatin1Char('/'), 1), args.at(3).section(QLatin1Char('/'), 0, 0));
            rc = 0;
        } else if (card == QLatin1String("supprime_commande")) rc = delete_client_order(data, args.at(3));
        else if (card == QLatin1String("supprime"))
            rc = r::delete_reservation(db::Database::open(data + QStringLiteral("reservation.mdb")), args.at(3)) ? 0 : 3;
        else rc = reservation(card, data, args.at(3), args.at(4), args.at(5));
    } catch (const kv::data::CardChanged& e) {
        // A refusal is a normal answer here: it goes to standard output and the exit code is 0, so
        // a caller has to read the text to tell it from "ok". Handlers are tried in order, and
        // this one stands before the more general ones.
        say(QStringLiteral("refus ") + e.text());
        return 0;
    } catch (const db::DbError& e) {
        // A database error is a failure and not an answer: its number and text go to standard
        // error, nothing is printed on standard output, and the exit code is 1.
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Printed only once the save has returned normally, so a caller that reads "ok" knows that the
    // write is finished. The codes above 0 leave without an answer on standard output.
    if (rc == 0) say(QStringLiteral("ok"));
    return rc < 0 ? 0 : rc;  // below 0: done, its answer said
}
